#pragma once
// Empire creation: a player with an account but no empire names it. Sends
// "/Empire/creerEmpire?id=" with the pseudo when the panel first wakes and at
// every opening (Creations), and "/Empire/creerEmpire?first_colony&nom=" with
// the typed name and "&id=" with the reply's pseudo from the create button.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace shell {

class CreerEmpire : public engine::Component {
  public:
    // The empire made, the panel hides (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::InputField> CreerEmpireInput;
    engine::Ref<engine::Text> CreerEmpireHeader;
    engine::Ref<engine::Text> CreerEmpireText;
    engine::Ref<engine::Text> CreerEmpireInputPlaceholder;
    engine::Ref<engine::Text> CreerEmpireButtonText;
    engine::Ref<engine::Text> creerEmpireLogin;
    // The current-pseudo text: its text is the id of the wake request, and
    // each creation reply writes the pseudo back into it.
    engine::Ref<engine::Text> TextManager;

    common::ReponseServeur Tableau;
    bool test = false;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;

    engine::Ref<engine::Object> canvanasParent;
    engine::Ref<engine::Object> empireParent;
    engine::Ref<engine::Object> loginParent;
    engine::Ref<engine::Object> ConquerantCarte;

    // Fills the panel from the given "/Empire/creerEmpire?id=" address.
    void Creations(const std::string& adresse);
    void BtnCreerEmpire();
    void CloseMessage();

  protected:
    void awake() override;

  private:
    engine::Routine Creation(engine::HttpRequest requete);
    engine::Routine Creer(engine::HttpRequest requete);
    void ouvrirJeu();
};

// What buildCreerEmpire wired. The root, "SettingsCreerEmpirePanel", is built
// hidden: the login reply, registration and social sign-up open it. The main
// scene sets TextManager (the current pseudo) and the four roots.
struct CreerEmpireWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<CreerEmpire> creerEmpire;
    engine::Ref<engine::Button> CreerEmpireButton;
};
CreerEmpireWiring buildCreerEmpire(engine::Scene& scene, engine::Object& parent);

// What a start-up panel hides as the empire creation opens.
struct SortieVersCreation {
    engine::Ref<engine::Object> empire, carte, interfaceJeu, message;
    engine::Ref<engine::Object> login;  // hidden last: that ends the caller's routines after this step
};
// The one way into the empire creation, after a login or a registration that
// found no empire: the creation panel shows and sends its request for
// `pseudo`, and the rest goes.
void ouvrirCreation(const engine::Component& depuis, const engine::Ref<CreerEmpire>& creation,
                    const std::string& pseudo, const SortieVersCreation& sortie);

}  // namespace shell
