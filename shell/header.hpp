#pragma once
// The header bar: polls "/connexion/Accueil?id=" with the pseudo every 10
// seconds for as long as it is shown, and shows from the home reply the
// stocks, diamonds, captions, badges and portrait, the unit unlocks and power
// markers, the advisor, hero and prediction prompts (answered through the same
// request with "&changerprofil=", "&creer=" or "&prediction="), opens the
// construction-gift popup, and sends "/conquerants/vorkhalAttaque?id=" with
// each applied reply that brings the rival king within reach. Its being and
// figure buttons open the description popup.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/reponse_serveur.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/header_unlocks.hpp"

namespace shell {

class ScreenManager;
class changerCamera;

class Header : public engine::Component {
  public:
    using Objet = engine::Ref<engine::Object>;
    using Texte = engine::Ref<engine::Text>;

    // ---- state ----
    // The last home reply applied.
    common::ReponseServeur Tableau;
    // Engine seconds of the last poll request.
    double temps = 0;
    // The advisor's battle and the hero last proposed, sent back with the answers.
    std::int32_t TypeBataille = 0;
    std::string TypeSofas;
    // The description key last chosen on the header.
    std::string noms;

    // ---- references the main scene wires ----
    Texte accueillogin;          // the shared current-pseudo text
    Objet Chargement;            // a loading overlay, only ever hidden here
    Objet FinirConctruction1;    // the shared construction-gift popup
    engine::Prefab Information;  // the description popup template
    engine::Prefab vorkhal;      // the rival-king screen template
    Objet parents;               // where popups are created
    engine::Ref<engine::Button> CaurisButtonAmeliorer;
    // The screens the four close buttons hide.
    Objet Colonisation;
    Objet MesColonies;
    Objet InfosColonisation;
    Objet Tchat;

    // ---- the bar's own objects (wired by buildHeader) ----
    Texte CaurisText, OrText, FerText, NourritureText;
    Texte NombreDeDiamantText, MandingNombreDeDiamantText, NombreEnConsommationText;
    Texte NombreMessageText;
    Objet NombreMessagessPanel;
    Texte NomEmpireText;
    Texte ArmeeButtonText, TerritoireButtonText, AllianceButtonText, ClassementButtonText,
        ConquerantButtonText, MessagerieButtonText, TchatButtonText, MandingButtonText,
        ParametreButtonText;
    Objet TutoButton, DiamantButton, InfoColonisationButton;
    engine::Ref<engine::Button> QuizButton;
    engine::Ref<engine::Image> m_avatar;
    std::string Avatar1, Avatar2, Avatar3, Avatar4, Avatar5, Avatar6;

    // Unit unlock objectives.
    Objet lok1, lok2, lok3, lok4, lok5, lok6;
    Texte CaserneText1, CaserneText2, CaserneText3, CaserneText4, CaserneText5, CaserneText6;
    Texte AssembleeText1, AssembleeText2, AssembleeText3, AssembleeText4, AssembleeText5,
        AssembleeText6;
    Texte MaisonSofaText3, MaisonSofaText4, MaisonSofaText5, MaisonSofaText6;
    engine::Ref<engine::Button> ObjectifButton1, ObjectifButton2, ObjectifButton3, ObjectifButton4;
    Texte ObjectifButtonText1;
    // Power markers.
    Objet lok01, lok02, lok03, lok04, lok05;
    // Advisor prompt.
    Objet MessageZimor;
    Texte MessageZimorText;
    Objet FermerZimor, FermerBataille;
    // Hero prompt and the six heroes' portraits (sprites).
    Objet MessageDeSofas;
    Texte MessageDeSofasText, NomDeSofasText;
    engine::Ref<engine::Image> MessageDeSofasImage;
    std::string RikkamBosulet, Olbarekd, VenhaldditQuorrinel, BremutoLisandu,
        YoltanVenhaldditHestralon, KelbrunPatrevoDulvesk;
    // Prediction warning and the four figures' pictures (sprites).
    Objet MessagePrediction;
    Texte MessagePredictionText, NomPredictionText;
    engine::Ref<engine::Image> MessagePredictionImage;
    std::string Djinetigi, Touraboumassa, Colomassa, Mori;
    // The rival-king button.
    Objet ButtonVorkhal;

