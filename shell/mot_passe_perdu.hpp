#pragma once
// The lost-password panel: "/recup?id=" with the login and "&email=" with the
// e-mail address, once when it first starts (which fills its captions) and at
// each press of its button; the status messages of a reply show on its
// message panel.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace shell {

class MotPassePerdu : public engine::Component {
  public:
    engine::Ref<engine::InputField> MotdePassePerduLoginInput;
    engine::Ref<engine::InputField> MotdePassePerduInput;  // the e-mail address
    engine::Ref<engine::Text> MotdePassePerduText;
    engine::Ref<engine::Text> MotdePassePerduInputPlaceholder;
    engine::Ref<engine::Text> MotdePassePerduLoginPlaceholder;
    engine::Ref<engine::Text> MotdePassePerduButtonText;
    engine::Ref<engine::Button> MotdePassePerduButton;
    engine::Ref<engine::Object> Chargement;
    // The status messages of a reply, when it has any.
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    bool test = true;

    // The recovery button: asks for the typed login and address.
    void BtnMotDePassePerdu();

  protected:
    void start() override;
    void update() override;

  private:
    engine::Routine Recuperation();
};

// What buildMotPassePerdu wired: the panel "MotDePassePerdu" (hidden), which
// carries the component.
struct MotPassePerduWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<MotPassePerdu> motPassePerdu;
};
MotPassePerduWiring buildMotPassePerdu(engine::Scene& scene, engine::Object& parent);

}  // namespace shell
