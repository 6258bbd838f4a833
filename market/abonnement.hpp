#pragma once
// The subscriptions screen: the three tiers (bronze, argent, or) with the perks
// the server describes, one page of a carousel each with its subscribe button,
// and the countdown of the running subscription. Sends "/abonnement?id=" with
// the pseudo at its opening and every 5 s while shown, and the same with
// "&abonner=" and the tier's word from a subscribe button; it never shows the
// loading overlay. Its buy-diamonds button is the hub's diamond-shop button;
// another button shows the weekly bonuses.
//
// The screen sits on a child of its root AbonnementParent: while the
// construction gift shows it destroys itself and hides the root, which builds
// a fresh one when next shown (shell/ecran_reconstruit.hpp). Closing hides
// the root.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
namespace shell {
class ScreenManager;
}

namespace market {

// `NiveauAbonnement`: one caption of a tier, its key in the tier's object of
// the reply and the text it fills.
struct TexteAbonnement {
    const char *niveau, *cle, *texte;
};
// The 29 captions, tier by tier (bronze 8, argent 10, or 11).
extern const std::array<TexteAbonnement, 29> kTextesAbonnement;

class Abonnement : public engine::Component {
  public:
    // Its close button hides the root alone: the hub finds the screen shown again with it
    // (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::CacherRacine;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::DetruireSousRacine;
    static constexpr double kIntervalle = 5.0;  // seconds between two polls

    engine::Ref<engine::Text> abonnementlogin;  // the shared current-pseudo text
    common::ReponseServeur Tableau;             // the last reply applied
    double temps = 0;                           // engine time of the last poll
    // Engine time at which `Tableau` arrived: where its countdown starts.
    double arrivee = 0;
    bool recu = false;  // a reply has been applied

    std::vector<engine::Ref<engine::Object>> elementHistoires;  // the pages
    int32_t nombreElementHistoire = 0;                          // the page shown
    engine::Ref<engine::Object> panelCompteRebours;
    engine::Ref<engine::Text> MessageTempsTexts, TitreTexts;
    // The tier captions, in the order of kTextesAbonnement.
    std::array<engine::Ref<engine::Text>, 29> textes;
    engine::Ref<engine::Text> AcheterDiamantButtonText;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;  // hidden by each reply, never shown
    engine::Ref<engine::Object> FinirConctruction1;
    // What the screen's other buttons open: the hub (its diamond shop) and
    // the weekly bonuses' root.
    engine::Ref<shell::ScreenManager> hub;
    engine::Ref<engine::Object> BonusHebdomadairesParent;

    void Suivant();
    void Precedent();
    // A subscribe button: "&abonner=" with the tier's word.
    void BtnAbonnement(std::string titre);
    // Hides the root the hub shows.
    void fermer();
    // The close rule's end: the screen goes, its root hides.
    void DestroyScriptInstance();
    // Shows the weekly bonuses above the rest.
    void BtnBonusHebdomadaires();
    // The buy-diamonds button: the hub's diamond shop.
    void BtnAchatDiamant();

    // One request to the complete address `url`, its reply applied.
    engine::Routine Login(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;

  private:
    std::string adresse() const;
    void compterRebours();
};

// What the screen takes from the rest of the interface.
struct LiensAbonnement {
    engine::Ref<engine::Text> login;
    engine::Ref<engine::Object> cadeau;
    engine::Ref<shell::ScreenManager> hub;
    engine::Ref<engine::Object> bonusHebdomadaires;
};

struct AbonnementPrefab {
    engine::Ref<engine::Object> racine;  // AbonnementParent
    engine::Ref<Abonnement> ecran;       // on the root's child "Abonnement"
};
// The root under `parent`, hidden, with its first screen and the template of
// the next ones.
AbonnementPrefab buildAbonnement(engine::Scene& scene, engine::Object& parent,
                                 const LiensAbonnement& liens);
// Hands the root's screen and its later copies new links (the weekly
// bonuses' root is built after it).
void relierAbonnement(engine::Object& racine, const LiensAbonnement& liens);

}  // namespace market
