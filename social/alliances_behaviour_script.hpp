#pragma once
// AlliancesBehaviourScript: the alliance hub, a child of `AllianceParent`.
// Without an alliance it shows the alliance directory and the creation panel
// with its three requirement lines (embassy, diamonds, warriors); with one,
// the alliance's own view, its pages opened by rank, its emblem, medals and
// army.
//
// Requests: POST "/alliance?id=" the pseudo (the opening, with the overlay,
// and strictly more than every 18 seconds while the hub shows), the same with
// "&creer&nom=", "&quitter=", "&rename&nom=", "&messages&send&sujet=..&message=",
// "&rangs&pseudo=..&rang=" or "&avatar=" for an action. Every reply, an
// action's included, is the whole hub document and is applied whole. At each
// refresh the lists of the pages shown at that moment are copied anew; each
// copy downloads its rows once and lives 20 seconds.
//
// Sections of alliances_behaviour_script.cpp: the tables; lifecycle; page
// switches; actions; the reply; the prefab.
#include <array>
#include <string>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/requete_serveur.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace social {

class Tchat;

// The names of ranks that the rights compare with `NomRang`, exactly.
inline constexpr const char* kFondateur = "Fondateur";
inline constexpr const char* kAdministrateur = "Administrateur";
inline constexpr const char* kDiplomate = "Diplomate";
inline constexpr const char* kModerateur = "Moderateur";

// The names of the alliance's medal texts, in common::kTypesMedaille's order.
inline constexpr const char* kTextesMedaillesAlliance[] = {
    "NombreMediallesOrAttaquantsText",     "NombreMediallesOrDefenseursText",
    "NombreMediallesOrPilleursText",       "NombreMediallesArgentAttaquantsText",
    "NombreMediallesArgentDefenseursText", "NombreMediallesArgentPilleursText",
    "NombreMediallesBronzeAttaquantsText", "NombreMediallesBronzeDefenseursText",
    "NombreMediallesBronzePilleursText",
};


class AlliancesBehaviourScript : public engine::Component {
  public:
    // Seconds on the engine clock.
    static constexpr double kIntervalle = 18.0;
    static constexpr double kVieListe = 20.0;
    // The requirements for founding an alliance.
    static constexpr long long kNiveauAmbassade = 5;
    static constexpr long long kDiamants = 10;
    static constexpr long long kGuerriers = 50;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::DetruireSousRacine;
    // Its close button, and a way to another screen, hide its root
    // (SettingsAlliances) alone (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::CacherRacine;

    using Objet = engine::Ref<engine::Object>;
    using Texte = engine::Ref<engine::Text>;

    // Screen.
    Texte Alliancelogin;
    Objet Chargement;
    Objet MessageSuccessPanel;
    Texte MessageSuccessTexts;
    Objet FinirConctruction1;
    common::ReponseServeur Tableau;
    double temps = 0;
    bool test = false;

    // State switch.
    Objet ListesAlliances, SettingsAlliance, ButtonCreerAllianceButton, FermerListeAllianceButton;
    Texte NomAllianceHeader;

    // Creation.
    Objet CreationAlliancePanel, DetailleCreationAlliancePanel;
    engine::Ref<engine::InputField> CreeationAllianceNomInput;
    Texte CreeationAllianceNomText, CreeationAlliancePrixText, CreeationAllianceCreerText,
        CreeationAllianceNomPlaceholder, ButtonCreerAllianceButtonText;

    // Requirement lines.
    Texte DetailleCreerAllianceText, DetailleCreerAllianceAmbassadeText,
        DetailleCreerAllianceKelbraPatrevText, DetailleCreerAllianceDiamantText;
    engine::Ref<engine::Image> DetailleValideAmbassade, DetailleValideKelbraPatrev,
        DetailleValideDiamant;
    Objet DetailleAllerAmbassade, DetailleAllerKelbraPatrev, DetailleAcheterDiamant;
    Texte DetailleAllerAmbassadeText, DetailleAllerKelbraPatrevText, DetailleAcheterDiamantText;

    // Pages, in the page switch's order.
    Objet ParametreAlliance, VueGlobaleAlliance, MembresAlliance, MessageAlliance, RangsAlliance,
        QuitterAlliance, DiplomatieAlliance, NomAlliance, InvitationsAlliance,
        InvitationListeAlliancePanel, MessageAutorisationAlliance, ListeInvitationPanel,
        ArmeeAlliance, Listes;
    Texte MessageAutorisationText;
    Objet AppliquerRang, QuitterAllianceMessagePanel, InvitationAlliancePanel;
    Texte QuitterAllianceMessageText;

