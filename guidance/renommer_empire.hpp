#pragma once
// RenommerEmpire: the empire-renaming panel, opened by the hub's rename button
// and by the global figures' name button (one object for both). Sends
// "/Empire/RenommerEmpire?id=" with the current pseudo the first time it is
// shown, for its captions, and the same path with "&rename&nom=" and the
// typed name when the player renames; the server checks the name and answers
// with its status messages.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace guidance {

class RenommerEmpire : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::Text> EmpireLoginText;  // the shared current-pseudo text
    engine::Ref<engine::Text> RenommerEmpireText;
    engine::Ref<engine::InputField> EmpirenameInput;
    engine::Ref<engine::Text> EmpirenameInputPlaceholder;
    engine::Ref<engine::Text> EmpirerenameButtonText;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> FinirConctruction1;
    // Whether the next request shows the overlay: set by the opening and the
    // rename button, cleared in every frame.
    bool test = false;
    // How it gives way to the gift (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;

    void BtnRenommer();
    void DestroyScriptInstance();

    engine::Routine Renommer(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;

  private:
    std::string pseudo() const;
};

struct RenommerEmpirePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<RenommerEmpire> panneau;
};

// The panel's tree under `parent`, as "RenommerEmpireParent", hidden until a
// door shows it. The pseudo and the gift object are wired by the caller.
RenommerEmpirePrefab buildRenommerEmpire(engine::Scene& scene, engine::Object& parent);

}  // namespace guidance
