#pragma once
// Named text resources, read from the resources folder (a file of that name,
// or of that name with ".txt"), overridable in memory (command line, tests).
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Resources {
public:
    Resources() = default;
    explicit Resources(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The whole text of the resource, unchanged; nullopt when there is none.
    std::optional<std::string> text(const std::string& name) const;
    void set(const std::string& name, std::string value) { overrides_[name] = std::move(value); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::string> overrides_;
};

}  // namespace engine
