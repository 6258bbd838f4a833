#pragma once
// The alliance's members, as rows of the hub's lists, and the members panel.
//
// `MembreAllianceBehaviourScript`, the members page's row: the member's pseudo
// (a button to the member's card), empire, rank, contribution and portrait,
// the expel button the viewer's rank offers, and the detail button. Its
// requests, run on the row: the card POST "/membres?id=" row `pseudo` "&nom="
// row `pseudoUser`; the detail POST "/alliance/detailMembres?id=" row `pseudo`
// "&id_user=" row `IdUser` (the popup's own request, opened from the row);
// the expel GET "/alliance?id=" row `pseudo` "&virer=" row `IdUser`, whose
// answer is reported as every row action's: the address logged, its messages
// on the list's message panel.
//
// `MembreVueGlobaleAllianceBehaviourScript` (the overview's list) and
// `AlliancesMemresTableViews` (the members panel's list) show a pseudo and a
// rank. Every row refills its texts in every frame, each one a blank followed
// by the value.
//
// `AlliancesMembres`, the members panel: its routine `Alliances` fills the
// alliance's name, description and medals from a POST of the address given;
// no screen shows the panel or starts the routine.
#include <array>
#include <string>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace social {

class MembreAllianceBehaviourScript : public shell::TableViewCell {
  public:
    using Texte = engine::Ref<engine::Text>;

    Texte NomJoueurData, EmpireData, RangData, ContributionJoueurData, EmpireLabel, RangLabel,
        ContributionJoueurLabel, VirerJoueurButtonText, DetailJoueurButtonText;
    engine::Ref<engine::Button> VirerJoueurButton;
    engine::Ref<engine::Button> DetailJoueurButton;
    engine::Ref<engine::Image> m_avatar;
    std::array<std::string, 6> Avatars{"Avatar1", "Avatar2", "Avatar3",
                                       "Avatar4", "Avatar5", "Avatar6"};

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override { remplir(); }

    void voirProfil();
    void detail();
    void BtnVirer();

  protected:
    void update() override { remplir(); }

  private:
    void remplir();
};

// A pseudo and a rank from the two keys of its row type.
class LigneMembre : public shell::TableViewCell {
  public:
    engine::Ref<engine::Text> NomJoueur;
    engine::Ref<engine::Text> TitreJoueur;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override { remplir(); }

  protected:
    LigneMembre(const char* clePseudo, const char* cleRang)
        : clePseudo_(clePseudo), cleRang_(cleRang) {}
    void update() override { remplir(); }

  private:
    void remplir();
    const char* clePseudo_;
    const char* cleRang_;
};

class MembreVueGlobaleAllianceBehaviourScript : public LigneMembre {
  public:
    MembreVueGlobaleAllianceBehaviourScript() : LigneMembre("TdpseudoUser", "Tdrang") {}
};

class AlliancesMemresTableViews : public LigneMembre {
  public:
    AlliancesMemresTableViews() : LigneMembre("pseudoAlliance", "rangAlliance") {}
};

class AlliancesMembres : public engine::Component {
  public:
    using Objet = engine::Ref<engine::Object>;
    using Texte = engine::Ref<engine::Text>;

    Texte MembresJoueurHeader, MembresTitreJoueurHeader, MedaillesAllianceMembresText,
        NomAllianceMembresHeader, DescriptionVueGlobaleAllianceMembresText,
        DescriptionAllianceMembresHeader;
    // In common::kTypesMedaille's order.
    std::array<Texte, 9> medailles;
    Texte MessagePasMedailleText;
    Objet MedailleGagnees, MessagePasMedaillePanel;
    Texte Alliancelogin;
    Objet MessageSuccessPanel;
    Texte MessageSuccessText;
    Objet AllianceMembresParent;

    engine::Routine Alliances(std::string url);
    void appliquer(const common::ReponseServeur& reponse);
    void DestroyScriptInstance();
};

// The row templates, named after their row types.
engine::Prefab membreAlliancePrefab();
engine::Prefab membreVueGlobalePrefab();
engine::Prefab alliancesMemresPrefab();

// What the members panel and its list are wired to.
struct AlliancesMembresLiens {
    engine::Ref<engine::Text> Alliancelogin;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;
};

struct AlliancesMembresPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<AlliancesMembres> panneau;
};

// The members panel under `parent`, as "AllianceMembresParent", hidden, with
// its list of names and ranks ("alliance/membresAlliance").
AlliancesMembresPrefab buildAlliancesMembres(engine::Scene& scene, engine::Object& parent,
                                             const AlliancesMembresLiens& liens);

}  // namespace social
