#pragma once
// TchatAlliance: the alliance chat, on the chat screen's alliance tab. When
// its object first shows it sends POST "/alliance/TchatAlliance?id=" with the
// pseudo and makes a copy of its list; strictly more than every 18 seconds
// while it shows, a new copy. Its send button makes a copy that lives 0.1
// seconds and sends POST "/alliance?id=" the pseudo "&send&message=" the
// input's text; the input keeps its text. Each copy downloads its lines once
// and lives 20 seconds.
//
// It reads none of its replies and logs none of its addresses. Every request
// it sends shows its overlay (its `test` is set only for the request being
// sent, and cleared in every frame); a success hides the overlay, a failure
// leaves it up. It does not give way to the construction gift: the chat
// screen that holds it does.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace social {

class TchatAlliance : public engine::Component {
  public:
    // Seconds on the engine clock.
    static constexpr double kIntervalle = 18.0;
    static constexpr double kVieListe = 20.0;
    static constexpr double kVieEnvoi = 0.1;

    engine::Ref<engine::Text> tchatlogin;
    engine::Ref<engine::InputField> TchatAllianceTexteInput;
    // The list template and where its copies go.
    engine::Prefab discussion;
    engine::Ref<engine::Object> parentsDiscussion;
    engine::Ref<engine::Object> Chargement;
    double temps = 0;
    bool test = false;

    void BtnEnvoyerTchatAlliance();
    engine::Routine Tchater(std::string url);

  protected:
    void start() override;
    void update() override;

  private:
    void copier(double vie);
};

}  // namespace social
