#pragma once
// Registration: asks "/inscription" for its captions when it first starts and
// sends the form as "/inscription?pseudo=&email=&password=&confirm_pass=". An
// accepted registration stores the typed pseudo in the login file (when there
// is none) and opens empire creation for it.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace shell {

class CreerEmpire;

class Register : public engine::Component {
  public:
    // A registration accepted hides the panel (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::InputField> RegisterUsernameInput;
    engine::Ref<engine::InputField> RegisterMailInput;
    engine::Ref<engine::InputField> RegisterNewPasswordInput;
    engine::Ref<engine::InputField> RegisterConfirmPasswordInput;

    engine::Ref<engine::Text> RegisterTitle;
    engine::Ref<engine::Text> RegisterUsernameText;
    engine::Ref<engine::Text> RegisterEmailText;
    engine::Ref<engine::Text> RegisterNewPasswordText;
    engine::Ref<engine::Text> RegisterConfirmPasswordText;
    engine::Ref<engine::Text> RegisterUsernameInputPlaceholder;
    engine::Ref<engine::Text> RegisterMailInputPlaceholder;
    engine::Ref<engine::Text> RegisterRegisterButtonText;
    engine::Ref<engine::Text> RegisterSeConnecterButtonText;

    // Marks of the fields the server refused (messageDanger1 to 4).
    engine::Ref<engine::Object> img1;
    engine::Ref<engine::Object> img2;
    engine::Ref<engine::Object> img3;
    engine::Ref<engine::Object> img4;

    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;
    bool test = false;
    std::string dossier;  // the login file's path

    engine::Ref<CreerEmpire> SettingsCreerEmpirePanel;
    engine::Ref<engine::Object> empireParent;
    engine::Ref<engine::Object> ConquerantCarte;
    engine::Ref<engine::Object> loginParent;
    engine::Ref<engine::Object> canvanasParent;

    void Registers();

  protected:
    void start() override;
    void update() override;

  private:
    // `formulaire`: the request carried the form's fields; only its reply
    // moves the marks (the opening request's reply fills the captions).
    engine::Routine Inscription(engine::HttpRequest requete, bool formulaire);
};

// What buildRegister wired: the registration panel "RegisterPanel" (hidden),
// which carries the component, so an accepted registration hides it. The
// main scene sets SettingsCreerEmpirePanel and the four roots.
struct RegisterWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<Register> register_;
    engine::Ref<engine::Button> RegisterRegisterButton;
    engine::Ref<engine::Button> RegisterSeConnecterButton;
};
RegisterWiring buildRegister(engine::Scene& scene, engine::Object& parent);

}  // namespace shell
