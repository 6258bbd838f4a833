/*
 * Runs the account settings panel: three tabs of fields, each with its own save, plus logout. One
 * profile request, told apart by a flag in its query, serves both the regular polls and the three
 * saves, and every successful reply goes through appliquer. Since polls keep arriving while the
 * player edits, appliquer refills lists and inputs through helpers that keep unsaved changes. A
 * second request, sent with each poll, only brings status messages. Logout is handled on the spot
 * by deleting the login file and switching panels.
 */
#include "guidance/parametrage.hpp"

#include <vector>

#include "common/champs.hpp"
#include "common/fichier_login.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "guidance/tutoriel.hpp"
#include "shell/formulaire.hpp"
#include "shell/panneaux.hpp"

namespace guidance {

namespace {

constexpr double kIntervalle = 10.0;  // seconds between polls, strictly more

// The failure line's error text with the request's address cut out: an
// address may carry a password, which never reaches the log.
std::string sansAdresse(std::string erreur, const std::string& adresse) {
    // Two pieces are cut: the whole address, then its query alone, for an error that quotes only
    // that part. The whole must go first, because removing the query would leave an address that
    // no longer matches. From "no reply from /profil?id=A (?id=A)" remains "no reply from  ()".
    const size_t q = adresse.find('?');
    for (const std::string& morceau :
         {adresse, q == std::string::npos ? std::string() : adresse.substr(q)}) {
        // Without a '?' the second piece is empty. An empty string is found at every position and
        // erasing it removes nothing, so the loop below would never end.
        if (morceau.empty()) continue;
        // The search resumes at the place just erased, so a copy that directly follows is found
        // too. Each turn shortens the text, which ends the loop.
        for (size_t at = erreur.find(morceau); at != std::string::npos;
             at = erreur.find(morceau, at))
            erreur.erase(at, morceau.size());
    }
    return erreur;
}

// A list that is not there counts as its first choice, 0, which for the deletion and holiday lists
// means "no".
int indice(const engine::Ref<engine::Dropdown>& liste) {
    return liste ? liste->value() : 0;
}

}  // namespace

// Read afresh for each request, so that after another login the next poll asks for the new pseudo.
std::string Parametrage::pseudo() const {
    return common::lire(ParametreLogin);
}

// ---- lifecycle ----

void Parametrage::start() {
    // `temps` stays 0: the first frame past 10 s on the clock asks again.
    test = true;
    // Asks at once instead of waiting for the first deadline in update.
    demander();
}

void Parametrage::update() {
    // Lowered on each frame before the deadline is examined, so the flag raised by start or by a
    // save lasts until the next update at most.
    test = false;
    if (common::echeance(time(), temps, test, kIntervalle)) demander();
}

// Two independent routines: neither waits for the other, their replies may come in either order,
// and both use the same Chargement and message panel. Envoi::Lecture marks a plain read, which
// resets no choice in appliquer.
void Parametrage::demander() {
    startRoutine(Parametrer(common::RequeteServeur(*this, "/profil?id=").valeur(pseudo()).post(),
                            Envoi::Lecture));
    startRoutine(Delocaliser(
        common::RequeteServeur(*this, "/globals/delocalisation?id=").valeur(pseudo()).post()));
}

// ---- buttons ----

void Parametrage::onglets(bool compte, bool description, bool acces) {
    // parametreParent is the panel's own root, so choosing a tab also opens the panel if it was
    // hidden. Each of the three callers passes exactly one true, which keeps a single tab visible.
    common::afficher(parametreParent, true);
    common::afficher(ParametreCompteParent, compte);
    common::afficher(ParametreDescriptionParent, description);
    common::afficher(ParametreAcesParent, acces);
}

void Parametrage::BtnParametreCompte() {
    onglets(true, false, false);
}
void Parametrage::BtnParametreDescription() {
    onglets(false, true, false);
}
void Parametrage::BtnParametreAces() {
    onglets(false, false, true);
}

// Passwords and account changes travel in the query, as the server expects;
// the passwords go as secret values, so that no log line carries them.
void Parametrage::BtnEnregistrerCompte(const std::string&) {
    // The string argument is ignored; the fields are read when the button is pressed. The bare
    // "&compte" marks this as an account save. The two lists travel as positions, and their
    // options are filled as {non, oui}: delete=1 asks for deletion, delete=0 does not.
    test = true;
    startRoutine(Parametrer(common::RequeteServeur(*this, "/profil?id=")
                                .valeur(pseudo())
                                .litteral("&compte&password=")
                                .valeurSecrete(common::lire(ParametreCompteMotDePasseInput))
                                .litteral("&email=")
                                .valeur(common::lire(ParametreCompteAdresseMailInput))
                                .litteral("&delete=")
                                .valeur(indice(VacancesParametreSupprimerMonCompteDropdown))
                                .litteral("&vacances=")
                                .valeur(indice(VacancesParametreVacancesDropdown))
                                .post(),
                            Envoi::Compte));
}

void Parametrage::BtnEnregistrerDescription(const std::string&) {
    // `description` stands twice: the flag that selects this save, then the text.
    test = true;
    // The lists are sent as positions, not words: for sexe, 0 is the blank option, 1 homme and 2
    // femme. The order in which appliquer fills the options is therefore part of what the server
    // receives.
    startRoutine(Parametrer(common::RequeteServeur(*this, "/profil?id=")
                                .valeur(pseudo())
                                .litteral("&description&sexe=")
                                .valeur(indice(ParametreDescriptionSexeDropdown))
                                .litteral("&age=")
                                .valeur(common::lire(ParametreDescriptionAgeInput))
                                .litteral("&lieu=")
                                .valeur(common::lire(ParametreDescriptionLieuResidenceInput))
                                .litteral("&timezone=")
                                .valeur(indice(ParametreDescriptionFuseauHoraireDropdown))
                                .litteral("&language=")
                                .valeur(indice(ParametreDescriptionLangueDropdown))
                                .litteral("&description=")
                                .valeur(common::lire(ParametreDescriptionDescriptionInput))
                                .post(),
                            Envoi::Description));
}

// The "&clefs" flag selects the password change. The new password and its confirmation are both
// sent as typed, without being compared here, and the outcome shows through the messages of the
// reply.
void Parametrage::BtnAccees(const std::string&) {
    test = true;
    startRoutine(Parametrer(
        common::RequeteServeur(*this, "/profil?id=")
            .valeur(pseudo())
            .litteral("&clefs&ancien=")
            .valeurSecrete(common::lire(ParametreAccesMotdepasseactuelInput))
            .litteral("&nouveau=")
            .valeurSecrete(common::lire(ParametreAccesNouveaumotdepasseInput))
            .litteral("&confirm=")
            .valeurSecrete(common::lire(ParametreAccesConfirmationdunouveaumotdepasseInput))
            .post(),
        Envoi::Acces));
}

void Parametrage::Deconnexion() {
    // Local only: the server is told nothing, and the pseudo, the town and
    // the other screens keep their state until the next login replaces it.
    common::FichierLogin fichier(*this);
    // The path is kept in the component, so it remains readable after the file is gone.
    dossier = fichier.chemin().string();
    // Having no login file is a normal case, and logout goes on to switch the panels all the same.
    if (fichier.existe()) fichier.supprimer();
    // The list holds addresses of the references, not copies. It includes parametreParent, so the
    // panel closes itself, and the three tabs, so none is left active inside it; onglets is what
    // shows one again.
    for (const engine::Ref<engine::Object>* o :
         {&canvasParent, &EmpireParent, &ConquerantCarte, &parametreParent, &MessageSuccessPanel,
          &ParametreCompteParent, &ParametreAcesParent, &ParametreDescriptionParent})
        common::afficher(*o, false);
    // The login side comes back only after the game's roots have been hidden.
    common::afficher(HistoirePanel, true);
    common::afficher(loginParent, true);
    common::afficher(loginss, false);
    common::afficher(Monprofil, false);
    // The reference is null when the scene was built without a tutorial screen.
    if (tutoriel) tutoriel->reinitialiser();
}

void Parametrage::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- requests ----

engine::Routine Parametrage::Parametrer(engine::HttpRequest requete, Envoi envoi) {
    // The request is the routine's own copy and stays alive across the wait, which matters because
    // its url is needed afterwards to clean the error text.
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // Does not go through common::reussi as Delocaliser does: this address may hold passwords, so
    // the error passes through sansAdresse before it is logged. Returning here leaves every field
    // and list as it was.
    if (!resultat.ok) {
        log().warning(common::ligneEchec(sansAdresse(resultat.error, requete.url)));
        co_return;
    }
    appliquer(common::ReponseServeur(std::move(resultat.text)), envoi);
}

// Its address carries only the pseudo, so the common failure handling is enough. From the reply it
// uses nothing but the status messages.
engine::Routine Parametrage::Delocaliser(engine::HttpRequest requete) {
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    common::appliquerMessages(common::ReponseServeur(std::move(resultat.text)), MessageSuccessPanel,
                              MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// Common to polls and saves; envoi changes one thing only, the reset of the deletion choice after
// an account save. A reply to a poll that was in flight during that save does not trigger the
// reset.
void Parametrage::appliquer(const common::ReponseServeur& reponse, Envoi envoi) {
    const common::Valeur p = reponse["parametre"];
    // A choice not yet saved survives the polls while the options stay the
    // same (common::remplirListeEnGardant).
    const std::string non = p["non"].texte(), oui = p["oui"].texte();
    // The position of each option is what gets saved, so the blank must stay first and homme
    // before femme.
    common::remplirListeEnGardant(ParametreDescriptionSexeDropdown,
                                  {"", p["homme"].texte(), p["femme"].texte()});
    common::remplirListeEnGardant(ParametreDescriptionFuseauHoraireDropdown,
                                  {"", p["Fuseau"].texte()});
    common::remplirListeEnGardant(ParametreDescriptionLangueDropdown, {"", p["Langue"].texte()});
    // "Non" comes first so that position 0, also the value for a missing list and the one set
    // after an account save, is the harmless answer.
    common::remplirListeEnGardant(VacancesParametreSupprimerMonCompteDropdown, {non, oui});
    common::remplirListeEnGardant(VacancesParametreVacancesDropdown, {non, oui});
    // A deletion choice that the server has answered is never sent again by a
    // later save.
    if (envoi == Envoi::Compte && VacancesParametreSupprimerMonCompteDropdown)
        VacancesParametreSupprimerMonCompteDropdown->setValueWithoutNotify(0);

    // From here to the last button these are captions. Several keys differ from a value's key by
    // case alone: "age" is the caption and "Age" the player's age, "langue" the caption and
    // "Langue" the list's option.
    common::ecrire(ParametreCompteMotDePasseText, p, "touteModificationNecessiteLeMotDePasse");
    common::ecrire(ParametreCompteAdresseMailText, p, "adresseMail");
    common::ecrire(ParametreCompteEnregistrerButtonText, p, "enregister3");
    common::ecrire(ParametreDescriptionFuseauHoraireText, p, "fuseauHoraire");
    common::ecrire(ParametreDescriptionLangueText, p, "langue");
    common::ecrire(ParametreDescriptionLieuResidenceText, p, "lieuDeResidence");
    common::ecrire(ParametreDescriptionAgeText, p, "age");
    common::ecrire(ParametreDescriptionButtonEnregistrerText, p, "enregistrer5");
    common::ecrire(ParametreAccesMotdepasseactuelText, p, "motDePasseActuel");
    common::ecrire(ParametreAccesNouveaumotdepasseText, p, "nouveauMotDePasse");
    common::ecrire(ParametreAccesConfirmationdunouveaumotdepasseText,
                   p, "confirmerNouveauMotDePasse");
    common::ecrire(ParametreAccesEnregistrerMotdepasseButtonText, p, "enregistrermotDePasse");

    // What the player typed and has not saved stays; the password inputs are
    // never written.
    common::remplirChampEnGardant(ParametreCompteAdresseMailInput, p["Mail"].texte(), dernierMail_);
    // Each input has its own remembered value, which must not be shared: it is what the helper
    // goes by to tell a field the player has edited from one that still shows the last reply.
    common::remplirChampEnGardant(ParametreDescriptionAgeInput, p["Age"].texte(), dernierAge_);
    common::remplirChampEnGardant(ParametreDescriptionLieuResidenceInput, p["Lieu"].texte(),
                                  dernierLieu_);
    common::remplirChampEnGardant(ParametreDescriptionDescriptionInput, p["Description"].texte(),
                                  derniereDescription_);

    // Done for polls as well as saves, so a message can appear without any button having been
    // pressed.
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// ---- prefab ----

namespace {

namespace ui = engine::ui;

constexpr float kLigne = 52;     // one row of a tab
constexpr float kColonne = 240;  // where a row's control starts, right of its caption
constexpr float kOnglets = 232;  // the tab buttons' column
constexpr float kDroite = 56;    // kept clear for the close button

// Rows count from 0 at the top, 52 apart after a margin of 8: row 3 starts at -8 - 156 = -164. At
// the default height of 40, 12 units separate two rows.
ui::Placement ligne(int rang, float x, float largeur, float hauteur = 40) {
    return ui::corner({0, 1}, x, -8 - rang * kLigne, largeur, hauteur);
}

// Every tab gets the same rectangle, since only one is shown at a time. The width loses 232 + 56 =
// 288 and the centre moves right by (232 - 56) / 2 = 88, so the tab starts 232 from the left edge
// and stops 56 before the right one. The height keeps 8 units free above and below.
engine::Object& onglet(engine::Scene& scene, engine::Object& root, const std::string& nom) {
    const ui::Placement place{
        {0, 0}, {1, 1}, {0.5f, 0.5f}, {(kOnglets - kDroite) / 2, 0}, {-(kOnglets + kDroite), -16}};
    return ui::element(scene, root, nom, place);
}

// A row's caption, level with its control; `initiale` for the controls
// whose caption no reply sends.
engine::Ref<engine::Text> legende(engine::Scene& scene, engine::Object& tab, const std::string& nom,
                                  int rang, float largeur = kColonne - 16, const std::string& initiale = "") {
    engine::Text& t = ui::text(scene, tab, nom, ligne(rang, 0, largeur), initiale, 16);
    t.alignment = engine::TextAnchor::MiddleLeft;
    return t;
}

// Despite its name, rangY is a vertical offset in units, not a row number. What comes back is the
// button's caption, not the button: the reply rewrites that text, and the callers pass it on to
// shell::envoyerParEntree.
engine::Ref<engine::Text> boutonEnregistrer(engine::Scene& scene, engine::Object& tab,
                                            const std::string& nom, float rangY,
                                            std::function<void()> action) {
    engine::Button& b = ui::button(scene, tab, nom, "Enregistrer",
                                   ui::corner({0, 1}, 0, rangY, 240, 44), std::move(action));
    return ui::captionOf(b);
}

}  // namespace

ParametragePrefab buildParametrage(engine::Scene& scene, engine::Object& parent) {
    engine::Object& root = ui::element(scene, parent, "ParametreParent", ui::fill());
    // The panel is built hidden; the tab buttons, through onglets, are one way to show it.
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& r = root.addComponent<Parametrage>();
    // The component sits on the very object it opens and hides.
    r.parametreParent = root;

    // Paired by position with legendes below, so the two lists must keep the same order and
    // length. The fourth entry is an action, not a tab, though it shares the column.
    const std::pair<const char*, void (Parametrage::*)()> boutons[] = {
        {"BtnParametreCompte", &Parametrage::BtnParametreCompte},
        {"BtnParametreDescription", &Parametrage::BtnParametreDescription},
        {"BtnParametreAces", &Parametrage::BtnParametreAces},
        {"Deconnexion", &Parametrage::Deconnexion},
    };
    const char* legendes[] = {"Compte", "Description", "Accès", "Déconnexion"};
    // The buttons are 56 apart and 44 high, at -16, -72, -128 and -184. Their right edge, 16 + 200
    // = 216, stays inside the 232 units the tabs leave free.
    for (int i = 0; i < 4; ++i)
        ui::button(scene, root, boutons[i].first, legendes[i],
                   ui::corner({0, 1}, 16, -16 - i * 56.0f, 200, 44),
                   ui::call(r, boutons[i].second));
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(r, &Parametrage::DestroyScriptInstance));

    // Account tab, shown first.
    engine::Object& compte = onglet(scene, root, "ParametreCompteParent");
    // Left active, unlike the two tabs that follow, which are switched off as they are created.
    r.ParametreCompteParent = compte;
    // This caption has row 0 to itself, 600 wide, and its input goes underneath on row 1 at the
    // left edge. The other captions share a row with their control, which starts at 240.
    r.ParametreCompteMotDePasseText =
        legende(scene, compte, "ParametreCompteMotDePasseText", 0, 600);
    // The final true is given to the password inputs and to no other.
    r.ParametreCompteMotDePasseInput =
        ui::input(scene, compte, "ParametreCompteMotDePasseInput", ligne(1, 0, 360), "", true);
    r.ParametreCompteAdresseMailText = legende(scene, compte, "ParametreCompteAdresseMailText", 2);
    r.ParametreCompteAdresseMailInput =
        ui::input(scene, compte, "ParametreCompteAdresseMailInput", ligne(2, kColonne, 360));
    // These two captions are fixed at build time and not kept in the component, as no reply
    // changes them.
    legende(scene, compte, "VacancesParametreSupprimerMonCompteText", 3, kColonne - 16, "Supprimer le compte");
    legende(scene, compte, "VacancesParametreVacancesText", 4, kColonne - 16, "Vacances");
    // Created without options: they arrive with the first reply, and until then the position sent
    // would be the list's initial one.
    r.VacancesParametreSupprimerMonCompteDropdown = ui::dropdown(
        scene, compte, "VacancesParametreSupprimerMonCompteDropdown", ligne(3, kColonne, 240));
    r.VacancesParametreVacancesDropdown =
        ui::dropdown(scene, compte, "VacancesParametreVacancesDropdown", ligne(4, kColonne, 240));
    // Placed where row 5 begins, at -8 - 260 = -268, just after the last row of the tab.
    r.ParametreCompteEnregistrerButtonText =
        boutonEnregistrer(scene, compte, "BtnEnregistrerCompte", -8 - 5 * kLigne,
                          ui::call(r, &Parametrage::BtnEnregistrerCompte, std::string("compte")));
    // Needs the button and both inputs to exist already, so it comes after them. It ties these
    // inputs to this tab's save only.
    shell::envoyerParEntree(
        r.ParametreCompteEnregistrerButtonText,
        {r.ParametreCompteMotDePasseInput.get(), r.ParametreCompteAdresseMailInput.get()});

    // Description tab.
    engine::Object& description = onglet(scene, root, "ParametreDescriptionParent");
    description.setActive(false);
    r.ParametreDescriptionParent = description;
    legende(scene, description, "ParametreDescriptionSexeText", 0, kColonne - 16, "Sexe");
    r.ParametreDescriptionSexeDropdown = ui::dropdown(
        scene, description, "ParametreDescriptionSexeDropdown", ligne(0, kColonne, 240));
    r.ParametreDescriptionAgeText = legende(scene, description, "ParametreDescriptionAgeText", 1);
    r.ParametreDescriptionAgeInput =
        ui::input(scene, description, "ParametreDescriptionAgeInput", ligne(1, kColonne, 360));
    r.ParametreDescriptionLieuResidenceText =
        legende(scene, description, "ParametreDescriptionLieuResidenceText", 2);
    r.ParametreDescriptionLieuResidenceInput = ui::input(
        scene, description, "ParametreDescriptionLieuResidenceInput", ligne(2, kColonne, 360));
    r.ParametreDescriptionFuseauHoraireText =
        legende(scene, description, "ParametreDescriptionFuseauHoraireText", 3);
    r.ParametreDescriptionFuseauHoraireDropdown = ui::dropdown(
        scene, description, "ParametreDescriptionFuseauHoraireDropdown", ligne(3, kColonne, 240));
    r.ParametreDescriptionLangueText =
        legende(scene, description, "ParametreDescriptionLangueText", 4);
    r.ParametreDescriptionLangueDropdown = ui::dropdown(
        scene, description, "ParametreDescriptionLangueDropdown", ligne(4, kColonne, 240));
    // Twice the usual control height, so it takes more than its row: from -268 down to -348.
    r.ParametreDescriptionDescriptionInput =
        ui::input(scene, description, "ParametreDescriptionDescriptionInput", ligne(5, 0, 600, 80));
    // The extra 92 is the 80 of the description input plus the usual gap of 12, which puts the
    // button at -360.
    r.ParametreDescriptionButtonEnregistrerText = boutonEnregistrer(
        scene, description, "BtnEnregistrerDescription", -8 - 5 * kLigne - 92,
        ui::call(r, &Parametrage::BtnEnregistrerDescription, std::string("description")));
    // The lists are left out: only the tab's three text inputs are tied to the save.
    shell::envoyerParEntree(
        r.ParametreDescriptionButtonEnregistrerText,
        {r.ParametreDescriptionAgeInput.get(), r.ParametreDescriptionLieuResidenceInput.get(),
         r.ParametreDescriptionDescriptionInput.get()});

    // Access tab.
    engine::Object& acces = onglet(scene, root, "ParametreAcesParent");
    acces.setActive(false);
    r.ParametreAcesParent = acces;
    r.ParametreAccesMotdepasseactuelText =
        legende(scene, acces, "ParametreAccesMotdepasseactuelText", 0);
    r.ParametreAccesMotdepasseactuelInput = ui::input(
        scene, acces, "ParametreAccesMotdepasseactuelInput", ligne(0, kColonne, 360), "", true);
    r.ParametreAccesNouveaumotdepasseText =
        legende(scene, acces, "ParametreAccesNouveaumotdepasseText", 1);
    r.ParametreAccesNouveaumotdepasseInput = ui::input(
        scene, acces, "ParametreAccesNouveaumotdepasseInput", ligne(1, kColonne, 360), "", true);
    r.ParametreAccesConfirmationdunouveaumotdepasseText =
        legende(scene, acces, "ParametreAccesConfirmationdunouveaumotdepasseText", 2);
    // All three inputs of this tab are password inputs. appliquer rewrites their captions but
    // leaves their contents alone.
    r.ParametreAccesConfirmationdunouveaumotdepasseInput =
        ui::input(scene, acces, "ParametreAccesConfirmationdunouveaumotdepasseInput",
                  ligne(2, kColonne, 360), "", true);
    // Three rows above it, so it starts at -8 - 156 = -164.
    r.ParametreAccesEnregistrerMotdepasseButtonText =
        boutonEnregistrer(scene, acces, "BtnAccees", -8 - 3 * kLigne,
                          ui::call(r, &Parametrage::BtnAccees, std::string("acces")));
    shell::envoyerParEntree(
        r.ParametreAccesEnregistrerMotdepasseButtonText,
        {r.ParametreAccesMotdepasseactuelInput.get(), r.ParametreAccesNouveaumotdepasseInput.get(),
         r.ParametreAccesConfirmationdunouveaumotdepasseInput.get()});

    // One message panel and one loading overlay serve the whole screen, whichever tab or request
    // is involved. They are children of the root rather than of a tab, so changing tabs does not
    // hide them.
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    r.MessageSuccessPanel = panneau.panel;
    r.MessageSuccessTexts = panneau.texte;
    r.Chargement = shell::creerChargement(scene, root);
    return {&root, &r};
}

}  // namespace guidance
