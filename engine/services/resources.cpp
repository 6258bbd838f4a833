/*
 * Looks a text up in memory first and on disk second, reading the file afresh at each call.
 */
#include "engine/services/resources.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

std::optional<std::string> Resources::text(const std::string& name) const {
    // Comes before the name checks, so an override may have a name that the folder lookup refuses.
    if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
    if (folder_.empty() || name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return std::nullopt;
    // The exact name wins over the one with ".txt" when both exist.
    for (const auto& candidate : {folder_ / name, folder_ / (name + ".txt")}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        std::ifstream in(candidate, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace engine
