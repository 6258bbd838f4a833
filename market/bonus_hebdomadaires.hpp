#pragma once
// The weekly bonuses: seven timed bonuses (the production of wood, earth,
// stone and food, recruitment, spy-report reliability, attack), each with the
// server's description, activate or prolong, and a day-form countdown counted
// from the reply that brought it. Sends "/abonnement/bonushebdomadaire?id="
// with the pseudo at its opening (with the overlay) and every 5 s while shown,
// and the same with "&bonus=" and the bonus's word from its buttons.
//
// Its root BonusHebdomadairesParent carries it; the subscriptions screen
// shows it, and only its own close button hides it. It does not give way to
// the construction gift.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

namespace engine {
class Scene;
}

namespace market {

// `TypeBonusHebdomadaire`: one weekly bonus, its keys in the reply's "bonus"
// and the names of its elements (the older resource words: Cauris for wood,
// Or for earth, Fer for stone).
struct BonusHebdomadaire {
    const char *description, *cleDescription;
    const char *activerTexte, *cleActiver;
    const char *prolongerTexte, *cleProlonger;
    const char* drapeau;  // the prolong flag
    const char *compteTexte, *cleCompte;
    const char* panneau;
    const char *activer, *prolonger;  // the buttons
    const char* mot;                  // what its buttons send as `bonus`
};
// In the order the screen fills them; the countdown keys do not follow it
// (stone is "message4", food "message3").
extern const std::array<BonusHebdomadaire, 7> kBonusHebdomadaires;

class BonusHebdomadaires : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    static constexpr double kIntervalle = 5.0;  // seconds between two polls

    engine::Ref<engine::Text> abonnementlogin;  // the shared current-pseudo text
    common::ReponseServeur Tableau;             // the last reply applied
    double temps = 0;                           // engine time of the last poll
    bool test = true;                           // the next request shows the overlay
    // Engine time at which `Tableau` arrived: where its countdowns start.
    double arrivee = 0;
    bool recu = false;  // a reply has been applied
    engine::Ref<engine::Object> Chargement, MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Text> BonusHebdomadairesTextHeader;

    // One bonus's elements, in the order of kBonusHebdomadaires.
    struct Elements {
        engine::Ref<engine::Text> description, activerTexte, prolongerTexte, compte;
        engine::Ref<engine::Object> panneau, activer, prolonger;
    };
    std::array<Elements, 7> bonus;

    // The activate and prolong buttons: "&bonus=" with the bonus's word.
    void BtnBonusHebdomadaires(std::string titre);
    // The close button: hides the screen, destroys nothing.
    void DestroyScriptInstance();

    // One request to the complete address `url`, its reply applied.
    engine::Routine ListeBonusHebdomadaires(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;

  private:
    std::string adresse() const;
    void compterRebours();
};

struct BonusHebdomadairesPrefab {
    engine::Ref<engine::Object> racine;  // BonusHebdomadairesParent, the screen's own object
    engine::Ref<BonusHebdomadaires> ecran;
};
// The screen under `parent`, hidden.
BonusHebdomadairesPrefab buildBonusHebdomadaires(engine::Scene& scene, engine::Object& parent,
                                                 engine::Ref<engine::Text> login);

}  // namespace market
