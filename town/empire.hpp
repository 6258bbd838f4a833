#pragma once
// Empire: the town's level decoration. It fetches "/empire?id=" with the
// pseudo on its own (with its overlay at the start, then every 60 seconds
// without) and, for eight building kinds, turns on the first (level - 1)
// models of the kind's list while the level is within the kind's cap. A list
// shorter than its cap - 1 shows whole past its end. Models are only ever
// turned on, for one player: when the current pseudo becomes another
// player's (a later login), every model goes off and that player's levels
// are asked for at once; a reply asked for the player before is dropped.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

namespace town {

class Empire : public engine::Component {
  public:
    using Liste = std::vector<engine::Ref<engine::Object>>;
    engine::Ref<engine::Text> empirelogin;
    common::ReponseServeur Tableau;
    Liste maisonSofas, maisonOuvrier, entrepot, assemblee, caserne, marche, maisonRoyale, grenier;
    double temps = 0;
    bool test = false;
    engine::Ref<engine::Object> Chargement;

    struct Niveaux {
        std::string_view kind;
        Liste Empire::*liste;
        long long cap;
    };
    static const std::array<Niveaux, 8> kNiveaux;

  protected:
    void start() override;
    void update() override;

  private:
    engine::Routine Demander();
    std::string joueur_;  // the player its models show
};

}  // namespace town
