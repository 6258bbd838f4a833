// Every template popup closed by its close button, once its first request is
// answered: a popup whose rule (its class's kFermeture) is to destroy its copy
// leaves nothing behind, hidden or not; one that hides its copy keeps it,
// hidden. Each copy is made from its registry row, as its openers make it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens.hpp"
#include "common/fermeture_cadeau.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/builder.hpp"
#include "market/convoiter.hpp"
#include "shell/informations.hpp"
#include "shell/popup_requete.hpp"
#include "shell/profil.hpp"
#include "social/attaquer_alliance.hpp"
#include "social/detail_membre_alliance.hpp"
#include "social/new_message.hpp"
#include "social/pacte.hpp"
#include "social/view_message.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"
#include "town/choix_batiments.hpp"
#include "town/elevage.hpp"
#include "town/menu_batiment.hpp"
#include "town/ouviers_recolte.hpp"
#include "town/ressources_cauris.hpp"
#include "town/setting_entrainement.hpp"
#include "town/settings_services.hpp"
#include "warfare/attaquer_behaviour.hpp"
#include "warfare/colonies.hpp"
#include "warfare/combat.hpp"
#include "warfare/combattant.hpp"
#include "warfare/decoloniser.hpp"
#include "warfare/espionnage.hpp"
#include "warfare/my_armees.hpp"
#include "warfare/setting_detail_armee.hpp"
#include "warfare/vorkhal.hpp"

namespace {

using common::Fermeture;
using testing_support::Harness;

// The opener's side: a component that runs the copy's first request.
using testing_support::Ouvreur;

struct Cas {
    const char* ecran;   // the template's registry row
    const char* bouton;  // its close button, from the copy's root
    Fermeture regle;
};

// The object of that name nearest below `o` (breadth first, so that the
// popup's own close button wins over a message panel's "Fermer" inside it),
// shown or not.
engine::Object* sous(engine::Object& o, const std::string& nom) {
    std::vector<engine::Object*> niveau{&o};
    while (!niveau.empty()) {
        std::vector<engine::Object*> suivant;
        for (engine::Object* p : niveau)
            for (size_t i = 0; i < p->childCount(); ++i) {
                engine::Object* c = p->child(i);
                if (c->name() == nom) return c;
                suivant.push_back(c);
            }
        niveau = std::move(suivant);
    }
    return nullptr;
}

TEST(FermeturePopups, EveryTemplateClosedByItsButtonIsDestroyedOrHiddenByItsRule) {
    const Cas cas[] = {
        {"NewMessage", "Fermer", social::NewMessage::kFermeture},
        {"ViewMessage", "ClosViewParent", social::ViewMessage::kFermeture},
        {"Convoiter", "DestroyScriptInstance", market::Convoiter::kFermeture},
        {"PanelDetailSofas", "Quitter", warfare::PanelDetailSofas::kFermeture},
        {"Combat", "Fermer", warfare::Combat::kFermeture},
        {"Espionnage", "DestroyScriptInstance", warfare::Espionnage::kFermeture},
        {"DecoloniserBehaviour", "DestroyScriptInstance", warfare::DecoloniserBehaviour::kFermeture},
        {"SettingsMesColonies", "DestroyScriptInstance", warfare::SettingsMesColonies::kFermeture},
        {"Profil", "Fermer", shell::Profil::kFermeture},
        {"DetailMembreAlliance", "ferme", social::DetailMembreAlliance::kFermeture},
        {"Pacte", "BtnFermerPacte", social::Pacte::kFermeture},
        {"AttaquerAllianceBehaviour", "BtnClose", social::AttaquerAllianceBehaviour::kFermeture},
        {"Combattant", "fermer", warfare::Combattant::kFermeture},
        {"Vorkhal", "DestroyScriptInstance", warfare::Vorkhal::kFermeture},
        {"Informations", "Fermer", shell::Informations::kFermeture},
        {"RessourcesCauris", "DestroyScriptInstance", town::RessourcesCauris::kFermeture},
        {"OuviersRecolte", "DestroyScriptInstance", town::OuviersRecolte::kFermeture},
        {"SettingsServices", "DestroyScriptInstance", town::SettingsServices::kFermeture},
        {"SettingdetailarmeeBehaviourScript", "DestroyScriptInstance",
         warfare::SettingdetailarmeeBehaviourScript::kFermeture},
        {"MyArmees", "DestroyScriptInstance", warfare::MyArmees::kFermeture},
        {"Elevage", "DestroyScriptInstance", town::Elevage::kFermeture},
        {"SettingEntrainement", "DestroyScriptInstance", town::SettingEntrainement::kFermeture},
        {"ChoixBatiements", "DestroyScriptInstance", town::ChoixBatiements::kFermeture},
        {"SettingsDetailBatiment", "DestroyScriptInstance", town::MenuBatiment::kFermeture},
        {"SettingsDetailBatimentMin", "DestroyScriptInstance", town::MenuBatiment::kFermeture},
    };
    size_t modeles = 0;
    for (const app::Ecran& e : app::registreEcrans()) modeles += e.construire && e.chemin.empty();
    EXPECT_EQ(std::size(cas), modeles) << "a template popup without its case here";

    // Each case in its own call, so that one case's fatal failure leaves the others to run.
    auto essayer = [](const Cas& c) {
        Harness h;
        h.transport.on(Harness::kBase, "{}");
        auto& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
        engine::Object& popups = h.scene().create("Popups", &canvas.object());
        auto& ouvreur = h.scene().create("Ouvreur", &canvas.object()).addComponent<Ouvreur>();
        app::Contexte contexte;
        contexte.popups = popups;
        const app::Ecran& e = app::ecran(c.ecran);
        engine::Prefab modele = app::modele(e, contexte);

        // Opened as its openers open it: through ouvrirPopup with its first
        // request answered when it has one of its own; else a shown copy (its
        // opener's own request has no part in its close).
        bool parRequete = false;
        {
            app::Construit essai = app::construireEcran(e, h.scene(), popups, contexte);
            parRequete = dynamic_cast<shell::PopupRequete*>(essai.composant.get()) && !e.requetes.empty();
            h.scene().destroy(*essai.racine);
            h.frame();
        }
        engine::Ref<engine::Object> copie;
        if (parRequete)
            copie = shell::ouvrirPopup(ouvreur, modele, &popups,
                                       std::string(Harness::kBase) + e.requetes[0] + "?id=zoé");
        else
            copie = h.scene().instantiate(modele, &popups);
        ASSERT_TRUE(copie);
        copie->setActive(true);
        h.frames(3);
        ASSERT_TRUE(copie) << "the copy went before its close";
        EXPECT_TRUE(h.transport.held().empty());

        engine::Object* bouton = sous(*copie, c.bouton);
        ASSERT_NE(bouton, nullptr) << c.bouton;
        // The panel a full reply shows the button on (the battle's troop
        // choice, the ring's buttons) is shown as that reply would.
        for (engine::Object* o = bouton; o && o != copie.get(); o = o->parent()) o->setActive(true);
        ASSERT_TRUE(testing_support::pressButton(h, bouton->path(), testing_support::PressMode::DirectClick));
        h.frame();
        if (c.regle == Fermeture::Detruire) {
            EXPECT_FALSE(copie) << "the copy is still there, "
                                << (copie && copie->activeInHierarchy() ? "shown" : "hidden");
        } else {
            ASSERT_TRUE(copie) << "the copy is gone";
            EXPECT_FALSE(copie->activeInHierarchy());
        }
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ecran);
        essayer(c);
    }
}

}  // namespace
