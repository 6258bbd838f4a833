#pragma once
// The parking of row objects that left the window: a hidden child of the list
// holds them, so they take no frame steps and the routines they started stop,
// and one first-in first-out queue per reuse identifier hands them out again,
// oldest first.
#include <deque>
#include <map>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace engine {
class Log;
}

namespace shell {

class ReusableContainer {
  public:
    static constexpr const char* reusableContainerIdentifier = "Reusable Cells Container";
    engine::Ref<engine::RectTransform> Container;
};

class ReusableCells {
  public:
    ReusableContainer reusableContainer;
    std::map<std::string, std::deque<engine::Ref<TableViewCell>>, std::less<>> reusableCells;

    // Creates the hidden container under the list's rectangle.
    void AddToParentTransform(engine::RectTransform& parent);
    // Parks a row object. Without a container it writes the failure to `log`
    // and parks nothing; a row object with an empty identifier is neither
    // queued nor moved. True when the row object was parked.
    bool AddReusableCell(TableViewCell& cell, engine::Log& log);
    // The oldest parked row object of that identifier, taken off its queue;
    // nullptr when there is none. Valid for this frame.
    TableViewCell* GetReusableCell(const std::string& reuseIdentifier);
    bool IsValidContainer() const { return static_cast<bool>(reusableContainer.Container); }
};

}  // namespace shell
