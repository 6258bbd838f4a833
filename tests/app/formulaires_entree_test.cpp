// Enter in a field of a form with one send button presses that button, on
// every such form of the start-up panels, the menu screens and the popups:
// each screen built as the main scene builds it, the field selected, Enter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_system.hpp"
#include "shell/creer_empire.hpp"
#include "shell/mot_passe_perdu.hpp"
#include "shell/register.hpp"
#include "tests/support/contexte_ecrans.hpp"

namespace {

using engine::Object;

// The first object named `nom` under `racine`, active or not.
Object* objetSous(Object& racine, const std::string& nom) {
    if (racine.name() == nom) return &racine;
    for (size_t i = 0; i < racine.childCount(); ++i)
        if (Object* o = objetSous(*racine.child(i), nom)) return o;
    return nullptr;
}

struct Formulaire {
    const char* ecran;  // the registry row, or the start-up panel's root
    std::vector<const char*> champs;
    const char* envoi;  // its send button
};

class FormsSendOnEnter : public testing_support::ContexteEcrans {
  protected:
    // The screen's root, built as the main scene builds it, shown.
    Object* construire(const std::string& ecran) {
        Object* racine = nullptr;
        if (ecran == "RegisterPanel")
            racine = shell::buildRegister(h.scene(), *canvas).root.get();
        else if (ecran == "MotDePassePerdu")
            racine = shell::buildMotPassePerdu(h.scene(), *canvas).root.get();
        else if (ecran == "SettingsCreerEmpirePanel")
            racine = shell::buildCreerEmpire(h.scene(), *canvas).root.get();
        else {
            const app::Ecran& e = app::ecran(ecran);
            if (e.chemin.empty())
                racine = h.scene().instantiate(app::modele(e, contexte), popups.get());
            else
                racine = app::construireEcran(e, h.scene(), *canvas, contexte).racine.get();
        }
        if (racine) racine->setActive(true);
        return racine;
    }
};

TEST_F(FormsSendOnEnter, EnterInAnyFieldOfAFormPressesItsSendButton) {
    const Formulaire formulaires[] = {
        {"RegisterPanel",
         {"RegisterUsernameInput", "RegisterMailInput", "RegisterNewPasswordInput",
          "RegisterConfirmPasswordInput"},
         "RegisterRegisterButton"},
        {"MotDePassePerdu",
         {"MotdePassePerduLoginInput", "MotdePassePerduInput"},
         "MotdePassePerduButton"},
        {"SettingsCreerEmpirePanel", {"CreerEmpireInput"}, "CreerEmpireButton"},
        {"Espionnage", {"EspionnageInput"}, "LancerEspionnageButton"},
        {"Convoiter",
         {"EnvoyerRessourcessQuantitedeCaurisInput", "EnvoyerRessourcessQuantitedeOrInput",
          "EnvoyerRessourcessQuantitedeFerInput", "EnvoyerRessourcessQuantitedeNourritureInput"},
         "EnvoyerRessourcessEnvoyerLeConvoiButton"},
        {"ViewMessage", {"ReponseInputText"}, "RepondreButton"},
        {"NewMessage",
         {"DestinateurNouveauMessageInput", "SujetNouveauMessageInput", "NouveauMessageInput"},
         "EnvoyerNouveauMessageButton"},
        {"Marche", {"MarcheVenteNombreOffreInput", "MarcheVenteNombreDemandeInput"}, "BtnOffrir"},
        {"AlliancesBehaviourScript", {"CreeationAllianceNomInput"}, "CreeationAllianceCreerButton"},
        {"AlliancesBehaviourScript", {"NomAllianceInput"}, "RegisterNomAllianceButton"},
        {"AlliancesBehaviourScript",
         {"SujetMessageAllianceInput", "MessageAllianceInput"},
         "EnvoyerrMessageAllianceButton"},
        {"Parametrage",
         {"ParametreCompteMotDePasseInput", "ParametreCompteAdresseMailInput"},
         "BtnEnregistrerCompte"},
        {"Parametrage",
         {"ParametreDescriptionAgeInput", "ParametreDescriptionLieuResidenceInput",
          "ParametreDescriptionDescriptionInput"},
         "BtnEnregistrerDescription"},
        {"Parametrage",
         {"ParametreAccesMotdepasseactuelInput", "ParametreAccesNouveaumotdepasseInput",
          "ParametreAccesConfirmationdunouveaumotdepasseInput"},
         "BtnAccees"},
    };
    for (const Formulaire& f : formulaires) {
        SCOPED_TRACE(f.envoi);
        Object* racine = construire(f.ecran);
        ASSERT_NE(racine, nullptr);
        Object* envoi = objetSous(*racine, f.envoi);
        ASSERT_NE(envoi, nullptr);
        auto* bouton = envoi->getComponent<engine::Button>();
        ASSERT_NE(bouton, nullptr);
        int pressions = 0;
        // Counted beside the screen's own action, which may send or refuse.
        bouton->onClick.addListener([&pressions] { ++pressions; });
        for (const char* nom : f.champs) {
            SCOPED_TRACE(nom);
            Object* champ = objetSous(*racine, nom);
            ASSERT_NE(champ, nullptr);
            // The field's panel as the player reaches it (a tab, a reply box).
            for (Object* o = champ; o && o != racine; o = o->parent()) o->setActive(true);
            ASSERT_NE(champ->getComponent<engine::InputField>(), nullptr);
            // What the screen's last answer put over the form (its overlay, its
            // message box, which take the keys as they take taps) goes first,
            // as the player waits for it or closes it.
            for (int i = 0; i < 8 && h.events().isCovered(h.scene(), *champ); ++i) {
                engine::LayoutSystem::layoutNow(h.scene());
                engine::RectTransform* rt = engine::rectOf(*champ);
                Object* dessus = h.events().hitObject(
                    h.scene(), rt->rootCanvas()->canvasToScreen(rt->rect().center()));
                while (dessus && dessus->parent() && !champ->isChildOf(*dessus->parent()))
                    dessus = dessus->parent();
                if (dessus) dessus->setActive(false);
            }
            const int avant = pressions;
            h.events().setSelected(champ);
            h.scene().input().pressKey(engine::Key::Enter);
            h.frame();
            h.scene().input().releaseKey(engine::Key::Enter);
            h.frame();
            EXPECT_EQ(pressions, avant + 1) << "Enter in " << nom << " did not press " << f.envoi;
        }
        h.scene().destroy(*racine);
        h.frame();
    }
}

}  // namespace