    // ---- buttons ----
    void Btnescription(const std::string& titre);
    void fermerColonisation();
    void fermerMesColonies();
    void fermerInfoColonisation();
    void fermerTchat();
    // The bar's four close buttons, in the order of the four screens above
    // (Colonisation, MesColonies, InfosColonisation, Tchat): each shows only
    // while its screen is open, since it has nothing to close otherwise.
    std::array<Objet, 4> BoutonsFermer;
    // Prompt answers; none of them moves the poll.
    void fermerBataille();
    void fermerSofas();
    void fermerMessagePrediction();
    void voirProfil();

    // ---- requests ----
    // The home request to a whole address, asked for the player `pour`;
    // fails silently, and its reply is dropped once the current pseudo is
    // another player's.
    engine::Routine Accueil(std::string url, std::string pour);
    // The rival king's attack; the reply is not read.
    engine::Routine VorkhalAttaque(std::string url);

    // Applies one home reply, every step in order. The first reply applied
    // for a player (at the start, or after a later login as another player)
    // also shows what a running tutorial keeps otherwise, the diamonds and
    // the quiz button, and the colonisation info as the reply has it: kept
    // as they were, they would be another player's, or empty.
    void appliquerAccueil(const common::ReponseServeur& reponse);

    // What a reply's `Stock` writes into the four stock texts (`bois`,
    // `terre`, `pierre`, `nourriture`), each read as text: the server sends
    // texts, and a number, like a stock it lacks, shows empty. The home reply
    // writes all four; other screens, after a spend or a gain, write only the stocks
    // their reply carries (a reply without `Stock` leaves the texts as they
    // were until the next home reply).
    enum class Stocks { Tous, Presents };
    void ecrireStocks(const common::Valeur& stock, Stocks lesquels = Stocks::Presents);
    // The same with the keys a reply of another shape names them by (the
    // building panels' "boiss", "terres", "pierres", "nourritures").
    struct ClesStocks {
        const char *bois, *terre, *pierre, *nourriture;
    };
    void ecrireStocks(const common::Valeur& stock, const ClesStocks& cles, Stocks lesquels = Stocks::Presents);

  protected:
    void start() override;
    void update() override;

  private:
    std::string pseudo() const;
    // The player the last poll asked for: another one in the pseudo text (a
    // later login) polls at once.
    std::string demande_;
    // The player of the last reply applied; none before the first.
    std::optional<std::string> joueur_;
    common::RequeteServeur requeteAccueil() const;
    void envoyerAccueil(const common::RequeteServeur& requete);

    // Steps of the reply that decide on the client (shell/header_unlocks.cpp).
    void objectifsUnites(const common::Valeur& r);
    void marqueursPuissance(const common::Valeur& r);
    void conseiller(const common::Valeur& r);
    void heros(const common::Valeur& r);
    void prediction(const common::Valeur& r);
    void roiRival(const common::Valeur& r);
};

// The header bar's caption and menu buttons, which run hub operations.
struct BoutonsMenu {
    engine::Ref<engine::Button> armee, territoire, alliance, classement, conquerant, messagerie,
        tchat, manding, parametre;
};

struct HeaderPrefab {
    engine::Ref<engine::Object> objet;
    engine::Ref<Header> header;
    BoutonsMenu menu;
};

// Builds the bar under `parent` with every object of its own wired; the
// references listed first in Header are left to the main scene.
HeaderPrefab buildHeader(engine::Scene& scene, engine::Object& parent);

// Binds the bar's menu, tutorial, diamond, quiz and colonisation-info buttons
// to the hub, and the advisor's plain close button to the hub's advisor-panel
// close (the hub's `PanelZimor` is set to the bar's advisor panel). The map
// button also runs the camera switch, when there is one.
void lierBoutonsHeader(const HeaderPrefab& header, ScreenManager& hub, changerCamera* camera);

}  // namespace shell
