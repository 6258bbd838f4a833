#pragma once
// MonArmees: the army screen, on "armeeParent", which the hub's army button
// shows. It sends "/myarmy?id=" with the pseudo when it first starts (with the
// loading overlay) and every 20 seconds while shown, and lists the twelve unit
// kinds (common/types_unite.hpp), one panel each, with the server's caption
// from `langue`, the panel closed to taps and its lock shown where the reply
// says `bloquer` 1, and the tutorial's arrow at the workers. A tap on a panel
// (`BteArmee` with the kind's key) opens the unit detail
// (warfare/setting_detail_armee.hpp) and runs its first request,
// "/army/detailarmy?id=" with the pseudo and "&nom=" with the key, as this
// screen's routine.
//
// Shown again, it does not send its start request again: the next request is
// the periodic one. It hides itself while the construction gift is shown.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "common/types_unite.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace warfare {

class MonArmees : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // Seconds on the engine clock between two periodic requests.
    static constexpr double kIntervalle = 20.0;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;
    // The tutorial stage of the army.
    static constexpr long long kStadeArmee = 6;

    engine::Ref<engine::Text> myarmylogin;
    engine::Ref<engine::Object> TutoArmeOuvrierFleche;
    engine::Prefab SettingdetailarmeeBehaviourScripts;  // the unit detail's template
    engine::Ref<engine::Object> parents;                // where the detail is created
    engine::Ref<engine::Object> FinirConctruction1;
    common::ReponseServeur Tableau;
    // Not set at the start: the first periodic request follows the start's.
    double temps = 0;
    bool test = false;
    engine::Ref<engine::Object> Chargement, MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;

    // One per kind, in the order of common::kTypesUnite: its caption, its
    // panel, and its lock image (empty for the four kinds without one).
    std::array<engine::Ref<engine::Text>, 12> legendes;
    std::array<engine::Ref<engine::Button>, 12> panneaux;
    std::array<engine::Ref<engine::Object>, 12> verrous;

    // The panels' button, given the kind's key.
    void BteArmee(const std::string& nomconquerant);
    // The close button: hides the screen.
    void DestroyScriptInstance();

    engine::Routine ListeArmees(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;

  private:
    std::string adresse() const;
};

struct MonArmeesPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<MonArmees> ecran;
};

// The screen's tree under `parent`, as "armeeParent", hidden until the hub
// shows it. The pseudo, the gift, the detail's template and its parent are
// wired by the caller.
MonArmeesPrefab buildMonArmees(engine::Scene& scene, engine::Object& parent);

}  // namespace warfare