    // Inputs and drop-downs.
    engine::Ref<engine::InputField> NomAllianceInput, SujetMessageAllianceInput,
        MessageAllianceInput;
    engine::Ref<engine::Dropdown> AppliquerRangsAllianceNomDropdown, AppliquerRangsAllianceDropdown;

    // Counters.
    Objet InvitationListeButton, VosInvitationButton;
    Texte NombreInvitationsText, VosInvitationNbreText;

    // Emblem marks, Valide1 to Valide10.
    std::array<engine::Ref<engine::Image>, 10> Valide;

    // Captions of the own view, in the reply's order (kLibellesPropres).
    Texte QuitterAllianceHeader, DiplomatieAllianceHeader, PuissanceDataText, TerritoireDataText,
        NombreAllianceTitreText, QuitterAllianceButtonText, MembreAllianceTitreJoueurHeader,
        NomAllianceNomText, RegisterNomAllianceButtonText, EnvoyerMessageAllianceButtonText,
        MedaillesAllianceText, AppliquerRangsAllianceButtonText, RangNomTitreText,
        RangRangTitreText, VosInvitationAllianceHeader, VosInvitationButtonText,
        MembreAllianceNomAlliance;

    // Medal counts in common::kTypesMedaille's order.
    std::array<Texte, 9> medailles;
    // The army table: the title, then label and count of each kind
    // (kArmeeAlliance's order).
    Texte ArmeeAllianceText;
    std::array<Texte, 8> armeeLibelles, armeeNombres;

    // List templates and where their copies go.
    engine::Prefab InvitationIndividuel, AllianceInvitation, MembreAlliance, PacteAlliance;
    Objet InvitationIndividuelparents, AllianceInvitationparents, MembreAllianceparents,
        PacteAllianceparents;

    // Other screens' objects (its own root, SettingsAlliances, is its parent).
    Objet SettingsArmees, SettingsAchatDiamant;
    // The chat screen, which the chat button opens on its alliance tab.
    engine::Ref<Tchat> tchat;

    // Buttons.
    void BtnClosePanel(const std::string& titre);
    void BtnParmetre(const std::string& titre);
    void BtnListeInvitation();
    void BtnListeAlliance();
    void BtnFermerListeAlliance();
    void BtnAfficherInvitation();
    void BtnCloseInvitation();
    void BtnCreerAlliance();
    void BtnCloseCreation();
    void BtnAfficherRang(const std::string& titre);
    void BtnClosInvitation();
    void Aller(const std::string& lieu);
    void BtnAllianceTchat();
    void BtnCreer();
    void BtnQuitter(const std::string& titre);
    void BtnChangerNom();
    void BtnEnvoyer();
    void BtnAttribuer();
    void BtnChangerAvatar(int titre);
    void FermerAlliance();
    void DestroyScriptInstance();
    void fermerZimor();

    void appliquer(const common::ReponseServeur& reponse);
    engine::Routine ListeAlliance(std::string url);

  protected:
    void start() override;
    void update() override;

  private:
    // The hub's request, "/alliance?id=" and the pseudo, which each action
    // lengthens.
    common::RequeteServeur requete() const;
    std::string adresse() const;
    void envoyerAction(const common::RequeteServeur& action);
    void recreerListes();
    void appliquerPropre(const common::Valeur& a);
    bool rangParmi(std::initializer_list<const char*> noms) const;
    // The fifteen pages the own view's switch touches, in its order.
    std::array<Objet*, 15> pages();
};

// What the hub's lists hand their rows.
struct AllianceLiens {
    engine::Ref<engine::Text> Alliancelogin;
    engine::Ref<engine::Object> FinirConctruction1;
    engine::Prefab profil;
    engine::Prefab DetailMembre;
    // The directory's popups: the pact proposal and the alliance attack.
    engine::Prefab pacte, AttaquerAlliance;
    engine::Ref<engine::Object> parents;
    engine::Ref<engine::Object> SettingsArmees, SettingsAchatDiamant;
    engine::Ref<Tchat> tchat;
};

struct AlliancePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<AlliancesBehaviourScript> hub;
};

// The hub's tree under `parent` (AllianceParent), as "AlliancesBehaviourScript",
// active: it starts when its root is first shown.
AlliancePrefab buildAlliances(engine::Scene& scene, engine::Object& parent,
                              const AllianceLiens& liens);

}  // namespace social
