// The resource road in the assembled client, against the stand-in with the
// demo scenario: a tap on a wood field opens its panel, whose upgrade writes
// the header's stocks; a tap on an open slot creates a field, which stands
// once the server accepts it; the territory screen hunts with 12 workers for
// 6 hours after a periodic reply, and its stone workers popup validates 7.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/script.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "shell/header.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/objets_ville.hpp"
#include "town/ouviers_recolte.hpp"
#include "town/ressources_cauris.hpp"
#include "town/territoire_behaviour_script.hpp"

namespace app_test {
namespace {

constexpr const char* kPanneau = "Canvas/Popups/RessourcesCauris";
constexpr const char* kTerritoire = "Canvas/Ecrans/TerritoireParent/TrerritoireParent";

class ChampsOnStandin : public ClientOnStandin {
  protected:
    size_t recusVers(const std::string& chemin) {
        size_t n = 0;
        for (const auto& r : server->requests()) n += r.target.rfind(chemin + "?", 0) == 0;
        return n;
    }
    bool montre(const std::string& chemin) { return testing_support::isShown(h, chemin); }
    std::string texte(const std::string& chemin) {
        engine::Object* o = h.scene().findPath(chemin);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string();
    }
    size_t champs(const char* lettre, long long slot) {
        size_t n = 0;
        for (auto* f : h.scene().findComponents<town::RessourcesScript>())
            n += f->types == lettre && f->j == slot;
        return n;
    }
    // A tap at a fraction of a control's width, on its middle line.
    void taperA(const std::string& chemin, float fraction) {
        engine::Object* o = h.scene().findPath(chemin);
        ASSERT_NE(o, nullptr) << chemin;
        glm::vec2 centre{};
        ASSERT_TRUE(testing_support::screenCentre(h, chemin, centre));  // lays the screen out
        const engine::RectTransform* rt = engine::rectOf(*o);
        const engine::Rect r = rt->rect();
        // A slider's fraction is along its track, between its handle's end places.
        const float bord = o->getComponent<engine::Slider>() ? engine::Slider::handleRadius(r.height) : 0.0f;
        const glm::vec2 ecran = rt->rootCanvas()->canvasToScreen(
            {r.x + bord + (r.width - 2 * bord) * fraction, r.y + r.height / 2});
        testing_support::tap(h, ecran);
    }
};

TEST_F(ChampsOnStandin, AFieldIsUpgradedAndAnotherCreatedThenWorkersHuntAndHarvest) {
    ASSERT_TRUE(enVille());
    auto* header = h.scene().findComponent<shell::Header>();
    ASSERT_NE(header, nullptr);

    // The wood field at slot 2, without produce: its panel.
    ASSERT_TRUE(
        rejouer(std::string("press ") + kHubButtons +
                "/BtnAfficherRessourcesC\nframes 3\ntapworld Empire/Ville/Champs/C2\nframes 2\n"));
    ASSERT_TRUE(attendre([&] {
            return texte(std::string(kPanneau) + "/ExisteCaurisPanel/RessourceCaurisHeader") ==
                   "Champ de bois - niveau 2";
        }));
    EXPECT_EQ(recus("/ressources/ressources?id=demo&type=bois&emplacement=2"), 1u);
    ASSERT_TRUE(
        rejouer(std::string("press ") + kPanneau + "/ExisteCaurisPanel/RessourceCaurisButton\n"));
    // The stocks less the price the panel showed, 240/180/120/80.
    ASSERT_TRUE(attendre([&] { return header->CaurisText->text == "960"; }));
    EXPECT_EQ(
        recus("/ressources/"
              "cauris?id=demo&action=construction&type=bois&ids=bois-22&type=bois&emplacement=2"),
        1u);
    EXPECT_EQ(header->OrText->text, "680");
    EXPECT_EQ(header->FerText->text, "520");
    EXPECT_EQ(header->NourritureText->text, "2020");
    EXPECT_TRUE(
        montre(std::string(kPanneau) + "/ExisteCaurisPanel/RessourceCaurisMessageInfoPanel"));
    ASSERT_TRUE(rejouer(std::string("press ") + kPanneau + "/MessageSuccessPanel/Fermer\npress " +
                        kPanneau + "/DestroyScriptInstance\nframes 2\n"));
    EXPECT_EQ(h.scene().findPath(kPanneau), nullptr);

    // The open slot 4 holds no field: created, it stands once the reply has come.
    ASSERT_EQ(champs("C", 4), 0u);
    ASSERT_TRUE(rejouer("tapworld Empire/Ville/Champs/C4\nframes 2\n"));
    ASSERT_TRUE(attendre([&] { return montre(std::string(kPanneau) + "/CreationCaurisPanel"); }));
    ASSERT_TRUE(
        rejouer(std::string("press ") + kPanneau + "/CreationCaurisPanel/BtnCreerCauris\n"));
    ASSERT_TRUE(attendre([&] { return champs("C", 4) == 1; }));
    EXPECT_EQ(recus("/ressources/cauris?id=demo&creer=bois&type=bois&emplacement=4"), 1u);
    EXPECT_TRUE(montre(std::string(kPanneau) + "/ExisteCaurisPanel"));
    // Its message, over the whole window, read before the panel's close.
    if (montre(std::string(kPanneau) + "/MessageSuccessPanel")) {
        ASSERT_TRUE(rejouer(std::string("press ") + kPanneau + "/MessageSuccessPanel/Fermer\n"));
    }
    ASSERT_TRUE(rejouer(std::string("press ") + kPanneau + "/DestroyScriptInstance\nframes 2\n"));

    // The territory: 12 workers, 6 hours, chosen before a periodic reply.
    ASSERT_TRUE(rejouer(std::string("press ") + kHeaderMenu + "/TerritoireButton\n"));
    ASSERT_TRUE(attendre([&] {
            return texte(std::string(kTerritoire) + "/RecolterHeader") == "Récolter des ressources";
        }));
    EXPECT_EQ(recus("/territoire?id=demo"), 1u);
    taperA(std::string(kTerritoire) + "/ChasserSlider", 0.3f);
    EXPECT_EQ(texte(std::string(kTerritoire) + "/ouvrieresLibresText"), "12/40");
    taperA(std::string(kTerritoire) + "/m_dropdown", 0.5f);
    auto* liste = h.scene().findComponent<town::TerritoireBehaviourScript>()->m_dropdown.get();
    ASSERT_NE(liste->listObject(), nullptr);
    ASSERT_TRUE(testing_support::pressButton(h, liste->listObject()->child(3)->path()));
    ASSERT_EQ(liste->value(), 3);
    // Whole seconds until the territory's next fetch, then its reply.
    ASSERT_TRUE(attendre([&] { return recus("/territoire?id=demo") == 2; }, 1.0));
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0 && !liste->options.empty(); }));
    EXPECT_EQ(liste->value(), 3) << "the periodic reply keeps the chosen duration";
    ASSERT_TRUE(rejouer(std::string("press ") + kTerritoire + "/BtnChasser\n"));
    ASSERT_TRUE(attendre([&] {
            return texte(
                       "Canvas/Ecrans/TerritoireParent/MessageSuccessPanel/MessageSuccessTexts") ==
                   "Vos ouvrières sont parties à la chasse.";
        }));
    EXPECT_EQ(recus("/territoire?id=demo&combien_vont_chasser=12&temps=3"), 1u);
    ASSERT_TRUE(rejouer("press Canvas/Ecrans/TerritoireParent/MessageSuccessPanel/Fermer\n"));

    // The stone workers popup: 4 of 20, moved to 7 and validated.
    ASSERT_TRUE(rejouer(std::string("press ") + kTerritoire + "/BtnOuvrierRecolte_pierre\n"));
    ASSERT_TRUE(
        attendre([&] { return texte("Canvas/Popups/OuviersRecolte/NombresText") == " 4 / 20"; }));
    // Opened after 60 s of the clock, the popup polls in its first frame too.
    // (the second request may reach the server a few frames after the
    // first reply is shown)
    EXPECT_TRUE(attendre([&] { return recus("/territoire/ouviersrecolte?id=demo&nom=pierre") == 2u; }));
    // Both replies in before the player moves the slider: the second one
    // rewrites the figure in the reply's form.
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0; }));
    h.frames(2);
    taperA("Canvas/Popups/OuviersRecolte/mainSlider", 0.35f);
    EXPECT_EQ(texte("Canvas/Popups/OuviersRecolte/NombresText"), "7 /20");
    ASSERT_TRUE(rejouer("press Canvas/Popups/OuviersRecolte/Valider\n"));
    ASSERT_TRUE(attendre([&] {
            return texte("Canvas/Popups/OuviersRecolte/MessageSuccessPanel/MessageSuccessTexts") ==
                   "7 ouvrières récoltent désormais cette ressource.";
        }));
    EXPECT_EQ(recus("/territoire/ouviersrecolte?id=demo&value=7&nom=pierre"), 1u);
    EXPECT_EQ(texte("Canvas/Popups/OuviersRecolte/NombresText"), " 7 / 20");
}

}  // namespace
}  // namespace app_test
