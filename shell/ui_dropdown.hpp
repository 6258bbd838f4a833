#pragma once
// A drop-down list of the names of the scene objects that bear a tag; each
// choice is written to the debug log.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/dropdown.hpp"

namespace shell {

class UIDropdown : public engine::Component {
  public:
    std::string populateByTag;
    engine::Ref<engine::Dropdown> m_dropdown;  // the list on this object, taken at wake

    void AddItemToDropdown(const std::string& item, bool selectOnAdd);
    void AddItemToDropdownAndSelect(const std::string& item);
    // The last option with that text becomes the value; nothing changes when none has it.
    void SelectOption(const std::string& text);

  protected:
    void awake() override;

  private:
    void journaliser(int index);
};

struct UIDropdownWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<engine::Dropdown> dropdown;
    engine::Ref<UIDropdown> uiDropdown;
};
// The object "UIDropdown": a drop-down list with its caption and the
// component, filled from the objects tagged `tag` when it wakes.
UIDropdownWiring buildUIDropdown(engine::Scene& scene, engine::Object& parent,
                                 const std::string& tag);

}  // namespace shell
