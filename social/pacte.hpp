#pragma once
// Diplomacy between alliances. The pact popup `Pacte` lets a founder or a
// diplomat propose a pact (`TypePacte`) to another alliance: a directory row
// creates it, hands it the name of the row's alliance and runs its opening
// request POST "/alliance/Pacte?id=" the row's pseudo "&diplomatie&nom_alliance="
// that name; its send POSTs the same path with the current pseudo, the same
// name and "&statut=" the chosen option (0 for the blank one). Every reply,
// the send's included, rebuilds the headers, the caption and the drop-down,
// which goes back on its blank option. Closing destroys the copy.
//
// The pact row `DiplomatiePacteTableView` shows one pact of the player's
// alliance, its text coloured by type, and offers to cancel it, or to accept
// a proposal that another alliance made: GET "/alliance?id=" row `pseudo`
// "&diplomatie&annuler_pacte=" or "&diplomatie&accepter_pacte=" row `idPacte`,
// answered by status messages on the list's panel. The servers' placeholder
// element (`nb` "0") shows the empty-list line.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "shell/popup_requete.hpp"

namespace social {

class Pacte : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    engine::Ref<engine::Text> PacteAllianceHeader;
    engine::Ref<engine::Text> PacteAllianceHeaderEmpire;
    engine::Ref<engine::Dropdown> PacteDropdown;
    engine::Ref<engine::Button> PacteEnvoyerButton;
    // The last reply; nothing reads it back.
    common::ReponseServeur Tableau;
    engine::Ref<engine::Text> Pactelogin;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> PacteEnvoyerButtonText;
    engine::Ref<engine::Object> PactePanel;
    engine::Ref<engine::Object> Chargement;
    // Whether the next request shows the overlay: false in a new copy, so
    // that the opening request shows none; set by the send.
    bool test = false;
    // The alliance the popup was opened for, handed over by the row that
    // opened it. With several popups open, each proposal names its own
    // alliance, so the server is never left to guess which one it concerns.
    std::string nomAlliance;

    engine::Routine PacteAlliance(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

    void BtnAjouterPacte();
    void BtnFermerPacte();
    void BtnFermerZimor();

  protected:
    engine::Routine premiereRequete(std::string url) override {
        return PacteAlliance(std::move(url));
    }
};

struct PactePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Pacte> popup;
};

// The popup's tree under `parent`, as "Pacte"; `pseudo` is the current-pseudo text.
PactePrefab buildPacte(engine::Scene& scene, engine::Object& parent,
                       engine::Ref<engine::Text> pseudo);

class DiplomatiePacteTableView : public shell::TableViewCell {
  public:
    engine::Ref<engine::Text> DiplomatieDetailPacte;
    engine::Ref<engine::Text> DiplomatieDetailPacteAlliance;
    engine::Ref<engine::Button> DiplomatieAnnulerPacteButton;
    engine::Ref<engine::Text> AucuneDiplomatiePacteText;
    engine::Ref<engine::Button> DiplomatieAccepterPacteButton;
    // The pending caption, scene text: a proposal awaiting the other side.
    engine::Ref<engine::Text> DiplomatiEncoursPacteButtonText;
    engine::Ref<engine::Object> DiplomatiePactePanel;
    engine::Ref<engine::Object> AucuneDiplomatiePactePanel;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override { remplir(); }

    void BtnAnnuler();
    void BtnAccepter();

  protected:
    void update() override { remplir(); }

  private:
    void remplir();
    void PacteAlliance(const char* action);
};

// The row template, named after its row type.
engine::Prefab ligneDiplomatiePactePrefab();

}  // namespace social
