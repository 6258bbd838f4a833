#pragma once
// Parametrage: the account settings, in three tabs (account, description,
// access), shown by the hub's settings button and by the own profile's edit
// button (one object for both). Sends "/profil?id=" and
// "/globals/delocalisation?id=" with the current pseudo when first shown and
// every 10 s while shown; the saves send "/profil?id=" with "&compte",
// "&description" or "&clefs" and the typed values. Logout forgets the stored
// login and goes back to the story and login panels, sending nothing.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/services/http_transport.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace guidance {

class Tutoriel;

class Parametrage : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::Text> ParametreLogin;  // the shared current-pseudo text

    // The screen and its tabs.
    engine::Ref<engine::Object> parametreParent;
    engine::Ref<engine::Object> ParametreCompteParent;
    engine::Ref<engine::Object> ParametreDescriptionParent;
    engine::Ref<engine::Object> ParametreAcesParent;

    // Account tab.
    engine::Ref<engine::Text> ParametreCompteMotDePasseText;
    engine::Ref<engine::Text> ParametreCompteAdresseMailText;
    engine::Ref<engine::Text> ParametreCompteEnregistrerButtonText;
    engine::Ref<engine::InputField> ParametreCompteMotDePasseInput;  // masked, never written
    engine::Ref<engine::InputField> ParametreCompteAdresseMailInput;
    engine::Ref<engine::Dropdown> VacancesParametreSupprimerMonCompteDropdown;
    engine::Ref<engine::Dropdown> VacancesParametreVacancesDropdown;

    // Description tab.
    engine::Ref<engine::Text> ParametreDescriptionAgeText;
    engine::Ref<engine::Text> ParametreDescriptionLieuResidenceText;
    engine::Ref<engine::Text> ParametreDescriptionFuseauHoraireText;
    engine::Ref<engine::Text> ParametreDescriptionLangueText;
    engine::Ref<engine::Text> ParametreDescriptionButtonEnregistrerText;
    engine::Ref<engine::InputField> ParametreDescriptionAgeInput;
    engine::Ref<engine::InputField> ParametreDescriptionLieuResidenceInput;
    engine::Ref<engine::InputField> ParametreDescriptionDescriptionInput;
    engine::Ref<engine::Dropdown> ParametreDescriptionSexeDropdown;
    engine::Ref<engine::Dropdown> ParametreDescriptionFuseauHoraireDropdown;
    engine::Ref<engine::Dropdown> ParametreDescriptionLangueDropdown;

    // Access tab: three masked inputs, never written.
    engine::Ref<engine::Text> ParametreAccesMotdepasseactuelText;
    engine::Ref<engine::Text> ParametreAccesNouveaumotdepasseText;
    engine::Ref<engine::Text> ParametreAccesConfirmationdunouveaumotdepasseText;
    engine::Ref<engine::Text> ParametreAccesEnregistrerMotdepasseButtonText;
    engine::Ref<engine::InputField> ParametreAccesMotdepasseactuelInput;
    engine::Ref<engine::InputField> ParametreAccesNouveaumotdepasseInput;
    engine::Ref<engine::InputField> ParametreAccesConfirmationdunouveaumotdepasseInput;

    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;
    double temps = 0;   // engine time of the last poll; the opening leaves it at 0
    bool test = false;  // whether the next request shows the overlay

    // For logout, wired by the main scene: the login file's path, and the
    // shell's panels it switches.
    std::string dossier;
    engine::Ref<engine::Object> canvasParent;
    engine::Ref<engine::Object> EmpireParent;
    engine::Ref<engine::Object> ConquerantCarte;
    engine::Ref<engine::Object> HistoirePanel;
    engine::Ref<engine::Object> loginParent;
    engine::Ref<engine::Object> loginss;
    engine::Ref<engine::Object> Monprofil;
    // The tutorial, reset at logout so that the next account starts afresh.
    engine::Ref<Tutoriel> tutoriel;

    // ---- buttons ----
    void BtnParametreCompte();
    void BtnParametreDescription();
    void BtnParametreAces();
    // The argument the save buttons carry plays no part.
    void BtnEnregistrerCompte(const std::string& argument);
    void BtnEnregistrerDescription(const std::string& argument);
    void BtnAccees(const std::string& argument);
    void Deconnexion();
    void DestroyScriptInstance();

    // ---- requests ----
    // Which "/profil" request a reply answers: the account save's reply puts
    // the deletion choice back on "non".
    enum class Envoi { Lecture, Compte, Description, Acces };
    engine::Routine Parametrer(engine::HttpRequest requete, Envoi envoi);
    engine::Routine Delocaliser(engine::HttpRequest requete);
    void appliquer(const common::ReponseServeur& reponse, Envoi envoi);

  protected:
    void start() override;
    void update() override;

  private:
    std::string pseudo() const;
    void demander();
    void onglets(bool compte, bool description, bool acces);
    // What the replies last wrote into the e-mail, age, place and description
    // inputs (common::remplirChampEnGardant).
    std::string dernierMail_, dernierAge_, dernierLieu_, derniereDescription_;
};

struct ParametragePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Parametrage> parametrage;
};

// The screen's tree under `parent`, as "ParametreParent", hidden until a door
// shows it, on its account tab. The pseudo and the logout panels are wired by
// the caller.
ParametragePrefab buildParametrage(engine::Scene& scene, engine::Object& parent);

}  // namespace guidance
