#pragma once
// FinirConctruction: the construction-gift popup, one shared object that the
// header bar shows when its home reply reports a finished construction. Sends
// "/batiments/constructioncadeau?id=" with the pseudo when it first shows and
// every 10 seconds while shown; shows the gift of wood, earth, stone and food
// with the building's name, and writes the reply's stocks into the header.
// Collect sends the same path with "&id_construction=" and the gift's id, and
// hides the popup. While it is shown, the screens that watch it close
// themselves (common/fermeture_cadeau.hpp).
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

namespace shell {
class Header;
}

namespace town {

class FinirConctruction : public engine::Component {
  public:
    // One object for the whole run: its close button and its collect hide it
    // (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // Seconds on the engine clock between two fetches while shown.
    static constexpr double kIntervalle = 10.0;

    engine::Ref<engine::Text> CadeauCaurisPanelText, CadeauOrPanelText, CadeauFerPanelText,
        CadeauNourriturePanelText;
    engine::Ref<engine::Text> CadeauPanelText;   // the finished building's name
    engine::Ref<engine::Text> CadeauButtonText;  // the collect button's caption
    engine::Ref<engine::Text> tutorielLogin;     // the shared current-pseudo text

    // The last gift reply; empty until the first one.
    common::ReponseServeur Tableau;
    // Engine seconds of the last fetch.
    double temps = 0;
    // The header bar, handed by its row's wiring step (Contexte::entete).
    engine::Ref<shell::Header> header;

    // The collect button: sends the gift's id and hides the popup. Nothing
    // until a reply of this showing has come: the reply kept from an earlier
    // showing is an earlier gift's.
    void collecter();
    // The close button: hides the popup; the gift stays on the server, and
    // the next home reply shows it again.
    void DestroyScriptInstance();

    // One fetch to the complete address `url`. Hiding the popup drops its
    // reply.
    engine::Routine tutoriel(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

    // True once a reply has come since the popup was last shown.
    bool cadeauRecu() const { return recu_; }

  protected:
    void start() override;
    void update() override;
    void onDisable() override;

  private:
    std::string adresse() const;
    bool recu_ = false;
};

struct FinirConctructionPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<FinirConctruction> popup;
};

// The popup's tree under `parent`, as "FinirConctruction", hidden until the
// header bar shows it; `pseudo` is the shared current-pseudo text.
FinirConctructionPrefab buildFinirConctruction(engine::Scene& scene, engine::Object& parent,
                                               engine::Ref<engine::Text> pseudo);

}  // namespace town
