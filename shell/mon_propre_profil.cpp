/*
 * Keeps the card up to date by polling: start and update launch MonProfil with a newly built
 * address, and a successful reply goes through appliquer to the texts and the portrait. The texts
 * are held by position, kChamps[i] naming the reply's key for textes[i], so the builder stores
 * each text it creates at the place its name has in kChamps. The timer in update and the sending
 * call share the flag test.
 */
#include "shell/mon_propre_profil.hpp"

#include "common/champs.hpp"
#include "common/fermeture_cadeau.hpp"
#include "common/rafraichissement.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/index_avatar.hpp"
#include "shell/ligne_valeur.hpp"
#include "shell/medailles.hpp"
#include "shell/panneaux.hpp"

namespace shell {

namespace {

// Its own texts; the medal counts follow.
constexpr std::array<ChampTexte, 17> kPropres{{
    {"pseudo", "ProfilNomJoueurText"},
    // The own card has no empire line: this text shows the alliance.
    {"alliance", "ProfilNomEmpireText"},
    {"sexe", "ProfilSexeJoueurText"},
    {"age", "ProfilAgeJoueurText"},
    {"pays", "ProfilPaysJoueurText"},
    {"sexeTitre", "ProfilSexeJoueurTitre"},
    {"ageTitre", "ProfilAgeJoueurTitre"},
    {"paysTitre", "ProfilPaysJoueurTitre"},
    {"description", "ProfilDescriptionJoueurTitre"},
    {"dateInscription", "ProfilDateInscriptionTitre"},
    {"derniereConnexion", "ProfilDerniereConnexionTitre"},
    {"tempsDeconnexion", "ProfilTempsConnexionTitre"},
    {"dateInscriptionData", "ProfilDateInscriptionData"},
    {"derniereConnexionData", "ProfilDerniereConnexionData"},
    {"tempsDeconnexionData", "ProfilTempsConnexionData"},
    {"medaillesGagnees", "ProfilEmpireDetaillesText"},
    {"titreDescription", "MonPropreDescription"},
}};

}  // namespace

// The 17 own texts take places 0 to 16 and the medal counts 17 to 25. An added entry changes the
// size 26, here and in textes.
const std::array<ChampTexte, 26> MonPropreProfil::kChamps = joindre(kPropres, kChampsMedailles);

// Reads the pseudo's text at each call, so a changed login is followed from the next request on.
std::string MonPropreProfil::adresse() const {
    return common::RequeteServeur(*this, "/membres?id=").valeur(common::lire(profillogin)).adresse();
}

void MonPropreProfil::start() {
    test = true;
    startRoutine(MonProfil(adresse()));
}

void MonPropreProfil::update() {
    // The gift comes first: when the card gives way to it, this step ends before the timer and
    // sends nothing.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    if (common::echeance(time(), temps, test, 5.0)) startRoutine(MonProfil(adresse()));
}

// The address is taken by value because the routine outlives the call: a reference to the caller's
// temporary would dangle once the routine had been suspended.
engine::Routine MonPropreProfil::MonProfil(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request leaves here before appliquer, so this routine leaves the texts and portrait
    // of the last good reply in place.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void MonPropreProfil::appliquer(const common::ReponseServeur& reponse) {
    common::Valeur membre = reponse["membre"];
    remplirTextes(kChamps, textes, membre);
    appliquerAvatar(m_avatar, Avatars, membre["avatar"].entier());
    common::cacherChargement(Chargement);
}

void MonPropreProfil::modifierProfil() {
    common::ouvrir(ParametrePanel);
}

// The screen is hidden, not destroyed, so the component and its texts serve the next opening, when
// update's timer takes up the requests again.
void MonPropreProfil::DestroyScriptInstance() { common::fermer(*this); }

namespace {

// The place in kChamps of the text of that name.
size_t champ(std::string_view texte) {
    // "ProfilNomJoueurText" gives 0, and "NombreMediallesOrAttaquantText", the first medal count,
    // gives 17.
    return indexTexte(MonPropreProfil::kChamps, texte);
}

}  // namespace

MonPropreProfilPrefab buildMonPropreProfil(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "MonProfilParent", ui::fill());
    ui::panel(scene, root, "Fond", ui::fill());
    auto& p = root.addComponent<MonPropreProfil>();
    p.Avatars = portraitsJoueur();
    p.m_avatar =
        ui::image(scene, root, "m_avatar", ui::corner({0, 1}, 16, -16, 130, 130), "Avatar1");

