#pragma once
// The start-up screens assembled as the main scene wires them, on the test
// harness: the game interface "Canvas" (hidden, with the current-pseudo text
// "Canvas/Pseudo"), the town "Empire" (hidden), the conquest map "Carte"
// (shown, so that its hiding shows), and on the login canvas "UI" the login
// screen with the story, registration and lost-password panels under it, and
// the empire-creation panel beside it.
//
// Everything is built under the inactive root "Main", then "Main" is shown:
// the components wake on a wired tree, as when the main scene activates.
#include <gtest/gtest.h>

#include "app/main_scene.hpp"

#include <string>

#include "engine/services/social_sdk.hpp"
#include "engine/ui/canvas.hpp"
#include "shell/creer_empire.hpp"
#include "shell/histoire.hpp"
#include "shell/login.hpp"
#include "shell/mot_passe_perdu.hpp"
#include "shell/register.hpp"
#include "shell/startup_widgets.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/scripted_social.hpp"

namespace startup_test {

inline constexpr const char* kLoginFile = "login.txt";

// Login replies as the server writes them.
inline std::string reponseLogin(int empire, const std::string& pseudo, int colonie,
                                const std::string& danger1 = "", const std::string& danger2 = "") {
    return R"({"login":{"empire":)" + std::to_string(empire) + R"(,"pseudo":")" + pseudo +
           R"(","possedecolonie":)" + std::to_string(colonie) +
           R"(,"titre":"Connexion","username":"Pseudo","password":"Mot de passe","connecter":"Se connecter",)"
           R"("inscrire":"S'inscrire"},"message":{"messageWarning":"","messageSuccess":"","messageDanger":"",)"
           R"("messageDanger1":")" +
           danger1 + R"(","messageDanger2":")" + danger2 + R"("}})";
}

inline std::string reponseCreation(const std::string& pseudo, const std::string& danger = "") {
    return R"({"creer":{"pseudo":")" + pseudo +
           R"(","bienvenueSurMonEmpire":"Bienvenue","ilEstTempDeCreerVotreEmpire":"Il est temps",)"
           R"("creerEmpireInputPlaceholder":"Nom de l'empire","creerEmpireButton":"Creer"},)"
           R"("message":{"messageWarning":"","messageSuccess":"","messageDanger":")" +
           danger + R"("}})";
}

class Startup : public ::testing::Test {
  protected:
    testing_support::Harness h;
    testing_support::ScriptedSocial social;

    engine::Ref<engine::Object> main;
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Object> empire;
    engine::Ref<engine::Object> carte;
    engine::Ref<engine::Text> pseudo;
    shell::LoginWiring login;
    shell::HistoireWiring histoire;
    shell::RegisterWiring inscription;
    shell::MotPassePerduWiring motPasse;
    shell::CreerEmpireWiring creation;

    void useSocial() { h.scene().mutableServices().social = &social; }
    void writeLoginFile(const std::string& pseudoStored) {
        h.files.writeText(kLoginFile, pseudoStored);
    }
    std::optional<std::string> loginFile() { return h.files.readFirstLine(kLoginFile); }

    // Builds the screens and shows them; the login component wakes here.
    void build(bool storyShown = false) {
        namespace w = shell::widgets;
        engine::Scene& s = h.scene();
        main = s.create("Main");
        main->setActive(false);
        canvas = w::uiObject(s, *main, "Canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->setActive(false);
        pseudo = w::text(s, *canvas, "Pseudo");
        empire = s.create("Empire", main.get());
        empire->setActive(false);
        carte = s.create("Carte", main.get());
        engine::Object& ui = w::uiObject(s, *main, "UI");
        ui.addComponent<engine::Canvas>();

        login = shell::buildLogin(s, ui);
        histoire = shell::buildHistoire(s, *login.loginParent, storyShown);
        inscription = shell::buildRegister(s, *login.loginParent);
        motPasse = shell::buildMotPassePerdu(s, *login.loginParent);
        creation = shell::buildCreerEmpire(s, ui);

        // Wired as the main scene wires them.
        app::cablerDemarrage(app::EcransDemarrage{login, histoire, inscription, motPasse, creation},
                             app::ObjetsDemarrage{pseudo, canvas, empire, carte});

        main->setActive(true);
    }

    // The game interface is up and the login screen gone.
    bool gameOpen() const {
        return canvas->activeInHierarchy() && empire->activeInHierarchy() && !carte->activeSelf() &&
               !login.loginParent->activeSelf() && !creation.root->activeSelf();
    }
    bool creationOpen() const {
        return creation.root->activeInHierarchy() && !canvas->activeSelf() &&
               !empire->activeSelf() && !carte->activeSelf() && !login.loginParent->activeSelf();
    }

    std::string url(const std::string& path) const {
        return std::string(testing_support::Harness::kBase) + path;
    }
    std::vector<std::string> urls() const { return h.transport.urls(); }
    // Answers the oldest held request to that path.
    void reply(const std::string& path, const std::string& text) {
        ASSERT_TRUE(h.transport.reply(url(path), text)) << "no request held for " << path;
        h.frame();
    }
};

}  // namespace startup_test
