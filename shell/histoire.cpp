/*
 * Fills the story panel and takes the player from it into the game. The chapters are requested at
 * the start and again at intervals while the panel is active; a reply only rewrites texts and
 * leaves the choice of page alone. Jouer has two ways in: a pseudo found in the login file opens
 * the game directly, otherwise a registration request goes out and its reply decides. Both
 * requests share the `test` flag and the loading overlay. buildHistoire creates the panel and
 * hands its main parts back to the caller.
 */
#include "shell/histoire.hpp"

#include "common/carrousel.hpp"
#include "common/champs.hpp"
#include "common/fichier_login.hpp"
#include "common/libelles_serveur.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/layout_element.hpp"
#include "shell/startup_widgets.hpp"

namespace shell {

namespace {

constexpr double kIntervalle = 20.0;  // seconds between two story refreshes

}  // namespace

// ---- lifecycle ----

void Histoire::start() {
    test = true;
    common::ouvrirCarrousel(elementHistoires, nombreElementHistoire);
    startRoutine(ListeHistoire());
}

void Histoire::update() {
    // The flag is set before each deadline check, whatever it held after the last frame. While the
    // panel is inactive the check is not even made, because && stops at its first test, so no
    // refresh is sent.
    test = true;
    if (object().activeInHierarchy() && common::echeance(time(), temps, test, kIntervalle))
        startRoutine(ListeHistoire());
}

// ---- button operations ----

void Histoire::Suivant() {
    common::pageSuivante(elementHistoires, nombreElementHistoire);
}

void Histoire::Precedent() {
    common::pagePrecedente(elementHistoires, nombreElementHistoire);
}

void Histoire::Jouer() {
    common::FichierLogin fichier(*this);
    dossier = fichier.chemin().string();
    if (std::optional<std::string> pseudo = fichier.lirePremiereLigne()) {
        // The pseudo goes in before ouvrirJeu, so that what becomes visible does not start with an
        // older one.
        if (canvaslogin) canvaslogin->text = *pseudo;
        ouvrirJeu();
        return;
    }
    common::RequeteServeur inscription(*this, "/Inscription/Incrire");
    log().debug(inscription.adresse());
    startRoutine(Joue(inscription.post()));
}

// PanelHistoire is the object this component sits on, so hiding it also stops the refreshes that
// update sends.
void Histoire::ouvrirJeu() {
    common::afficher(Canvas, true);
    common::afficher(Empire, true);
    common::afficher(Carte, false);
    common::afficher(PanelHistoire, false);
    common::afficher(PanelLogin, false);
}

// ---- request routines ----

engine::Routine Histoire::ListeHistoire() {
    engine::HttpRequest requete = common::RequeteServeur(*this, "/Empire/histoire").post();
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed refresh leaves the last chapters in place; a later deadline asks again.
    if (!common::reussi(*this, resultat)) co_return;
    common::ReponseServeur reponse(std::move(resultat.text));
    common::Valeur histoire = reponse["histoire"];
    common::ecrire(lamortdeulbeth, histoire, "lamortdeulbeth");
    common::ecrire(expeditionsdevorkhal, histoire, "expeditionsdevorkhal");
    common::ecrire(retourdeorvanel, histoire, "retourdeorvanel");
    common::ecrire(rassemblement, histoire, "rassemblement");
    common::ecrire(fondationdumali, histoire, "fondationdumali");
    common::ecrire(lamortdeulbethTitre, histoire, "lamortdeulbethTitre");
    common::ecrire(expeditionsdevorkhalTitre, histoire, "expeditionsdevorkhalTitre");
    common::ecrire(retourdeorvanelTitre, histoire, "retourdeorvanelTitre");
    common::ecrire(rassemblementTitre, histoire, "rassemblementTitre");
    common::ecrire(fondationdumaliTitre, histoire, "fondationdumaliTitre");
    common::cacherChargement(Chargement);
}

engine::Routine Histoire::Joue(engine::HttpRequest requete) {
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    log().debug(resultat.text);
    Tableau = common::ReponseServeur(std::move(resultat.text));
    common::Valeur login = Tableau["login"];
    // `empire` alone is not enough to enter: with empire 1 and possedecolonie 0 the pseudo is
    // written to its text, but the panel stays open and the login file is not touched.
    if (login["empire"].entier() == 1) {
        common::ecrire(canvaslogin, login, "pseudo");
        if (login["possedecolonie"].entier() == 1) {
            // Hiding the story panel ends this routine after this step.
            ouvrirJeu();
            // This has to stay in the same step as ouvrirJeu: after a co_await the routine would
            // not resume, and the login file that Jouer looks in first would not be written.
            common::FichierLogin(*this).ecrireSiAbsent(canvaslogin ? canvaslogin->text
                                                                   : std::string());
        }
    }
    common::cacherChargement(Chargement);
}

// ---- prefab ----

HistoireWiring buildHistoire(engine::Scene& scene, engine::Object& parent, bool visible) {
    namespace w = widgets;
    // The builder lambda below holds `out` by reference, so it must not run after this call ends;
    // instantiate has to fill `out` before it is returned.
    HistoireWiring out;
    engine::Prefab prefab{
        "HistoirePanel", [&out, visible](engine::Scene& s, engine::Object& p) -> engine::Object& {
            engine::Object& root = w::panel(s, p, "HistoirePanel", visible);
            auto& c = root.addComponent<Histoire>();
            c.PanelHistoire = root;
            engine::Object& pages = w::uiObject(s, root, "Pages");
            pages.addComponent<engine::LayoutElement>().setPreferredHeight(5 * w::kLigne);
            // The chapters are spread over the pages as the story tells them.
            engine::Object& page1 = w::panel(s, pages, "Page1");
            c.lamortdeulbethTitre = w::text(s, page1, "lamortdeulbethTitre");
            c.lamortdeulbeth = w::text(s, page1, "lamortdeulbeth");
            c.expeditionsdevorkhalTitre = w::text(s, page1, "expeditionsdevorkhalTitre");
            c.expeditionsdevorkhal = w::text(s, page1, "expeditionsdevorkhal");
            engine::Object& page2 = w::panel(s, pages, "Page2");
            c.retourdeorvanelTitre = w::text(s, page2, "retourdeorvanelTitre");
            c.retourdeorvanel = w::text(s, page2, "retourdeorvanel");
            c.rassemblementTitre = w::text(s, page2, "rassemblementTitre");
            c.rassemblement = w::text(s, page2, "rassemblement");
            engine::Object& page3 = w::panel(s, pages, "Page3");
            c.fondationdumaliTitre = w::text(s, page3, "fondationdumaliTitre");
            c.fondationdumali = w::text(s, page3, "fondationdumali");
            // The order here is the one Suivant and Precedent step through.
            c.elementHistoires = {page1, page2, page3};

            w::ButtonParts precedent =
                w::button(s, root, "Precedent", "<", w::call(c, &Histoire::Precedent));
            w::ButtonParts suivant =
                w::button(s, root, "Suivant", ">", w::call(c, &Histoire::Suivant));
            w::ButtonParts jouer =
                w::button(s, root, "Jouer", "Jouer", w::call(c, &Histoire::Jouer));
            c.Chargement = w::loadingOverlay(s, root);

            // The objects outside the panel that Jouer and ouvrirJeu use, such as Empire and
            // canvaslogin, are not set here; the caller can reach the component through
            // `histoire`.
            out.root = &root;
            out.histoire = &c;
            out.Suivant = suivant.button;
            out.Precedent = precedent.button;
            out.Jouer = jouer.button;
            return root;
        }};
    scene.instantiate(prefab, &parent);
    return out;
}

}  // namespace shell
