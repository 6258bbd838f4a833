#pragma once
// The login screen's controller: at wake it restores the stored login
// ("login.txt") or asks "/connexion", then asks "/connexion" again every 5 s
// while its object is active. It sends the login form
// ("/connexion/login?pseudo=&password="), the quick sign-up
// ("/inscription/Incrire") and the social log-in ("/connexion/login?pseudo=
// &email=") and sign-up ("/inscription?id_user=&name=&email="); every login
// reply goes through Tologin, which opens the game, empire creation, or fills
// the form.
#include <string>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/services/social_sdk.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace shell {

class CreerEmpire;

class Login : public engine::Component {
  public:
    // The current-pseudo text.
    engine::Ref<engine::Text> canvaslogin;
    std::string dossier;  // the login file's path, computed when needed
    common::ReponseServeur Tableau;
    bool test = false;
    double temps = 0;  // seconds of the engine clock
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;

    // Game-interface roots.
    engine::Ref<engine::Object> canvanasParent;
    engine::Ref<engine::Object> empireParent;
    engine::Ref<engine::Object> ConquerantCarte;
    // The login screen's root; this component sits under it, so its poll ends
    // when the game or empire creation opens.
    engine::Ref<engine::Object> loginParent;
    engine::Ref<CreerEmpire> SettingsCreerEmpirePanel;

    // Login screen panels and buttons.
    engine::Ref<engine::Object> LoginPanel;
    engine::Ref<engine::Object> HistoirePanel;
    engine::Ref<engine::Object> Loginss;
    engine::Ref<engine::Object> Register;
    engine::Ref<engine::Object> MotDePassePerdu;
    engine::Ref<engine::Object> connexionButton;
    engine::Ref<engine::Object> RetournerButton;

    // The login form.
    engine::Ref<engine::InputField> LoginUsernameInput;
    engine::Ref<engine::InputField> LoginPasswordInput;
    engine::Ref<engine::Text> LoginLoginText;
    engine::Ref<engine::Text> LoginUsernameInputPlaceholder;
    engine::Ref<engine::Text> LoginPasswordInputPlaceholder;
    engine::Ref<engine::Text> LoginLoginButtonText;
    engine::Ref<engine::Text> LoginRegisterButtonText;
    engine::Ref<engine::Object> ImagefalseNom;
    engine::Ref<engine::Object> ImagefalsePass;

    // What the social service told of the player.
    engine::Ref<engine::Text> id_base;
    engine::Ref<engine::Text> fname_base;
    engine::Ref<engine::Text> email_base;
    std::vector<std::string> perms{"public_profile", "email", "user_friends"};

    // Buttons.
    void Logins();
    void ActiverRegister();
    void ActiverConnexion();
    void RetournerConnexion();
    void ActiverMotDePassePerdu();
    void AllerHistoire();
    void LogInFacebookButton();
    void InFacebookButton();

    // Social service call-backs.
    void InitCallback();
    void OnHideGame(bool isGameShown);
    void AuthCallback(const engine::SocialLoginResult& result);
    void AuthCallbacks(const engine::SocialLoginResult& result);
    void graphCallback(const engine::SocialGraphResult& result);
    void graphCallbacks(const engine::SocialGraphResult& result);

    // What a login request carries: the form's fields (the form's login,
    // the quick sign-up), or nothing the player typed (the check, the social
    // login).
    enum class Envoi { Verification, Formulaire };
    // Sends a login request and applies its reply; only the reply to a
    // request that carried the form's fields moves the wrong-name and
    // wrong-password marks, so that a player sees them until the next try.
    engine::Routine Tologin(engine::HttpRequest requete, Envoi envoi = Envoi::Verification);

  protected:
    void awake() override;
    void update() override;

  private:
    // Opens the social log-in; `rappel` receives its result.
    void connexionSociale(void (Login::*rappel)(const engine::SocialLoginResult&));
    // Asks the social service for the player's profile; `rappel` receives it.
    void demanderProfil(void (Login::*rappel)(const engine::SocialGraphResult&));
    engine::Routine InscriptionFacebook(engine::HttpRequest requete, std::string idFacebook);
    engine::HttpRequest connexion() const;
    void ouvrirJeu();
    void ouvrirCreation(const std::string& pseudo);
    // Copies the profile's texts into id_base, fname_base and email_base;
    // false, with a log line, when it carries no id.
    bool lireProfil(const engine::SocialGraphResult& result);
};

// What buildLogin wired. It builds the login screen's root "LoginParent" with
// the component on its child "Login", the login panel "LoginPanel" (its
// buttons and the form "Loginss", hidden), the social texts, a message panel
// and a loading overlay. The main scene sets canvaslogin, the game roots,
// SettingsCreerEmpirePanel, HistoirePanel, Register and MotDePassePerdu.
struct LoginWiring {
    engine::Ref<engine::Object> loginParent;
    engine::Ref<Login> login;
    engine::Ref<engine::Object> LoginPanel;
    engine::Ref<engine::Object> Loginss;
    engine::Ref<engine::Button> connexionButton;
    engine::Ref<engine::Button> RetournerButton;
    engine::Ref<engine::Button> LoginLoginButton;
    engine::Ref<engine::Button> LoginRegisterButton;
    engine::Ref<engine::Button> MotDePassePerduButton;
    engine::Ref<engine::Button> HistoireButton;
    engine::Ref<engine::Button> LogInFacebookButton;
    engine::Ref<engine::Button> InFacebookButton;
};
LoginWiring buildLogin(engine::Scene& scene, engine::Object& parent);

}  // namespace shell
