#pragma once
// Echange: beside the market's exchange tab, it asks the exchange endpoint
// once, POST "/marche/echange?id=" the pseudo, when its object first shows,
// and shows only the reply's status messages. It never polls.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

namespace market {

class Echange : public engine::Component {
  public:
    engine::Ref<engine::Text> echangelogin;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    // Whether the request shows the overlay: only the opening's does.
    bool test = false;

  protected:
    void start() override;
    engine::Routine Echanges(std::string url);
};

struct EchangePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Echange> echange;
};

// An empty object "Echange" under `parent` (the market's exchange tab)
// carrying the component; the main scene wires it to the market's overlay and
// message panel.
EchangePrefab buildEchange(engine::Scene& scene, engine::Object& parent,
                           engine::Ref<engine::Text> echangelogin = {});

}  // namespace market
