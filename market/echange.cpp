/*
 * Sends one request as the component starts and passes the reply's status messages to the message
 * panel. start() holds `test` up just while it launches the Echanges routine, so the choice of
 * overlay has to be made inside startRoutine().
 */
#include "market/echange.hpp"

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/ui/builder.hpp"

namespace market {

void Echange::start() {
    test = true;
    common::RequeteServeur r(*this, "/marche/echange?id=");
    r.valeur(common::lire(echangelogin));
    startRoutine(Echanges(r.adresse()));
    // The overlay was decided as the request went out; nothing is sent again.
    test = false;
}

engine::Routine Echange::Echanges(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed result ends the routine before the message panel is touched.
    if (!common::reussi(*this, resultat)) co_return;
    common::appliquerMessages(common::ReponseServeur(std::move(resultat.text)), MessageSuccessPanel,
                              MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

EchangePrefab buildEchange(engine::Scene& scene, engine::Object& parent,
                           engine::Ref<engine::Text> echangelogin) {
    // The overlay and message references stay empty here until the screen's wiring step copies the
    // market's own.
    engine::Object& root =
        engine::ui::element(scene, parent, "Echange", engine::ui::at(0, 0, 0, 0));
    auto& e = root.addComponent<Echange>();
    e.echangelogin = echangelogin;
    return {&root, &e};
}

}  // namespace market
