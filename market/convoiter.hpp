#pragma once
// Convoiter: the convoy popup, which sends wood, earth, stone and food to one
// colony. Its opener starts `convoiter` (POST "/marche/convoiter?id=<the
// opener's player>&colonie=<colony>") on itself; the reply's `convoiter`
// fills the colony's name, the market capacity left, the four amounts' hints
// and a text. The send button posts "/marche/convoiter?id=<pseudo>&convois
// &colonie=..&id_colonie=..&bois=..&terre=..&pierre=..&nourriture=..", the
// colony taken from the last reply, and its reply refills the popup.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "shell/popup_requete.hpp"

namespace market {

class Convoiter : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    engine::Ref<engine::Text> convoiterlogin;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Text> EnvoyerRessourcessNomEmpireHeader;
    engine::Ref<engine::Text> EnvoyerRessourcessQuantiteRessource;
    engine::Ref<engine::InputField> EnvoyerRessourcessQuantitedeCaurisInput;
    engine::Ref<engine::InputField> EnvoyerRessourcessQuantitedeOrInput;
    engine::Ref<engine::InputField> EnvoyerRessourcessQuantitedeFerInput;
    engine::Ref<engine::InputField> EnvoyerRessourcessQuantitedeNourritureInput;
    engine::Ref<engine::Text> EnvoyerRessourcessQuantitedeCaurisInputPlaceholder;
    engine::Ref<engine::Text> EnvoyerRessourcessQuantitedeOrInputPlaceholder;
    engine::Ref<engine::Text> EnvoyerRessourcessQuantitedeFerInputPlaceholder;
    engine::Ref<engine::Text> EnvoyerRessourcessQuantitedeNourritureInputPlaceholder;
    engine::Ref<engine::Text> EnvoyerRessourcesstext;
    engine::Ref<engine::Button> EnvoyerRessourcessEnvoyerLeConvoiButton;
    engine::Ref<engine::Text> EnvoyerRessourcesButtonText;

    // The last reply applied; the send takes the colony from it.
    common::ReponseServeur obj;

    void appliquer(const common::ReponseServeur& reponse);

    // Sends the four typed amounts, unchecked; nothing before a first reply.
    void Btnconvoiter(const std::string& inutilise);
    // Every opening makes a new popup, so a closed one goes.
    void DestroyScriptInstance();
    void FermerZimor();

  protected:
    // The popup's request, shown with its overlay; the first one is started
    // by the opener (shell::ouvrirPopup), every send by the popup itself.
    engine::Routine convoiter(std::string url);
    engine::Routine premiereRequete(std::string url) override { return convoiter(std::move(url)); }

  private:
    bool recu_ = false;
};

struct ConvoiterPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Convoiter> popup;
};

// The popup's tree under `parent`, as "Convoiter", reading the pseudo from
// `convoiterlogin`.
ConvoiterPrefab buildConvoiter(engine::Scene& scene, engine::Object& parent,
                               engine::Ref<engine::Text> convoiterlogin = {});

}  // namespace market
