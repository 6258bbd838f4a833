#include "market/achat_ressources.hpp"

#include "common/champs.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/ui/builder.hpp"

namespace market {

void AchatRessources::start() {
    test = true;
    common::RequeteServeur r(*this, "/marche/achat?id=");
    r.valeur(common::lire(AchatLoginText));
    startRoutine(AchatRessource(r.adresse()));
    // The overlay was decided as the request went out; nothing is sent again.
    test = false;
}

engine::Routine AchatRessources::AchatRessource(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void AchatRessources::appliquer(const common::ReponseServeur& reponse) {
    // By the tiers' keys, as the market reads them: the tiers' place among
    // the members is the server's business.
    ecrireTextesPaliers(reponse["marche"], paliers);
    common::cacherChargement(Chargement);
}

AchatRessourcesPrefab buildAchatRessources(engine::Scene& scene, engine::Object& parent,
                                           engine::Ref<engine::Text> AchatLoginText) {
    engine::Object& root =
        engine::ui::element(scene, parent, "AchatRessources", engine::ui::at(0, 0, 0, 0));
    auto& a = root.addComponent<AchatRessources>();
    a.AchatLoginText = AchatLoginText;
    return {&root, &a};
}

}  // namespace market
