/*
 * Moves row objects between the list's window and a hidden holder. AddToParentTransform must run
 * first, since parking needs the holder; an object handed out again stays under it until the list
 * reparents it.
 */
#include "shell/list_view/reusable_cells.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace shell {

void ReusableCells::AddToParentTransform(engine::RectTransform& parent) {
    engine::Object& holder = parent.scene().create(ReusableContainer::reusableContainerIdentifier);
    reusableContainer.Container = holder.addComponent<engine::RectTransform>();
    holder.setParent(&parent.object(), false);
    holder.setActive(false);
}

bool ReusableCells::AddReusableCell(TableViewCell& cell, engine::Log& log) {
    if (!IsValidContainer()) {
        log.error("Reusable Container can not be null !!!");
        return false;
    }
    const std::string identifier = cell.ReuseIdentifier();
    // The list tells this false from the one above with IsValidContainer, and destroys the object
    // only when the container is gone.
    if (identifier.empty()) return false;
    reusableCells[identifier].push_back(engine::Ref<TableViewCell>(cell));
    cell.object().setParent(&reusableContainer.Container->object(), false);
    return true;
}

TableViewCell* ReusableCells::GetReusableCell(const std::string& reuseIdentifier) {
    auto it = reusableCells.find(reuseIdentifier);
    if (it == reusableCells.end()) return nullptr;
    auto& queue = it->second;
    // A parked object destroyed meanwhile (with the list, or by hand) is skipped.
    while (!queue.empty()) {
        TableViewCell* cell = queue.front().get();
        // Popped before the test, so that a dead reference leaves the queue as well.
        queue.pop_front();
        if (cell) return cell;
    }
    return nullptr;
}

}  // namespace shell
