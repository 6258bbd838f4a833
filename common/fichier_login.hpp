#pragma once
// "login.txt", the one file the client keeps: the pseudo of the player who
// last logged in with an empire, as the whole file text (UTF-8, no line break
// after it). Written only when absent, so that logging in under another pseudo
// never replaces it; removed at logout.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Component;
class Files;
struct Services;
}  // namespace engine

namespace common {

class FichierLogin {
  public:
    static constexpr const char* kNom = "login.txt";

    explicit FichierLogin(const engine::Services& services);
    explicit FichierLogin(const engine::Component& composant);

    // Where the file lives on this platform; empty when there is no file access.
    std::filesystem::path chemin() const;
    bool existe() const;
    // The first line without its line break; nullopt when the file is absent.
    std::optional<std::string> lirePremiereLigne() const;
    // Writes the pseudo only when the file does not exist; true when written.
    bool ecrireSiAbsent(const std::string& pseudo) const;
    bool supprimer() const;

  private:
    const engine::Files* dossier_ = nullptr;
};

}  // namespace common
