// The registry of screens: each screen's prefab builds alone, the assembled
// main scene holds every screen at its path and nothing that the registry
// does not list, and the demo scenario answers every screen's first requests.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "app/main_scene.hpp"
#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "standin/scenario.hpp"
#include "tests/support/harness.hpp"

namespace {

using testing_support::Harness;

TEST(ScreenRegistry, EveryRowBuildsItsRootAloneWithAnEmptyContext) {
    for (const app::Ecran& e : app::registreEcrans()) {
        SCOPED_TRACE(e.racine);
        Harness h;
        auto& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
        app::Construit built = app::construireEcran(e, h.scene(), canvas.object(), app::Contexte{});
        ASSERT_TRUE(built.racine);
        EXPECT_EQ(built.racine->name(), e.racine);
        EXPECT_EQ(built.racine->parent(), &canvas.object());
        EXPECT_EQ(static_cast<bool>(built.composant), !e.composant.empty());
        h.frames(3);  // wakes, starts and first updates without a reply
    }
}

TEST(ScreenRegistry, AnUnknownNameFailsLoudly) {
    app::Contexte contexte;
    EXPECT_THROW(contexte.racine("GlobalParent"), std::out_of_range);
    EXPECT_THROW(app::ecran("Global"), std::out_of_range);
    EXPECT_EQ(app::ecran("Globals").racine, "GlobalsParent");
}

struct MainSceneRegistry : ::testing::Test {
    Harness h;
    engine::Ref<engine::Object> holder;
    void SetUp() override {
        app::installSystems(h.scene());
        holder = h.scene().create("Main");
        holder->setActive(false);
        app::buildMainScene(h.scene(), *holder);
    }
    engine::Object* at(const std::string& path) const { return holder->find(path); }
};

TEST_F(MainSceneRegistry, HoldsEveryScreenAtItsPath) {
    for (const app::Ecran& e : app::registreEcrans()) {
        if (e.chemin.empty() || e.chemin.rfind("LoadingCanvas/", 0) == 0) continue;  // templates; the loading scene
        engine::Object* o = at(e.chemin);
        ASSERT_NE(o, nullptr) << e.composant << " is not at " << e.chemin;
        EXPECT_EQ(o->name(), e.racine);
    }
    for (const std::string& nom : app::racinesVides())
        EXPECT_NE(at("Canvas/Ecrans/" + nom), nullptr) << nom;
}

TEST_F(MainSceneRegistry, ListsEveryScreenTheMainSceneHolds) {
    // Every menu screen's root and every panel of the login root is either a
    // registered screen (or holds one) or an empty root of an area to come.
    std::set<std::string> connus;
    for (const app::Ecran& e : app::registreEcrans()) {
        for (size_t cut = e.chemin.find('/'); cut != std::string::npos; cut = e.chemin.find('/', cut + 1))
            connus.insert(e.chemin.substr(0, cut));
        if (!e.chemin.empty()) connus.insert(e.chemin);
        // A screen whose component sits on a child of its root, named after it.
        if (!e.chemin.empty()) connus.insert(e.chemin + "/" + e.composant);
    }
    for (const std::string& nom : app::racinesVides()) connus.insert("Canvas/Ecrans/" + nom);
    for (const char* parent : {"Canvas", "Canvas/Ecrans", "CanvasLogin", "CanvasLogin/LoginParent"}) {
        engine::Object* p = at(parent);
        ASSERT_NE(p, nullptr) << parent;
        for (size_t i = 0; i < p->childCount(); ++i) {
            engine::Object* child = p->child(i);
            // Widgets of the login root itself (its backdrop, its overlay and
            // message box) carry no screen component; the message box's only
            // one lifts it over the rest when shown.
            const engine::Object* ok = child->find("Fermer");
            if (child->find("Boite") && ok && ok->getComponent<shell::BoutonFermeture>()) continue;
            bool screen = false;
            for (size_t c = 0; c < child->componentCount(); ++c) {
                engine::Component* k = child->component(c);
                if (!dynamic_cast<engine::Graphic*>(k) && !dynamic_cast<engine::RectTransform*>(k) &&
                    !dynamic_cast<engine::Selectable*>(k) &&
                    !dynamic_cast<engine::HorizontalOrVerticalLayoutGroup*>(k) &&
                    !dynamic_cast<engine::LayoutElement*>(k))
                    screen = true;
            }
            if (std::string(parent) == "Canvas/Ecrans") screen = true;
            if (screen) {
                EXPECT_TRUE(connus.count(std::string(parent) + "/" + child->name())) << child->path();
            }
        }
    }
}

TEST(ScreenRegistry, TheDemoAnswersEveryScreensFirstRequests) {
    std::string error;
    auto demo = standin::Scenario::load(std::string(EMPIRE_SOURCE_DIR) + "/standin/scenarios/demo", error);
    ASSERT_TRUE(demo) << error;
    for (const app::Ecran& e : app::registreEcrans())
        for (const std::string& chemin : e.requetes) {
            bool atteint = demo->find("POST", chemin) || demo->find("GET", chemin);
            EXPECT_TRUE(atteint) << e.composant << ": the demo does not answer " << chemin;
        }
}

}  // namespace
