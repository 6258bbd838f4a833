#pragma once
// TemplateCells: the row templates of one list, by reuse identifier. The
// first registration of an identifier stays.
#include <map>
#include <string>

#include "engine/core/prefab.hpp"

namespace shell {

class TemplateCells {
  public:
    std::map<std::string, engine::Prefab, std::less<>> registeredCells;

    // Ignored for an empty identifier or one already registered. An empty
    // template is registered all the same: rows asked under it then come out
    // as nothing.
    void RegisterTemplateForCellReuseIdentifier(const engine::Prefab& cellTemplate,
                                                const std::string& reuseIdentifier);
    // The template; nullptr for an empty identifier or one never registered.
    // Valid until the next registration.
    const engine::Prefab* TemplateForCellReuseIdentifier(const std::string& reuseIdentifier) const;
    bool IsRegisteredCellReuseIdentifier(const std::string& reuseIdentifier) const;
};

}  // namespace shell
