#pragma once
// The list template: an object with its rectangle, the list view and its row
// provider, wired to each other. A screen shows a list by building
// it under one of its objects, or by making copies of the template at its
// refresh interval; each copy downloads once when it first becomes active.
//
// What the main scene wires: the current-pseudo text `abonnementlogin`, the
// message panel `zimor` with its text `MessageSuccessText`, the popup parent
// `parents`, and the popup templates (empty until their screens exist).
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/discussion_controleur_behaviour_script.hpp"
#include "shell/list_view/table_view.hpp"

namespace engine {
class Scene;
}

namespace shell {

struct TableViewSettings : TableViewReglages, TableViewLiens {
    // The list object's name.
    std::string name = "TableView";
    // The row template; its name is the row provider's `text`.
    engine::Prefab rowTemplate;
};

struct BuiltTableView {
    engine::Ref<engine::Object> root;
    engine::Ref<TableView> tableView;
    engine::Ref<DiscussionControleurBehaviourScript> rowProvider;
};

// Builds one list under `parent`, filling it (anchors 0 to 1, offsets 0); the
// caller may place its rectangle otherwise. Under an active parent the list
// wakes, and sends its download, before this returns.
BuiltTableView buildTableView(engine::Scene& scene, engine::Object& parent,
                              const TableViewSettings& settings);

// The same list as a template, for screens that make a new copy at each
// refresh.
engine::Prefab tableViewPrefab(TableViewSettings settings);

}  // namespace shell
