/*
 * Builds the list object with its row provider, copies the settings into both and activates the
 * object last. The template form runs the same build from settings it keeps for itself, so each
 * copy made from it is a new list with the same wiring.
 */
#include "shell/list_view/table_view_prefab.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/rect_transform.hpp"

namespace shell {

BuiltTableView buildTableView(engine::Scene& scene, engine::Object& parent,
                              const TableViewSettings& settings) {
    engine::Object& root = scene.create(settings.name, &parent);
    // Wired while inactive, so that the list wakes with every field set.
    root.setActive(false);
    root.addComponent<engine::RectTransform>().stretchToParent();

    auto& list = root.addComponent<TableView>();
    // Each cast selects one base of the list, so the assignment copies just that part of the
    // settings.
    static_cast<TableViewReglages&>(list) = settings;
    static_cast<TableViewLiens&>(list) = settings;

    auto& provider = root.addComponent<DiscussionControleurBehaviourScript>();
    provider.tableView = list;
    provider.text = settings.rowTemplate.name();
    provider.lien = settings.lien;
    provider.rowTemplate = settings.rowTemplate;

    BuiltTableView built{engine::Ref<engine::Object>(root), engine::Ref<TableView>(list),
                         engine::Ref<DiscussionControleurBehaviourScript>(provider)};
    root.setActive(true);
    return built;
}

engine::Prefab tableViewPrefab(TableViewSettings settings) {
    // Copied out first, because the capture below moves the settings away, name included.
    std::string name = settings.name;
    return engine::Prefab{std::move(name),
                          [settings = std::move(settings)](
                              engine::Scene& scene, engine::Object& parent) -> engine::Object& {
                              return *buildTableView(scene, parent, settings).root;
                          }};
}

}  // namespace shell
