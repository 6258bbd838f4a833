#pragma once
// The application's data folder and the few file operations the game needs:
// test, read the first line, write a whole text, delete. Names are plain file
// names inside the folder; a name with a path separator or ".." is refused.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Files {
public:
    explicit Files(std::filesystem::path folder) : folder_(std::move(folder)) {}
    virtual ~Files() = default;

    // On the desktop: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>.
    static std::filesystem::path desktopDataFolder(const std::string& app);

    const std::filesystem::path& dataFolder() const { return folder_; }
    std::filesystem::path pathOf(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The first line without its line break; nullopt when the file is absent.
    std::optional<std::string> readFirstLine(const std::string& name) const;
    // Writes the whole text (creating the folder); false on failure.
    bool writeText(const std::string& name, const std::string& text) const;
    bool remove(const std::string& name) const;

private:
    static bool validName(const std::string& name);
    std::filesystem::path folder_;
};

// A fresh temporary folder, removed with the object (tests).
class TempFiles : public Files {
public:
    TempFiles();
    ~TempFiles() override;
};

}  // namespace engine
