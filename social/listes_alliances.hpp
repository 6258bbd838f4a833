#pragma once
// ListesAlliances: a row of the alliance directory, the list of alliances the
// hub shows. It shows one alliance (name, founder, members, power, territory,
// emblem) and what the viewing player may do with it: without an alliance,
// ask to join (or see that an answer is pending); as a member, attack it, and
// as its founder or diplomat, propose a pact, unless one is already there.
// The servers' placeholder element (integer `nbAlliance` 0, or none) shows
// the empty-list line. Texts are written at Display and in every frame, each
// as a blank then the value.
//
// Requests, run on the row: the join GET "/alliance?id=" row `pseudo`
// "&rechercher&nom_alliance=" row `nomAlliance`, answered by status messages
// only (a failure leaves the row's overlay up and shows nothing); the pact
// popup's opening POST "/alliance/Pacte?id=" `pseudo` "&diplomatie&nom_alliance="
// `nomAlliance` and the attack popup's POST "/alliance/attaque?id=" `pseudo`
// "&id_alliance=" `idAlliance`, each popup created under `parents` and shown
// without an overlay. A row parked or destroyed before a reply drops it; a
// popup then stays unfilled.
#include <array>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace social {

class ListesAlliances : public shell::TableViewCell {
  public:
    using Texte = engine::Ref<engine::Text>;

    Texte NomAllianceText, NomFondateurText, NombreMembreText, PuissanseText, TerritoireText,
        AttaquerButtonText, RejoindreButtonText, PacteButtonText, AucuneAllianceText;
    // The pending text, scene text: the player's request awaits an answer.
    Texte EncoursAllianceText;
    engine::Ref<engine::Button> Attaquer, Rejoindre, Pacte;
    engine::Ref<engine::Object> ListeAlliancePanel, AucuneAlliancePanel;
    engine::Ref<engine::Image> m_avatar;
    // The emblems, Avatar1 to Avatar10.
    std::array<std::string, 10> Avatars{"Avatar1", "Avatar2", "Avatar3", "Avatar4", "Avatar5",
                                        "Avatar6", "Avatar7", "Avatar8", "Avatar9", "Avatar10"};
    // Set by the join button, never cleared: the join's answer shows the overlay.
    bool test = false;
    engine::Ref<engine::Object> Chargement;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override { remplir(); }

    void BtnJoindre();
    void EnvoyerPacte();
    void BtnAttaquer();

  protected:
    void update() override { remplir(); }

  private:
    void remplir();
};

// The row template, named after its row type.
engine::Prefab ligneListesAlliancesPrefab();

}  // namespace social
