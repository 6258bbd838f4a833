#pragma once
// Manding: the daily prize draw. How the draw works, the free participations,
// the participants and the prize as the server words them, a ticket to buy
// (a paying day) or to take (a free day), a countdown, and, from the first
// reply applied in the run, the last winner with portrait, pseudo and prize.
// Sends "/manding?id=" with the current pseudo when it first shows (with the
// overlay) and every 60 s while shown (without), and the same path with
// "&play=" and the ticket button's word (with the overlay). A picture turns
// 10 degrees a second. While the construction gift shows, the screen hides
// itself.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"
#include "shell/index_avatar.hpp"

namespace market {

class Manding : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;
    static constexpr double kIntervalle = 60.0;
    static constexpr float kDegresParSeconde = 10.0f;

    // The texts of the reply's "mande", written in this order; "Actuellement"
    // goes into two of them.
    static constexpr std::array<shell::ChampTexte, 9> kTextes{{
        {"commentSaMarche", "MandingDescriptionText"},
        {"nombreDeParticipationGratuitDeCeLundi", "MessageMandingText"},
        {"Actuellement", "MessageMandingParticipantsText"},
        {"Actuellement", "ActuellementPanelText"},
        {"LeLotSera", "MessageMandingLotText"},
        {"AcheterLeTicketDuJour", "AchatTicketMandingButtonText"},
        {"PrenezLe", "PrenerTicketMandingButtonText"},
        {"Participants", "MandingParticipantsButtonText"},
        {"nombreDeParticipant", "MandingNombreParticipantsText"},
    }};
    // The winner panel's texts, from the reply's "gagant".
    static constexpr std::array<shell::ChampTexte, 5> kGagnant{{
        {"AGagne", "MandingGagnantsTitreText"},
        {"pseudogagnant", "MandingGagnantsNomText"},
        {"remporte", "MandingGagnantsremporteNomText"},
        {"rubis", "MandingGagnantsDiamantsText"},
        {"tentez", "MandingGagnantsTentezText"},
    }};

    engine::Ref<engine::Text> mandinglogin;  // the shared current-pseudo text
    common::ReponseServeur Tableau;          // the last reply applied
    bool recu = false;                       // a reply has been applied
    double arrivee = 0;  // engine time at which `Tableau` came: its countdown's start
    double temps = 0;    // engine time of the last poll
    bool test = false;   // the next request shows the overlay
    // The winner panel is the first applied reply's alone: true once a reply
    // has been applied, for the object's whole life.
    bool bolean = false;

    std::array<engine::Ref<engine::Text>, 9> textes;   // in kTextes order
    std::array<engine::Ref<engine::Text>, 5> gagnant;  // in kGagnant order
    engine::Ref<engine::Object> AchatTicketMandingButton, PrenerTicketMandingButton;
    engine::Ref<engine::Object> ActuellementPanel, LotPanel, ParticipantsPanel;
    engine::Ref<engine::Object> MandingGagnantsInfoPanel;
    engine::Ref<engine::Image> m_avatar;
    std::array<std::string, 6> avatars = shell::portraitsJoueur();  // Avatar1 to Avatar6
    // The screen's countdown (not the pseudo, which is `mandinglogin`).
    engine::Ref<engine::Text> Alliancelogin;
    engine::Ref<engine::Object> ImageDi;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> FinirConctruction1;

    // The buy-ticket and take-ticket buttons, each with its own word.
    void BtnManding(std::string titre);
    // Hides the screen (its close button, and the gift's rule).
    void Fermer();
    // Hides the winner panel.
    void DestroyScriptInstance();

    // One request to the complete address `url`, its reply applied.
    engine::Routine JeuManding(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;

  private:
    std::string adresse() const;
    void compterRebours();
};

struct MandingPrefab {
    engine::Ref<engine::Object> root;  // "MandingParent", hidden
    engine::Ref<Manding> manding;
};

// The screen under `parent`, hidden until the hub shows it. The pseudo and
// the gift object are wired by the caller. The ticket buttons send "acheter"
// and "gratuit".
MandingPrefab buildManding(engine::Scene& scene, engine::Object& parent);

}  // namespace market
