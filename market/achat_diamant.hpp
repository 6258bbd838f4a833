#pragma once
// AchatDiamant: the diamond shop. Five packs with the count and the price of
// each as the server words them, from "/acheter?id=" with the current pseudo,
// sent when the shop first shows and every 5 s while it is shown, never with
// the overlay; and a payment button that opens the payment page in the
// device's browser. The page's address is the setting "paiement" (a resource
// beside "paramettre"; a path alone is a page of the server "paramettre"
// names), never a reply's: the shop tells the page nothing of
// the pack, the price or the player, and the game server nothing of the
// payment. A diamond turns 10 degrees a second. While the construction gift
// shows, the shop hides itself.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"

namespace market {

class AchatDiamant : public engine::Component {
  public:
    // Its close button hides the shop (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;
    static constexpr double kIntervalle = 5.0;
    static constexpr float kDegresParSeconde = 10.0f;
    // The resource that holds the payment page's address.
    static constexpr const char* kReglagePaiement = "paiement";
    // What the message panel says when the page could not be opened.
    static constexpr const char* kPageNonOuverte = "La page de paiement n'a pas pu s'ouvrir.";

    // The ten pack texts of the reply's "acheter", written in this order:
    // each pack's count, then its price ("achate80DiamantPrix" is the
    // server's own spelling).
    static constexpr std::array<shell::ChampTexte, 10> kPacks{{
        {"achater40Diamant", "Acheter40NombreDiamantAcheteText"},
        {"achater40DiamantPrix", "Acheter40PrixDiamantAcheteText"},
        {"achater80Diamant", "Acheter80NombreDiamantAcheteText"},
        {"achate80DiamantPrix", "Acheter80PrixDiamantAcheteText"},
        {"achater160Diamant", "Acheter160NombreDiamantAcheteText"},
        {"achater160DiamantPrix", "Acheter160PrixDiamantAcheteText"},
        {"achater320Diamant", "Acheter320NombreDiamantAcheteText"},
        {"achater320DiamantPrix", "Acheter320PrixDiamantAcheteText"},
        {"achater500Diamant", "Acheter500NombreDiamantAcheteText"},
        {"achater500DiamantPrix", "Acheter500PrixDiamantAcheteText"},
    }};

    engine::Ref<engine::Text> AcheterLogin;  // the shared current-pseudo text
    double temps = 0;                        // engine time of the last poll
    engine::Ref<engine::Text> AchetersurpaypalText;
    std::array<engine::Ref<engine::Text>, 10> packs;  // in kPacks order
    engine::Ref<engine::Object> ImageDi;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> FinirConctruction1;

    // The payment button, and the five pack buttons: opens the payment page
    // of the setting, with nothing added to it; a missing setting, one that
    // is no web address, or a browser that fails opens nothing, logs one line
    // and says so in the message panel.
    void Paypal();
    void DestroyScriptInstance();

    // One request to the complete address `url`, its reply applied.
    engine::Routine AchatPossible(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;

  private:
    std::string adresse() const;
    void pageNonOuverte(const std::string& ligne);
};

struct AchatDiamantPrefab {
    engine::Ref<engine::Object> root;  // "AchatDiamantParent", hidden
    engine::Ref<AchatDiamant> shop;
};

// The shop under `parent`, hidden until the hub shows it. The pseudo and the
// gift object are wired by the caller.
AchatDiamantPrefab buildAchatDiamant(engine::Scene& scene, engine::Object& parent);

}  // namespace market
