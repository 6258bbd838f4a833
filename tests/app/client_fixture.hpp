#pragma once
// The whole client on the test harness: the loading scene as the client opens
// it, the main scene loaded by it through a scene loader of the test's own,
// and the replies of a server that knows one player. Objects are found by
// their paths in the loaded main scene ("Canvas/Header/Menu/ArmeeButton").
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/main_scene.hpp"
#include "app/script.hpp"
#include "engine/services/scene_loader.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace app_test {

inline constexpr const char* kLoginFile = "login.txt";

// Paths in the main scene.
inline constexpr const char* kInterface = "Canvas";
inline constexpr const char* kTown = "Empire";
inline constexpr const char* kMap = "ConquerantCarte";
inline constexpr const char* kLoginRoot = "CanvasLogin/LoginParent";
inline constexpr const char* kLoginPanel = "CanvasLogin/LoginParent/LoginPanel";
inline constexpr const char* kLoginForm = "CanvasLogin/LoginParent/LoginPanel/Loginss";
inline constexpr const char* kRegisterPanel = "CanvasLogin/LoginParent/RegisterPanel";
inline constexpr const char* kCreationPanel = "CanvasLogin/SettingsCreerEmpirePanel";
inline constexpr const char* kPseudo = "Canvas/Header/PseudoCourant";
inline constexpr const char* kScreens = "Canvas/Ecrans";
inline constexpr const char* kHeaderMenu = "Canvas/Header/Menu";
inline constexpr const char* kHubButtons = "Canvas/Navigation";
// The rankings' first list, the players by attack.
inline constexpr const char* kList =
    "Canvas/Ecrans/ClassementParent/ClassementJoueur/ClassementJoueurAttaquantParent/TableView";

inline std::string url(std::string_view pathAndQuery) {
    return std::string(testing_support::Harness::kBase) + std::string(pathAndQuery);
}

// A login reply as the server writes it.
inline std::string loginReply(int empire, const std::string& pseudo, int colonie) {
    return R"({"login":{"empire":)" + std::to_string(empire) + R"(,"pseudo":")" + pseudo +
           R"(","possedecolonie":)" + std::to_string(colonie) +
           R"(,"titre":"Connexion","username":"Pseudo","password":"Mot de passe",)"
           R"("connecter":"Se connecter","inscrire":"S'inscrire"},)"
           R"("message":{"messageWarning":"","messageSuccess":"","messageDanger":"",)"
           R"("messageDanger1":"","messageDanger2":""}})";
}

// A home reply of a player who has every hero of the six bands already, so
// that no hero prompt covers the screens; `accueil` holds the members of the
// reply's "accueil".
inline std::string homeReply(const std::string& accueil = R"("tutorielEnCours":0)",
                             const std::string& more = "") {
    std::string out = R"({"accueil":{)" + accueil + "}";
    for (const char* band : {"fugasse", "feu", "concierge", "barbare", "tueuse", "soldate"})
        out += std::string(R"(,")") + band + R"(_type":{"existe":1})";
    return out + more + "}";
}

// A ranking reply of n players, "joueur 0" first, as zoé sees them.
inline std::string listReply(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += R"({"place_classement":")" + std::to_string(i + 1) + R"(","pseudo":"joueur )" +
               std::to_string(i) + R"(","points":")" + std::to_string(1000 - i) +
               R"(","avatar":)" + std::to_string(i % 6) + R"(,"moi":"zoé"})";
    }
    return out + "]";
}

class Client : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::SceneLoader loader;

    // The client as it starts: the loading scene, which loads the main scene
    // over a few frames; returns once the main scene is in place.
    void start() {
        h.scene().mutableServices().sceneLoader = &loader;
        app::installSystems(h.scene());
        app::buildClient(h.scene(), loader);
        for (int i = 0; i < 30 && !loaded(); ++i) h.frame();
        ASSERT_TRUE(loaded()) << "the main scene did not load";
    }

    // The client from its first frame, as `empire --script` runs it: the
    // script's steps before every frame, until it ends or fails. `pause`, real
    // time between frames, lets the replies of a real server come in;
    // `afterFrame`, when given, looks at the client after each frame.
    app::Script::Status replay(app::Script& script, int maxFrames = 600,
                               std::chrono::milliseconds pause = {},
                               const std::function<void()>& afterFrame = {}) {
        h.scene().mutableServices().sceneLoader = &loader;
        app::installSystems(h.scene());
        app::buildClient(h.scene(), loader);
        app::Script::Status status = app::Script::Status::Running;
        for (int i = 0; i < maxFrames; ++i) {
            status = script.beforeFrame(h.scene());
            if (status != app::Script::Status::Running) break;
            h.frame();
            if (afterFrame) afterFrame();
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
        return status;
    }

    bool loaded() {
        return h.scene().findPath(kInterface) != nullptr && loader.loadsInProgress() == 0;
    }

    // The replies the game interface's screens ask for once it is open; the
    // login requests are left to each test.
    void answerGameScreens(int listRows = 40) {
        h.transport.on(url("/connexion/Accueil"), homeReply());
        h.transport.on(url("/globals"), "{}");
        h.transport.on(url("/membres"), "{}");
        h.transport.on(url("/Empire/RenommerEmpire"), "{}");
        h.transport.on(url("/messagerie"), "{}");
        h.transport.on(url("/tchat/quiz_encour"), "{}");
        h.transport.on(url("/staff"), "{}");
        h.transport.on(url("/faq"), "{}");
        h.transport.on(url("/classements"), R"({"classer":{"classementJoueur":"Joueur","classementPoint":"Points",)"
                                             R"("classementPlace":"Place","classementEmpire":"Empire",)"
                                             R"("classementTerritoire":"Territoire"}})");
        h.transport.on(url("/classements/"), listReply(listRows));
        h.transport.on(url("/territoire"), "{}");
        h.transport.on(url("/myarmy?"), "{}");
        h.transport.on(url("/abonnement"), "{}");
        h.transport.on(url("/myarmy/bonusAttaque"), "{}");
        h.transport.on(url("/conquerants/bonusPrediction"), "{}");
        h.transport.on(url("/alliance"), "{}");
        h.transport.on(url("/manding"), "{}");
        h.transport.on(url("/acheter"), "{}");
        h.transport.on(url("/army/MesColonies"), "{}");
        h.transport.on(url("/army/infoColonisation"), "{}");
    }

    // The game opened at start (the login file must be there), with a home
    // reply that offers the quiz and the colonisation info besides the
    // diamond shop, so that every menu button is shown.
    void openWithEveryMenuButton() {
        h.transport.on(
            url("/connexion/Accueil"),
            homeReply(R"("tutorielEnCours":0,"NombreColonisation":1)", R"(,"quiz":{"nombre":1})"));
        start();
        h.frames(2);
    }

    bool gameOpen() {
        return testing_support::isShown(h, kInterface) && testing_support::isShown(h, kTown) &&
               !testing_support::isShown(h, kMap) && !testing_support::isShown(h, kLoginRoot);
    }

    std::string loginFile() const { return h.files.readFirstLine(kLoginFile).value_or("<none>"); }

    // Requests whose address is the path, with or without a query.
    std::vector<const engine::ScriptedTransport::Record*> sentToPath(
        const std::string& path) const {
        std::vector<const engine::ScriptedTransport::Record*> out;
        for (const auto* r : h.transport.sentTo(url(path))) {
            const std::string rest = r->url.substr(url(path).size());
            if (rest.empty() || rest[0] == '?') out.push_back(r);
        }
        return out;
    }
};

}  // namespace app_test
