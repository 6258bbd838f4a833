#include "social/tchat_alliance.hpp"

#include "common/champs.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "shell/list_view/copie_liste.hpp"

namespace social {

void TchatAlliance::start() {
    test = true;
    startRoutine(Tchater(common::RequeteServeur(*this, "/alliance/TchatAlliance?id=")
                             .valeur(common::lire(tchatlogin))
                             .adresse()));
    temps = time();
    copier(kVieListe);
}

void TchatAlliance::update() {
    // Cleared in every frame: only the request a button or the opening sends
    // in the same step shows the overlay.
    test = false;
    if (common::echeance(time(), temps, test, kIntervalle)) copier(kVieListe);
}

void TchatAlliance::copier(double vie) {
    shell::copierListe(scene(), discussion, parentsDiscussion, vie);
}

void TchatAlliance::BtnEnvoyerTchatAlliance() {
    test = true;
    copier(kVieEnvoi);
    startRoutine(Tchater(common::RequeteServeur(*this, "/alliance?id=")
                             .valeur(common::lire(tchatlogin))
                             .litteral("&send&message=")
                             .valeur(common::lire(TchatAllianceTexteInput))
                             .adresse()));
}

engine::Routine TchatAlliance::Tchater(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // The reply is not read; a failure leaves the overlay up until a later
    // request of the alliance chat succeeds.
    if (!common::reussi(*this, resultat)) co_return;
    common::cacherChargement(Chargement);
}

}  // namespace social
