#pragma once
// A spinner: turns its picture about its own z axis, 20 degrees per second of
// frame time. RadialProgress downloads the game web site's start page and
// fills the progress image meanwhile; nothing in the game starts it.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"

namespace shell {

class CiclularProgress : public engine::Component {
  public:
    static constexpr float kDegresParSeconde = 20.0f;

    int timeToComplete = 3;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Object> ImageDi;
    // The game web site's start page (a setting).
    std::string siteWeb;

    // Logs the download's progress (0 to 1) each frame and fills `bar`; on
    // success hides the overlay. `time` is not read.
    engine::Routine RadialProgress(float time);

  protected:
    void update() override;

  private:
    struct Telechargement {
        bool fini = false;
        bool echec = false;
    };
    engine::Routine Telecharger(std::shared_ptr<Telechargement> etat);
};

struct CiclularProgressWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<CiclularProgress> progress;
};
// The object "CiclularProgress" with the spinning picture "ImageDi" and the
// progress image "bar".
CiclularProgressWiring buildCiclularProgress(engine::Scene& scene, engine::Object& parent);

}  // namespace shell
