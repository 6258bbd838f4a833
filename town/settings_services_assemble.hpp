#pragma once
// SettingsServicesAssemble: the laboratory's list of its nine research
// disciplines, one screen of the interface that the ring's research button
// shows. The first time it is shown it asks "/assemblee/listeserviceassemblee?id="
// with the pseudo for their titles, once per run; each discipline's button
// opens the service panel for its key.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

namespace town {

class SettingsServicesAssemble : public engine::Component {
  public:
    // One scene object: its close button hides it (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    bool test = false;  // the fetch shows `Chargement`
    engine::Ref<engine::Text> empirelogin;
    engine::Ref<engine::Object> parents;  // where service panels are created
    engine::Ref<engine::Object> Chargement;
    engine::Prefab SettingsService;
    // The titles by list position: ServiceTitreText1 .. ServiceTitreText9.
    std::array<engine::Ref<engine::Text>, 9> ServiceTitreText;

    // The service panel for a research key.
    void BteAssemblee(const std::string& cle);
    // The close button: hides the list; its titles stay.
    void Detruire();
    // Takes the list away.
    void DestroyScriptInstance();

  protected:
    void start() override;

  private:
    engine::Routine ListeServices();
};

struct SettingsServicesAssemblePrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<SettingsServicesAssemble> liste;
};
// The list under `parent`, hidden, filling it.
SettingsServicesAssemblePrefab buildSettingsServicesAssemble(engine::Scene& scene,
                                                             engine::Object& parent);

}  // namespace town
