// One screen in front, on the demo: four walks replayed from scripts
// (tests/app/*_walk.txt) by the assembled client against the stand-in. A
// popup left open from another screen never lies over the screen opened
// after it (checked in the drawn frame); a message box lets no tap through
// to its screen; the wheel over a list scrolls the list and leaves the town's
// camera where it was; Escape closes the popup on top, then the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/script.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/world/camera.hpp"
#include "shell/list_view/table_view.hpp"
#include "social/view_message.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/settings_detail_batiment.hpp"
#ifdef EMPIRE_SDL_BACKEND
#include "engine/backends/sdl/window.hpp"
#endif

namespace app_test {
namespace {

constexpr const char* kMessagerie = "Canvas/Ecrans/MessagerieParent";
constexpr const char* kMarche = "Canvas/Ecrans/MarcheParent";

class EcranDevant : public ClientOnStandin {
  protected:
    // The walk `nom` replayed to its end; `apresImage`, when given, looks at
    // the client after each of its frames.
    ::testing::AssertionResult marcher(const std::string& nom,
                                       const std::function<void()>& apresImage = {}) {
        std::string error;
        auto script =
            app::Script::load(std::string(EMPIRE_SOURCE_DIR) + "/tests/app/" + nom, error);
        if (!script) return ::testing::AssertionFailure() << error;
        if (rejouer(*script, apresImage) != app::Script::Status::Done)
            return ::testing::AssertionFailure() << script->error();
        return ::testing::AssertionSuccess();
    }
    bool montre(const std::string& chemin) { return isShown(h, chemin); }
    // The first object named `nom` shown under `o`, depth first.
    static engine::Object* sousMontre(engine::Object& o, const std::string& nom) {
        for (size_t i = 0; i < o.childCount(); ++i) {
            engine::Object* c = o.child(i);
            if (!c->activeInHierarchy()) continue;
            if (c->name() == nom) return c;
            if (engine::Object* t = sousMontre(*c, nom)) return t;
        }
        return nullptr;
    }
};

#ifdef EMPIRE_SDL_BACKEND
TEST_F(EcranDevant, ThePanelLeftOpenInTheTownIsClosedByTheMailButtonAndNeverComesBack) {
    engine::sdl::Window window;
    ASSERT_TRUE(window.open(1280, 720, "test", true)) << window.error();
    h.scene().addSystem<engine::sdl::WindowSystem>(window);
    ASSERT_TRUE(enVille());
    bool panneauOuvert = false;
    ASSERT_TRUE(marcher("ecran_devant_walk.txt", [&] {
        panneauOuvert = panneauOuvert || h.scene().findComponent<town::SettingsDetailBatiment>();
    }));
    EXPECT_TRUE(panneauOuvert) << "the walk never opened the detail panel";

    // The thread is the one popup; the panel is gone.
    EXPECT_EQ(h.scene().findComponent<town::SettingsDetailBatiment>(), nullptr);
    ASSERT_NE(h.scene().findComponent<social::ViewMessage>(), nullptr);
    EXPECT_TRUE(montre(kMessagerie));

    // Right of the thread, where the panel lay, the frame shows the mailbox's
    // first row as it shows at the row's left end, which nothing covers (both
    // near its lower edge, clear of its texts); a tap there reaches the row.
    engine::Object* ligne = sousMontre(*h.scene().findPath(kMessagerie), "Cell 0");
    ASSERT_NE(ligne, nullptr);
    const engine::Rect r = engine::rectOf(*ligne)->rect();
    const engine::Canvas& canvas = *engine::rectOf(*ligne)->rootCanvas();
    const glm::vec2 gauche = canvas.canvasToScreen({r.xMin() + 8, r.yMin() + 6});
    const glm::vec2 droite = canvas.canvasToScreen({r.xMax() - 40, r.yMin() + 6});
    const engine::sdl::Picture image = window.lastFrame();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(image.at(droite)[i], image.at(gauche)[i], 3) << "channel " << i;
    EXPECT_GT(image.at(droite)[0], 150) << "not the row's light ground";
    EXPECT_EQ(h.events().hitObject(h.scene(), droite), ligne);
}
#endif

TEST_F(EcranDevant, AMessageBoxLetsNoTapThroughToTheMarketsTabsUntilItsOk) {
    ASSERT_TRUE(enVille());
    const std::string message = std::string(kMarche) + "/MessageSuccessPanel";
    const std::string ventes = std::string(kMarche) + "/MarcheVentesParent";
    bool boiteVue = false, ongletSousLaBoite = false;
    ASSERT_TRUE(marcher("message_modal_walk.txt", [&] {
        const bool boite = montre(message);
        boiteVue = boiteVue || boite;
        ongletSousLaBoite = ongletSousLaBoite || (boite && montre(ventes));
    }));
    ASSERT_TRUE(boiteVue) << "the exchanges showed no message";
    EXPECT_EQ(testing_support::textAt(h, message + "/MessageSuccessTexts"),
              "Les échanges sont ouverts : choisissez une offre ou proposez la vôtre.");
    EXPECT_FALSE(ongletSousLaBoite) << "the tap under the box switched the tab";
    // After the OK, the tab answered.
    EXPECT_FALSE(montre(message));
    EXPECT_TRUE(montre(ventes));
    EXPECT_FALSE(montre(std::string(kMarche) + "/MarcheEchangesParent"));
}

TEST_F(EcranDevant, TheWheelOverTheRankingsScrollsTheListAndLeavesTheTownsCamera) {
    ASSERT_TRUE(ouvrirJeuDemo());
    engine::Camera* camera = h.scene().findPath("Main Camera")->getComponent<engine::Camera>();
    ASSERT_TRUE(camera && camera->object().activeInHierarchy());
    const glm::vec3 position = camera->transform().position();
    const float champ = camera->fieldOfView;
    bool bouge = false;
    ASSERT_TRUE(marcher("roue_liste_walk.txt", [&] {
        bouge = bouge || camera->transform().position() != position || camera->fieldOfView != champ;
    }));
    EXPECT_FALSE(bouge) << "the camera moved or zoomed under the list";
    auto* liste = h.scene().findPath(kList)->getComponent<shell::TableView>();
    ASSERT_NE(liste, nullptr);
    EXPECT_NEAR(liste->Position(), 2 * engine::ScrollRect::kPixelsPerNotch, 0.01f);
}

TEST_F(EcranDevant, EscapeClosesTheThreadOnTopThenTheMailbox) {
    ASSERT_TRUE(ouvrirJeuDemo());
    bool filVu = false, boiteSeule = false;
    ASSERT_TRUE(marcher("echap_walk.txt", [&] {
        const bool fil = h.scene().findComponent<social::ViewMessage>() != nullptr;
        filVu = filVu || fil;
        boiteSeule = boiteSeule || (filVu && !fil && montre(kMessagerie));
    }));
    EXPECT_TRUE(filVu) << "the walk never opened the thread";
    EXPECT_TRUE(boiteSeule) << "the first Escape did not leave the mailbox with the thread closed";
    EXPECT_EQ(h.scene().findComponent<social::ViewMessage>(), nullptr);
    EXPECT_FALSE(montre(kMessagerie));
}

}  // namespace
}  // namespace app_test