    // The name serves twice, for the object and for its place in textes, so it has to be one that
    // kChamps lists.
    auto texte = [&](const char* nom, const ui::Placement& ou, int taille) {
        engine::Text& t = ui::text(scene, root, nom, ou, "", taille);
        t.alignment = engine::TextAnchor::MiddleLeft;
        p.textes[champ(nom)] = t;
    };
    // Each label beside its value, a row each, from the screen's top left.
    auto ligne = [&](const char* titre, const char* valeur, float x, int rang, float largeur) {
        // Rows 0, 1 and 2 start at -96, -128 and -160; with a height of 28 they leave 4 units
        // between them and end above the description at -212.
        const ui::Placement ou =
            ui::corner({0, 1}, x, -96 - 32.0f * static_cast<float>(rang), largeur, 28);
        LigneValeur l = ligneValeur(scene, root, titre, valeur, ou, StyleLigne{0.45f, 16});
        p.textes[champ(titre)] = l.titre;
        p.textes[champ(valeur)] = l.valeur;
    };

    // Who: the pseudo, and the alliance under it.
    texte("ProfilNomJoueurText", ui::corner({0, 1}, 166, -16, 560, 36), 24);
    texte("ProfilNomEmpireText", ui::corner({0, 1}, 166, -54, 560, 28), 17);
    // The player beside the portrait, the account's dates on the right.
    ligne("ProfilSexeJoueurTitre", "ProfilSexeJoueurText", 166, 0, 380);
    ligne("ProfilAgeJoueurTitre", "ProfilAgeJoueurText", 166, 1, 380);
    ligne("ProfilPaysJoueurTitre", "ProfilPaysJoueurText", 166, 2, 380);
    ligne("ProfilDateInscriptionTitre", "ProfilDateInscriptionData", 580, 0, 440);
    ligne("ProfilDerniereConnexionTitre", "ProfilDerniereConnexionData", 580, 1, 440);
    ligne("ProfilTempsConnexionTitre", "ProfilTempsConnexionData", 580, 2, 440);

    // The description: its label, then the player's own line under it.
    texte("ProfilDescriptionJoueurTitre", ui::corner({0, 1}, 16, -212, 860, 28), 18);
    texte("MonPropreDescription", ui::corner({0, 1}, 16, -244, 860, 28), 15);

    // The medals won: their heading, then the counts by category and metal.
    texte("ProfilEmpireDetaillesText", ui::corner({0, 1}, 16, -292, 860, 28), 18);
    const auto medailles = grilleMedailles(scene, root, ui::corner({0.5f, 1}, 0, -324, 820, 100));
    // The grid returns its texts in the order of kChampsMedailles, so the same index names each
    // one. Going through champ rather than adding 17 keeps this right if kPropres grows.
    for (size_t i = 0; i < medailles.size(); ++i)
        p.textes[champ(kChampsMedailles[i].texte)] = medailles[i];

    ui::button(scene, root, "modifierProfil", "Modifier", ui::corner({0.5f, 0}, 0, 8, 200, 44), ui::call(p, &MonPropreProfil::modifierProfil));
    boutonFermer(scene, root, "Fermer", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                 ui::call(p, &MonPropreProfil::DestroyScriptInstance));
    // Built last so that the overlay covers what stands before it, the "Modifier" button included.
    // creerChargement then lifts the close button back above it, which lets the player leave while
    // a request is running.
    p.Chargement = creerChargement(scene, root);
    return {&root, &p};
}

}  // namespace shell
