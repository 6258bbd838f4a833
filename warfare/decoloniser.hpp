#pragma once
// Decolonisation: freeing a colony from the empire that holds it.
//
// DecoloniserBehaviour: the popup that the profile and the enemy rows open
// with "/ennemies?id=<target>&colonie=<colony>"; it shows each band's name,
// how many the player can send and its lock, and sends the liberation
// "/colonisations/decoloniser?id=<pseudo>&colonie=..&percent=<threshold>"
// with the eight sliders' values. Its reply refills the popup.
//
// Decoloniser: the list row of a liberation under way.
// DecolonisationMessageBehaviourScript: the notice that cancels one
// ("/army/decoloniser?id=<pseudo>&cancel_attd=<id>").
//
// The message text is red for a danger message and its own colour for the
// others.
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "shell/popup_requete.hpp"

namespace warfare {

// One band of the panel, in the order of the request.
struct BandeDecolonisation {
    const char* cle;        // its member in the reply and its key in the request
    const char* verrou;     // its lock member; null for the tank, never locked
    const char* nom;        // the stem of its name, slider and placeholder fields
    const char* bouton;     // its band button
    const char* marque;     // its lock mark
    const char* panneau;    // its panel; its input is the same stem + "Input"
};
inline constexpr std::array<BandeDecolonisation, 8> kBandesDecolonisation{{
    {"soldate", "soldate1", "decoSofasdeKelbrunPatrevoDulvesk", "SofasdeKelbruPatrevoDulveskPanel", "KelbrunLock", "Kelbrun"},
    {"fugasse", "fugasse1", "decoSofasdeRikkamBosulet", "SofasdeRikkamBosuletPanel", "RikkamLock", "Rikkam"},
    {"feu", "feu1", "decoSofasdeOlbarekditMansaMuzendi", "SofasdeOlbarekditMansaMuzendiPanel", "OlbarekLock", "Olbarek"},
    {"concierge", "concierge1", "decoSofasdeVenhaldditQuorrinel", "SofasdeVenhaldditQuorrinelPanel", "VenhaldLock", "Venhald"},
    {"barbare", "barbare1", "decoSofasdeBremutoLisandu", "SofasdeBremutoLisanduPanel", "BremutoLock", "Bremuto"},
    {"tueuse", "tueuse1", "decoSofasdeYoltanVenhaldditHestralon", "SofasdeYoltanVenhaldditHestralonPanel", "YoltanLock", "Yoltan"},
    {"tank", nullptr, "decoSofasdeTelvioOrvanel", nullptr, nullptr, nullptr},
    {"artilleuse", "artilleuse1", "decoSorciere", "SorcièrePanel", "SorciereLock", "Sorciere"},
}};

// The widgets of one band; the tank has no button, mark, panel or input.
struct WidgetsBande {
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Slider> Input;
    engine::Ref<engine::Text> InputPlaceholder;
    engine::Ref<engine::Button> Bouton;
    engine::Ref<engine::Button> Lock;
    engine::Ref<engine::Object> Panel;
    engine::Ref<engine::Object> PanelInput;
};

class DecoloniserBehaviour : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button hides its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    std::array<WidgetsBande, 8> bandes;  // in the order of kBandesDecolonisation
    engine::Ref<engine::Dropdown> percent;
    engine::Ref<engine::Text> ColonieLogin;
    engine::Ref<engine::Text> decoRappelTitreText;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;
    common::ReponseServeur obj;

    engine::Routine Decoloniser(std::string url);
    void appliquer(const common::ReponseServeur& reponse);
    // Sends the liberation; nothing before a reply.
    void BtnDecoloniser(const std::string& inutilise);
    void DestroyScriptInstance();
    void FermerZimor();

  protected:
    engine::Routine premiereRequete(std::string url) override { return Decoloniser(std::move(url)); }

  private:
    bool recu_ = false;
    std::optional<glm::vec4> couleurMessages_;
};

struct DecoloniserPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<DecoloniserBehaviour> popup;
};
// The popup's tree under `parent`, as "DecoloniserBehaviour".
DecoloniserPrefab buildDecoloniser(engine::Scene& scene, engine::Object& parent, engine::Ref<engine::Text> login = {});

class Decoloniser : public shell::TableViewCell {
  public:
    engine::Ref<engine::Object> DecolonisationEncoursPanel, AucuneDecolonisationEncoursPanel;
    engine::Ref<engine::Text> DecolonisationEnCoursText, DecolonisationDebutAttaqueLibeletText,
        DecolonisationDebutAttaqueData, DecolonisationDateRapportLibeletText, DecolonisationDateRapportData,
        AucuneDecolonisationEncoursText;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override;

  protected:
    void update() override { Display(); }
};
engine::Prefab ligneDecoloniserPrefab();

class DecolonisationMessageBehaviourScript : public engine::Component {
  public:
    // Its close button hides the notice (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::Text> DecolonisationEnCoursText, DecolonisationPossesseurEmpireText,
        DecolonisationDebutAttaqueLibeletText, DecolonisationDebutAttaqueData, DecolonisationDateRapportLibeletText,
        DecolonisationDateRapportData, DecoloniserAnnulerAttaqueButtonText;
    engine::Ref<engine::Button> DecoloniserAnnulerAttaqueButton;
    // Held as the template holds it: nothing sets it.
    std::string idDecoloniser;
    engine::Ref<engine::Text> DecoloniserMessageLogin;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;
    bool test = false;

    void annulerDecoloniser();
    void DestroyScriptInstance();

  private:
    engine::Routine annuler(std::string url);
    std::optional<glm::vec4> couleurMessages_;
};

struct DecolonisationMessagePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<DecolonisationMessageBehaviourScript> notice;
};
// The notice under `parent`, as "DecolonisationMessage", hidden.
DecolonisationMessagePrefab buildDecolonisationMessage(engine::Scene& scene, engine::Object& parent,
                                                       engine::Ref<engine::Text> login = {});

}  // namespace warfare
