/*
 * Runs the login screen and decides whether the player goes to the form, to empire creation or
 * into the game. A name saved on the device opens the game at once; otherwise a "/connexion"
 * request goes out at the start and again from update. Tologin handles these replies and those of
 * the form, keeping the latest in Tableau. The social buttons chain a service login, a profile
 * request and a server request, holding the component by a Ref because the answers may come after
 * it is gone. Hiding loginParent comes last when a screen opens, since the component sits under
 * it.
 */
#include "shell/login.hpp"

#include <functional>

#include "common/champs.hpp"
#include "common/fichier_login.hpp"
#include "common/libelles_serveur.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "shell/creer_empire.hpp"
#include "shell/startup_widgets.hpp"

namespace shell {

namespace {

constexpr double kIntervalle = 5.0;  // seconds between two "/connexion" polls
// Of these fields, lireProfil copies only id, first_name and email.
constexpr const char* kProfil = "/me?fields=id,first_name,last_name,gender,email";

}  // namespace

// ---- lifecycle ----

void Login::awake() {
    // The social service is optional: without it this block is skipped and the ordinary login
    // works on.
    if (engine::SocialSdk* sdk = services().social) {
        if (sdk->isInitialized()) {
            sdk->activateApp();
        } else {
            // The service may answer after this component is gone, so the callbacks hold a Ref and
            // test it instead of capturing the bare pointer.
            engine::Ref<Login> self(*this);
            sdk->init(
                [self] {
                    if (self) self->InitCallback();
                },
                [self](bool shown) {
                    if (self) self->OnHideGame(shown);
                });
        }
    }

    common::FichierLogin fichier(*this);
    dossier = fichier.chemin().string();
    // Only the first line of the file is used, as the name to display. When there is none, the
    // code falls through to the first request to the server.
    if (std::optional<std::string> pseudo = fichier.lirePremiereLigne()) {
        // Logged in on this device already: the game opens without asking.
        if (canvaslogin) canvaslogin->text = *pseudo;
        if (SettingsCreerEmpirePanel) SettingsCreerEmpirePanel->object().setActive(false);
        common::afficher(canvanasParent, true);
        common::afficher(empireParent, true);
        common::afficher(ConquerantCarte, false);
        common::afficher(MessageSuccessPanel, false);
        common::afficher(HistoirePanel, false);
        // Last: this also ends the poll, since the component sits under it.
        common::afficher(loginParent, false);
        return;
    }
    test = true;
    startRoutine(Tologin(connexion()));
}

void Login::update() {
    test = false;
    // When the interval is up, another "/connexion" request starts. It passes no Envoi, like the
    // first one in awake, as neither comes from the form.
    if (common::echeance(time(), temps, test, kIntervalle)) startRoutine(Tologin(connexion()));
}

// ---- button operations ----

void Login::Logins() {
    test = true;
    // The fixed parts of the address go in as literals and the typed texts as values, with a
    // separate call for the password. Envoi::Formulaire tells Tologin that the reply may judge the
    // typed fields.
    startRoutine(Tologin(common::RequeteServeur(*this, "/connexion/login?pseudo=")
                             .valeur(common::lire(LoginUsernameInput))
                             .litteral("&password=")
                             .valeurSecrete(common::lire(LoginPasswordInput))
                             .post(),
                         Envoi::Formulaire));
    // The toggle swaps as soon as the request is started, without waiting for the reply. Loginss
    // itself stays open, which is how Tologin later knows to swap the toggle back.
    common::afficher(connexionButton, true);
    common::afficher(RetournerButton, false);
}

// Sends the sign-up request straight away; it does not open the Register panel. The reply takes
// the same path as a login from the form.
void Login::ActiverRegister() {
    test = true;
    startRoutine(
        Tologin(common::RequeteServeur(*this, "/inscription/Incrire").post(), Envoi::Formulaire));
    common::afficher(connexionButton, true);
    common::afficher(RetournerButton, false);
}

// connexionButton and RetournerButton form a toggle: opening a form shows the second and hides the
// first, and RetournerConnexion reverses it. A new form should keep that pair opposed.
void Login::ActiverConnexion() {
    common::afficher(Loginss, true);
    common::afficher(RetournerButton, true);
    common::afficher(Register, false);
    common::afficher(connexionButton, false);
    common::afficher(MotDePassePerdu, false);
    common::afficher(MessageSuccessPanel, false);
}

void Login::RetournerConnexion() {
    common::afficher(connexionButton, true);
    common::afficher(Loginss, false);
    common::afficher(Register, false);
    common::afficher(RetournerButton, false);
    common::afficher(MotDePassePerdu, false);
    common::afficher(MessageSuccessPanel, false);
}

void Login::ActiverMotDePassePerdu() {
    common::afficher(MotDePassePerdu, true);
    common::afficher(RetournerButton, true);
    common::afficher(Loginss, false);
    common::afficher(Register, false);
    common::afficher(connexionButton, false);
    common::afficher(MessageSuccessPanel, false);
}

// Hides the whole LoginPanel, and with it the toggle buttons that buildLogin places inside, so
// they need no switching of their own.
void Login::AllerHistoire() {
    common::afficher(HistoirePanel, true);
    common::afficher(LoginPanel, false);
    common::afficher(Loginss, false);
    common::afficher(Register, false);
    common::afficher(MotDePassePerdu, false);
    common::afficher(MessageSuccessPanel, false);
}

// Shared by both social buttons, which differ only in the member function called with the answer.
// The pointer to member is invoked on the live component, or not at all when the Ref has become
// null.
void Login::connexionSociale(void (Login::*rappel)(const engine::SocialLoginResult&)) {
    engine::SocialSdk* sdk = services().social;
    if (!sdk) {
        log().info("Impossible de se connecter");
        return;
    }
    engine::Ref<Login> self(*this);
    sdk->logInWithReadPermissions(perms, [self, rappel](const engine::SocialLoginResult& r) {
        if (Login* login = self.get()) std::invoke(rappel, login, r);
    });
}

// Leads through AuthCallback to graphCallback, which logs in an existing player; InFacebookButton
// leads through AuthCallbacks to graphCallbacks, which signs up a new one.
void Login::LogInFacebookButton() { connexionSociale(&Login::AuthCallback); }

void Login::InFacebookButton() { connexionSociale(&Login::AuthCallbacks); }

// ---- social service call-backs ----

void Login::InitCallback() {
    // Asks the service again whether it is ready, since init may also end without success. In that
    // case a line is logged and the screen stays usable.
    engine::SocialSdk* sdk = services().social;
    if (sdk && sdk->isInitialized()) {
        sdk->activateApp();
    } else {
        log().info("Impossible de faire l'initialisation");
    }
}

void Login::OnHideGame(bool isGameShown) {
    // While the service's screens cover the game, the clock stands still, and
    // with it every poll and countdown.
    scene().clock().setTimeScale(isGameShown ? 1.0 : 0.0);
}

// Second step of the social path. It relies on the service's own login state, so a login that was
// cancelled or failed stops here with a log line.
void Login::demanderProfil(void (Login::*rappel)(const engine::SocialGraphResult&)) {
    engine::SocialSdk* sdk = services().social;
    if (!sdk || !sdk->isLoggedIn()) {
        log().info("Impossible de se connecter");
        return;
    }
    engine::Ref<Login> self(*this);
    sdk->graphRequest(kProfil, engine::HttpMethod::Get, [self, rappel](const engine::SocialGraphResult& r) {
        if (Login* login = self.get()) std::invoke(rappel, login, r);
    });
}

// The result is not looked at: demanderProfil checks isLoggedIn instead.
void Login::AuthCallback(const engine::SocialLoginResult&) { demanderProfil(&Login::graphCallback); }

void Login::AuthCallbacks(const engine::SocialLoginResult&) { demanderProfil(&Login::graphCallbacks); }

// Copies the profile into the hidden texts and tells whether it has a usable id. A missing first
// name or email does not make it fail; the matching text then keeps its earlier content.
bool Login::lireProfil(const engine::SocialGraphResult& result) {
    auto copier = [&result](const char* cle, const engine::Ref<engine::Text>& texte) {
        auto it = result.texts.find(cle);
        if (it != result.texts.end() && texte) texte->text = it->second;
    };
    copier("id", id_base);
    copier("first_name", fname_base);
    copier("email", email_base);
    // The check reads the result and not id_base, because the copy above leaves an old text in
    // place when the key is missing.
    auto id = result.texts.find("id");
    if (id == result.texts.end() || id->second.empty()) {
        // Without the player's id the server would get an empty or a previous
        // player's identity.
        log().warning("Profil Facebook sans identifiant : aucune requete envoyee");
        return false;
    }
    return true;
}

void Login::graphCallback(const engine::SocialGraphResult& result) {
    if (!lireProfil(result)) return;
    // at() cannot throw here, as lireProfil has just found a non-empty id. Both branches give the
    // same id; the second serves when the text widget is not set.
    const std::string id = id_base ? id_base->text : result.texts.at("id");
    test = true;
    startRoutine(Tologin(common::RequeteServeur(*this, "/connexion/login?pseudo=")
                             .valeur(id)
                             .litteral("&email=")
                             .valeur(common::lire(email_base))
                             .post()));
}

void Login::graphCallbacks(const engine::SocialGraphResult& result) {
    if (!lireProfil(result)) return;
    const std::string id = id_base ? id_base->text : result.texts.at("id");
    test = true;
    // The id goes along twice: inside the request for the server, and on its own because
    // InscriptionFacebook needs it as the name for empire creation.
    startRoutine(InscriptionFacebook(common::RequeteServeur(*this, "/inscription?id_user=")
                                         .valeur(id)
                                         .litteral("&name=")
                                         .valeur(common::lire(fname_base))
                                         .litteral("&email=")
                                         .valeur(common::lire(email_base))
                                         .post(),
                                     id));
}

// ---- request routines ----

engine::HttpRequest Login::connexion() const {
    return common::RequeteServeur(*this, "/connexion").post();
}

// Sends one request and acts on the reply: empire 1 with possedecolonie 1 opens the game, empire 1
// without it opens creation, and anything else keeps the login screen and refreshes its captions.
// The request is taken by value, so the routine still owns it after the caller's expression is
// gone.
engine::Routine Login::Tologin(engine::HttpRequest requete, Envoi envoi) {
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    // Logged before the next line, which moves the text away.
    log().debug(resultat.text);
    Tableau = common::ReponseServeur(std::move(resultat.text));

    common::Valeur login = Tableau["login"];
    if (login["empire"].entier() == 1) {
        const std::string pseudo = login["pseudo"].texte();
        if (canvaslogin) canvaslogin->text = pseudo;
        if (login["possedecolonie"].entier() == 1) {
            ouvrirJeu();
            // Still runs although ouvrirJeu has hidden the screen, because no co_await lies
            // between the two. The name goes to the file that awake reads at the next start.
            common::FichierLogin(*this).ecrireSiAbsent(common::lire(canvaslogin));
        } else {
            ouvrirCreation(pseudo);
        }
    } else {
        // The form's captions come from the server. buildLogin gives both form buttons an empty
        // caption, which these lines fill.
        common::ecrire(LoginLoginText, login, "titre");
        common::ecrire(LoginUsernameInputPlaceholder, login, "username");
        common::ecrire(LoginPasswordInputPlaceholder, login, "password");
        common::ecrire(LoginLoginButtonText, login, "connecter");
        common::ecrire(LoginRegisterButtonText, login, "inscrire");
        // A reply to the form marks the fields it finds wrong, and clears a
        // mark once the field is right again; the check's replies know
        // nothing of what was typed and leave the marks.
        if (envoi == Envoi::Formulaire) {
            // The numbers run against the order of the fields: messageDanger2 belongs to the name
            // and messageDanger1 to the password. If only messageDanger1 has text, the password
            // gets its mark and the name loses any it had.
            common::Valeur message = Tableau["message"];
            common::afficher(ImagefalseNom, !message["messageDanger2"].texte().empty());
            common::afficher(ImagefalsePass, !message["messageDanger1"].texte().empty());
            // The form stays open for another try: the toggle above it goes
            // back to the way out of the form, which sending it had swapped.
            if (Loginss && Loginss->activeSelf()) {
                common::afficher(RetournerButton, true);
                common::afficher(connexionButton, false);
            }
        }
    }
    common::cacherChargement(Chargement);
}

// Both parameters are taken by value because the routine outlives the call that starts it; a
// reference to the caller's id would dangle after the first wait. The reply stays in a local, so
// Tableau keeps the last one read by Tologin.
engine::Routine Login::InscriptionFacebook(engine::HttpRequest requete, std::string idFacebook) {
    engine::HttpResult resultat = co_await common::envoyer(requete, false, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    // Empire creation opens only for an account the server has made.
    common::ReponseServeur reponse(std::move(resultat.text));
    common::Valeur message = reponse["message"];
    std::string refus = message["messageDanger"].texte();
    // The warning is read only when there is no danger message, and either one stops the sign-up.
    if (refus.empty()) refus = message["messageWarning"].texte();
    if (!refus.empty()) {
        log().info("Inscription Facebook refusee : " + refus);
        co_return;
    }
    ouvrirCreation(idFacebook);
}

// Switches to the game with nearly the same steps as a saved name in awake, which also hides
// HistoirePanel. A change to one probably concerns the other.
void Login::ouvrirJeu() {
    if (SettingsCreerEmpirePanel) SettingsCreerEmpirePanel->object().setActive(false);
    common::afficher(canvanasParent, true);
    common::afficher(empireParent, true);
    common::afficher(ConquerantCarte, false);
    common::afficher(MessageSuccessPanel, false);
    // Last: hiding the login screen ends this component's routines after
    // this step.
    common::afficher(loginParent, false);
}

void Login::ouvrirCreation(const std::string& pseudo) {
    // The shell:: prefix is needed: inside the class the plain name finds this member and hides
    // the free function. loginParent stands last in the list, as it does in ouvrirJeu.
    shell::ouvrirCreation(*this, SettingsCreerEmpirePanel, pseudo,
                          {empireParent, ConquerantCarte, canvanasParent, MessageSuccessPanel, loginParent});
}

// ---- prefab ----

LoginWiring buildLogin(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    // The factory below writes into this local by reference, so it has to run inside instantiate,
    // before the return.
    LoginWiring out;
    engine::Prefab prefab{
        "LoginParent", [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
            engine::Object& root = w::uiObject(s, p, "LoginParent");
            engine::rectOf(root)->stretchToParent();
            // The component gets its own object beside LoginPanel, not inside it. Hiding the panel
            // for the story therefore leaves the poll running, while hiding the root stops it.
            auto& c = s.create("Login", &root).addComponent<Login>();
            c.loginParent = root;

            engine::Object& panel = w::panel(s, root, "LoginPanel");
            c.LoginPanel = panel;
            w::ButtonParts connexion = w::button(s, panel, "connexionButton", "Connexion",
                                                 w::call(c, &Login::ActiverConnexion));
            c.connexionButton = connexion.button->object();
            w::ButtonParts retour = w::button(s, panel, "RetournerButton", "Retour",
                                              w::call(c, &Login::RetournerConnexion));
            // Start of the toggle: connexionButton is visible and the way back is hidden until a
            // form opens.
            retour.button->object().setActive(false);
            c.RetournerButton = retour.button->object();

            engine::Object& form = w::uiObject(s, panel, "Loginss");
            // Closed until ActiverConnexion opens it; Tologin also takes this active state as the
            // sign that the player is in the form.
            form.setActive(false);
            auto& stack = form.addComponent<engine::VerticalLayoutGroup>();
            stack.setSpacing(8);
            stack.setChildForceExpandHeight(false);
            c.Loginss = form;
            c.LoginLoginText = w::text(s, form, "LoginLoginText");
            w::InputParts nom = w::input(s, form, "LoginUsernameInput");
            c.LoginUsernameInput = nom.field;
            c.LoginUsernameInputPlaceholder = nom.placeholder;
            c.ImagefalseNom = w::marque(s, *nom.field, "ImagefalseNom", "false").object();
            w::InputParts passe = w::input(s, form, "LoginPasswordInput", true);
            c.LoginPasswordInput = passe.field;
            c.LoginPasswordInputPlaceholder = passe.placeholder;
            c.ImagefalsePass = w::marque(s, *passe.field, "ImagefalsePass", "false").object();
            w::ButtonParts connecter =
                w::button(s, form, "LoginLoginButton", "", w::call(c, &Login::Logins));
            c.LoginLoginButtonText = connecter.caption;
            // Both fields point to the login button, not the register button, as their form
            // button.
            nom.field->formButton = passe.field->formButton = connecter.button;
            w::ButtonParts inscrire =
                w::button(s, form, "LoginRegisterButton", "", w::call(c, &Login::ActiverRegister));
            c.LoginRegisterButtonText = inscrire.caption;

            w::ButtonParts perdu =
                w::button(s, panel, "MotDePassePerduButton", "Mot de passe perdu ?",
                          w::call(c, &Login::ActiverMotDePassePerdu));
            w::ButtonParts histoire = w::button(s, panel, "HistoireButton", "Histoire",
                                                w::call(c, &Login::AllerHistoire));
            w::ButtonParts fbLogin =
                w::button(s, panel, "LogInFacebookButton", "Connexion Facebook",
                          w::call(c, &Login::LogInFacebookButton));
            w::ButtonParts fbInscription =
                w::button(s, panel, "InFacebookButton", "Inscription Facebook",
                          w::call(c, &Login::InFacebookButton));
            // What the social service tells of the player: what the social
            // log-in sends, kept out of sight (an id and an address without a
            // caption tell the player nothing; the game opening does).
            engine::Object& social = w::uiObject(s, panel, "Facebook");
            social.addComponent<engine::HorizontalLayoutGroup>().setSpacing(8);
            social.setActive(false);
            // These texts also serve as storage: lireProfil fills them, and the graph callbacks
            // read them back to build their requests, even though the group is inactive.
            c.id_base = w::text(s, social, "id_base");
            c.fname_base = w::text(s, social, "fname_base");
            c.email_base = w::text(s, social, "email_base");

            c.MessageSuccessPanel = w::messagePanel(s, root).panel;
            c.Chargement = w::loadingOverlay(s, root);

            out.loginParent = &root;
            // Gives the caller the component itself, whose references outside this screen, such as
            // canvaslogin and empireParent, are not set here.
            out.login = &c;
            out.LoginPanel = &panel;
            out.Loginss = &form;
            out.connexionButton = connexion.button;
            out.RetournerButton = retour.button;
            out.LoginLoginButton = connecter.button;
            out.LoginRegisterButton = inscrire.button;
            out.MotDePassePerduButton = perdu.button;
            out.HistoireButton = histoire.button;
            out.LogInFacebookButton = fbLogin.button;
            out.InFacebookButton = fbInscription.button;
            return root;
        }};
    scene.instantiate(prefab, &parent);
    return out;
}

}  // namespace shell
