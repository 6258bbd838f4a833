#pragma once
// The enemy list: the row `ExampleTableViewCell`, one rival empire with its
// alliance, name, emperor, state and distance, its portrait, and the actions
// its flags allow; and the map's side panel `ConauerantcartePanel` that holds
// the list (GET "/" kCheminEnnemis "?id=" pseudo).
//
// Row actions, each opening its popup under the list's `parents` and running
// the popup's first request on the row: attack POST "/ennemies?id=" `id`
// "&colonie=" `id_colonie` (the troop choice), spy "/espionner?id=" ...,
// decolonise "/ennemies?id=" ... (the decolonisation panel), convoy
// "/marche/convoiter?id=" ..., profile "/membres?id=" `pseudo1`.
#include <array>
#include <string>

#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "shell/list_view/table_view_prefab.hpp"

namespace warfare {

// The enemy list's server path.
inline constexpr const char* kCheminEnnemis = "conquerants/liste";

class ExampleTableViewCell : public shell::TableViewCell {
  public:
    engine::Ref<engine::Text> RowAllianceLabel, RowNameLabel, RowEmpireurLabel, RowStatutLabel;
    engine::Ref<engine::Text> text;  // the distance
    engine::Ref<engine::Image> m_avatar;
    std::array<std::string, 6> Avatars{"Avatar1", "Avatar2", "Avatar3",
                                       "Avatar4", "Avatar5", "Avatar6"};
    engine::Ref<engine::Button> AttaquerButton, EspionnerButton, DecoloniserButton;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override;

    void Attaquer();
    void Espinionner();
    void Decoloniser();
    void convoite();
    void voirProfil();

  protected:
    void update() override { ecrireTextes(); }

  private:
    void ecrireTextes();
    // The row's popup from `modele`, to `chemin` `id` "&colonie=" `id_colonie`.
    void ouvrir(const engine::Prefab& modele, const char* chemin);
    std::string adresse(const char* chemin);  // the path + the row's id and colony
};

// The row template; `decolonisation` is the template it carries itself.
engine::Prefab ligneEnnemiPrefab(engine::Prefab decolonisation = {});

struct PanneauEnnemisPrefab {
    engine::Ref<engine::Object> racine;  // "ConauerantcartePanel", hidden
    shell::BuiltTableView liste;
};

// The side panel and its list, handed `liens` (pseudo, templates, parents;
// its message panel is the panel's own); `decolonisation` goes to the rows.
PanneauEnnemisPrefab buildPanneauEnnemis(engine::Scene& scene, engine::Object& parent,
                                         shell::TableViewLiens liens,
                                         engine::Prefab decolonisation = {});

}  // namespace warfare
