#include "social/tchat_alliance.hpp"

#include "common/champs.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"

namespace social {

void copierDiscussion(engine::Component& ecran, const engine::Prefab& modele,
                      const engine::Ref<engine::Object>& parent, double vie) {
    if (!modele || !parent) return;
    engine::Object* copie = ecran.scene().instantiate(modele, parent.get());
    if (!copie) return;
    copie->setActive(true);
    // The delayed destroy runs on the engine clock, the chat shown or not.
    ecran.scene().destroy(*copie, vie);
}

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
    copierDiscussion(*this, discussion, parentsDiscussion, vie);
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
