#pragma once
// The panels a tap in the town opens, as far as the town view reaches them:
// the fields it sets and the first request it starts on them. Each panel's
// own screen fills in the rest.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"
#include "town/ressources_cauris.hpp"

namespace town {

class ExtendedFlycam;

// The build-choice menu of a free plot.
class ChoixBatiements : public engine::Component {
  public:
    std::string url, emplacements;
    glm::vec3 positions{0.0f};
    engine::Ref<ExtendedFlycam> ExtendedFlycams;
    void ListeCXhoixBatiments(std::string adresse, std::string plot) {
        url = std::move(adresse);
        emplacements = std::move(plot);
    }
};

// The building menu ring of a built plot.
class SettingsDetailBatimentMin : public engine::Component {
  public:
    std::string url, kind, emplacements;
    engine::Ref<ExtendedFlycam> ExtendedFlycams;
    engine::Ref<engine::Text> Assembleelogin;
    void Listebatiments(std::string adresse, std::string k, std::string plot) {
        url = std::move(adresse);
        kind = std::move(k);
        emplacements = std::move(plot);
    }
};

}  // namespace town
