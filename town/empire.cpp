#include "town/empire.hpp"

#include <algorithm>

#include "common/champs.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"

namespace town {

const std::array<Empire::Niveaux, 8> Empire::kNiveaux{{
    {"chambre_soldates", &Empire::maisonSofas, 118},
    {"chambre_ouvrieres", &Empire::maisonOuvrier, 58},
    {"entrepot", &Empire::entrepot, 14},
    {"laboratoire", &Empire::assemblee, 13},
    {"caserne", &Empire::caserne, 34},
    {"marche", &Empire::marche, 121},
    {"chambre_sexuees", &Empire::maisonRoyale, 57},
    {"silo", &Empire::grenier, 31},
}};

void Empire::start() {
    test = true;
    joueur_ = common::lire(empirelogin);
    startRoutine(Demander());
}

void Empire::update() {
    if (common::lireEnPlace(empirelogin) != joueur_) {
        // Another player's town: none of the models shown stands there.
        for (const Niveaux& n : kNiveaux)
            for (const engine::Ref<engine::Object>& modele : this->*n.liste)
                if (modele) modele->setActive(false);
        joueur_ = common::lire(empirelogin);
        test = true;
        startRoutine(Demander());
        return;
    }
    // Periodic requests show no overlay; `temps` starts at 0, so the first
    // follows once the engine clock passes 60 seconds.
    test = false;
    if (common::echeance(time(), temps, test, 60.0)) startRoutine(Demander());
}

engine::Routine Empire::Demander() {
    const std::string pour = joueur_;
    engine::HttpRequest requete = common::RequeteServeur(*this, "/empire?id=")
                                      .valeur(pour)
                                      .post();
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    // Asked for the player before: its levels are no longer this town's.
    if (pour != joueur_) co_return;
    // The old reply goes before the new one is parsed: nothing reads it
    // meanwhile, and the town's snapshot may be as large.
    Tableau = common::ReponseServeur();
    Tableau = common::ReponseServeur(std::move(resultat.text));
    for (const Niveaux& n : kNiveaux) {
        const long long niveau = Tableau[n.kind]["niveau"].entier();
        if (niveau > n.cap) continue;
        Liste& liste = this->*n.liste;
        const long long montres =
            std::min<long long>(niveau - 1, static_cast<long long>(liste.size()));
        for (long long i = 0; i < montres; ++i)
            if (liste[static_cast<size_t>(i)]) liste[static_cast<size_t>(i)]->setActive(true);
    }
    common::cacherChargement(Chargement);
}

}  // namespace town
