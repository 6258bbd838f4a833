/*
 * Keeps one template per reuse identifier in an ordered map. The registered check goes through the
 * lookup itself, so both treat the empty identifier as unknown.
 */
#include "shell/list_view/template_cells.hpp"

namespace shell {

void TemplateCells::RegisterTemplateForCellReuseIdentifier(const engine::Prefab& cellTemplate,
                                                           const std::string& reuseIdentifier) {
    if (reuseIdentifier.empty()) return;
    // try_emplace leaves an existing entry untouched, where an assignment through operator[] would
    // replace it.
    registeredCells.try_emplace(reuseIdentifier, cellTemplate);
}

const engine::Prefab* TemplateCells::TemplateForCellReuseIdentifier(
    const std::string& reuseIdentifier) const {
    if (reuseIdentifier.empty()) return nullptr;
    auto it = registeredCells.find(reuseIdentifier);
    return it == registeredCells.end() ? nullptr : &it->second;
}

bool TemplateCells::IsRegisteredCellReuseIdentifier(const std::string& reuseIdentifier) const {
    return TemplateForCellReuseIdentifier(reuseIdentifier) != nullptr;
}

}  // namespace shell
