#pragma once
// AchatRessources: on the market's purchase tab, it asks the purchase
// endpoint once, POST "/marche/achat?id=" the pseudo, when its object first
// shows, and fills the tab's tier texts (quantities, button labels,
// requirements) from the reply's tiers keyed "1", "2" and "3" under `marche`.
// It touches no lock, colour, button or message, and never polls; the
// market's own replies refill the same texts later.
#include <string>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"
#include "market/marche.hpp"

namespace market {

class AchatRessources : public engine::Component {
  public:
    engine::Ref<engine::Text> AchatLoginText;
    engine::Ref<engine::Object> Chargement;
    // The purchase tab's texts and buy buttons; the buttons are never touched.
    PaliersMarche paliers;
    bool test = false;

    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    engine::Routine AchatRessource(std::string url);
};

struct AchatRessourcesPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<AchatRessources> achat;
};

// An empty object "AchatRessources" under `parent` (the market's purchase
// tab) carrying the component; the main scene wires it to the tab's texts and
// the market's overlay.
AchatRessourcesPrefab buildAchatRessources(engine::Scene& scene, engine::Object& parent,
                                           engine::Ref<engine::Text> AchatLoginText = {});

}  // namespace market
