/*
 * File operations confined to one folder: a name is checked before a path built from it is
 * touched, and failures come back as false or nullopt, since the filesystem calls on these paths
 * take an error code. Reads go through the existence test, and writes go to a neighbouring partial
 * file that then takes the target's name. The temporary variant makes its own folder when
 * constructed and deletes the whole tree when destroyed.
 */
#include "engine/services/files.hpp"

#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

fs::path Files::desktopDataFolder(const std::string& app) {
    // A variable that is set but empty counts as unset, so the choice falls through to HOME and
    // then to the temporary folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / app;
    return fs::temp_directory_path() / app;
}

bool Files::validName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

fs::path Files::pathOf(const std::string& name) const { return folder_ / name; }

bool Files::exists(const std::string& name) const {
    std::error_code ec;
    return validName(name) && fs::is_regular_file(pathOf(name), ec);
}

std::optional<std::string> Files::readFirstLine(const std::string& name) const {
    if (!exists(name)) return std::nullopt;
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    // Text mode is off, so a line ending in "\r\n" still carries its '\r' here: "abc\r" becomes
    // "abc". An empty file gives an empty string, not nullopt.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool Files::writeText(const std::string& name, const std::string& text) const {
    if (!validName(name)) return false;
    std::error_code ec;
    // The error is not examined here: without the folder, opening the partial file fails and
    // returns false.
    fs::create_directories(folder_, ec);
    fs::path target = pathOf(name);
    fs::path partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    // Write then rename, so a crash never leaves half a file behind.
    fs::rename(partial, target, ec);
    return !ec;
}

bool Files::remove(const std::string& name) const {
    if (!validName(name)) return false;
    std::error_code ec;
    // Also false when there was no such file.
    return fs::remove(pathOf(name), ec);
}

namespace {
fs::path makeTempFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("empire-test-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) return p;
    }
    return fs::temp_directory_path() / "empire-test";
}
}  // namespace

TempFiles::TempFiles() : Files(makeTempFolder()) {}

TempFiles::~TempFiles() {
    std::error_code ec;
    fs::remove_all(dataFolder(), ec);
}

}  // namespace engine
