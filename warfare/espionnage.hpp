#pragma once
// Espionnage: the popup that spies on a rival's colony, by sending spies or
// through one of the four secret-service figures (common/types_espionnage).
// Its opener hands it "/espionner?id=<target>&colonie=<colony>" and runs the
// first fetch; every action fetches "/espionner" again with a new address and
// the reply refills the whole screen. A figure the reply marks locked (its
// flag 1) shows its secret-service text, green from the figure's spy level,
// red with the level's text below it, and no spy button.
//
// Espionnages: the list row of one espionage under way.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "shell/popup_requete.hpp"

namespace warfare {

// The widgets of one figure, in the order of common::kTypesEspionnage.
struct FigureEspionnage {
    engine::Ref<engine::Text> Header;
    engine::Ref<engine::Text> ParticulariteLabel;
    engine::Ref<engine::Text> ServiceSecretLabel;
    engine::Ref<engine::Button> EspionnerButton;
    engine::Ref<engine::Text> EspionnerButtonText;
};

class Espionnage : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button hides its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::Text> EspionnageText, EspionnageEmpireText, EspionnagePointText;
    engine::Ref<engine::InputField> EspionnageInput;
    engine::Ref<engine::Text> EspionnageInputPlaceholder;
    engine::Ref<engine::Text> LancerEspionnageButtonText;
    // Djinetigi, Touraboumassa, Colomassa, Mori.
    std::array<FigureEspionnage, 4> figures;
    engine::Ref<engine::Text> espionnerlogin;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;
    common::ReponseServeur obj;

    // The fetch to a complete address: the overlay, the address logged, a
    // POST; the reply refills the screen. A failure leaves the overlay up.
    engine::Routine Espionner(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

    // Sends the typed count, unchecked; nothing before a reply.
    void BtnEspionner(const std::string& inutilise);
    // A figure's spy button, with the text its button carries.
    void BtnFigure(const std::string& titre);
    void BtnDjine_tigi(const std::string& titre) { BtnFigure(titre); }
    void BtnTourabou_massa(const std::string& titre) { BtnFigure(titre); }
    void BtnColo_massa(const std::string& titre) { BtnFigure(titre); }
    void BtnMori(const std::string& titre) { BtnFigure(titre); }
    void DestroyScriptInstance();
    void FermerZimor();

  protected:
    engine::Routine premiereRequete(std::string url) override { return Espionner(std::move(url)); }

  private:
    bool recu_ = false;
};

struct EspionnagePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Espionnage> popup;
};

// The popup's tree under `parent`, as "Espionnage", reading the pseudo from
// `espionnerlogin`.
EspionnagePrefab buildEspionnage(engine::Scene& scene, engine::Object& parent,
                                 engine::Ref<engine::Text> espionnerlogin = {});

// The row: the servers' placeholder (`nb` exactly "0") shows " " + `aucune`;
// any other element " " + `VousAvez`, `contre` and `VousObtiendrez`. It fills
// itself when bound and again in every frame.
class Espionnages : public shell::TableViewCell {
  public:
    engine::Ref<engine::Object> EspionnagesEncoursPanel, AucuneEspionnagesEncoursPanel;
    engine::Ref<engine::Text> EspionnagesVousAvezText, EspionnagesContreText,
        EspionnagesVousObtiendrezText, AucuneEspionnagesEncoursText;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override;

  protected:
    void update() override { Display(); }
};

engine::Prefab ligneEspionnagesPrefab();

}  // namespace warfare
