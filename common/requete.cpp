/*
 * Builds plain requests from a finished address, starts them with an optional overlay, and sorts
 * results into reply or failure. A routine awaits what envoyer returns and passes the result to
 * reussi or echouerEnSilence. Neither check touches the overlay, so the routine must call
 * cacherChargement itself.
 */
#include "common/requete.hpp"

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace common {

engine::HttpRequest requetePost(std::string adresse) {
    engine::HttpRequest requete;
    requete.method = engine::HttpMethod::Post;
    requete.url = std::move(adresse);
    return requete;
}

engine::HttpRequest requeteGet(std::string adresse) {
    engine::HttpRequest requete;
    requete.method = engine::HttpMethod::Get;
    requete.url = std::move(adresse);
    return requete;
}

engine::SendAwaiter envoyer(const engine::HttpRequest& requete, bool test,
                            const engine::Ref<engine::Object>& chargement) {
    // A false test leaves the overlay as it is, so one already showing stays up.
    if (test && chargement) chargement->setActive(true);
    return engine::send(requete);
}

std::string ligneEchec(std::string_view erreur) {
    std::string ligne = "Error downloading: ";
    ligne += erreur;
    return ligne;
}

bool reussi(const engine::Component& composant, const engine::HttpResult& resultat) {
    if (resultat.ok) return true;
    composant.log().warning(ligneEchec(resultat.error));
    return false;
}

bool echouerEnSilence(const engine::HttpResult& resultat) {
    return !resultat.ok;
}

void cacherChargement(const engine::Ref<engine::Object>& chargement) {
    if (chargement) chargement->setActive(false);
}

}  // namespace common
