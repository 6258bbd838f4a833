#include "common/fichier_login.hpp"

#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/files.hpp"

namespace common {

namespace {

// On a phone ("Android") the file goes to the persistent data folder,
// elsewhere to the application's data folder. Each platform's Files service is
// rooted at the right one of the two, so the choice is made where the services
// are assembled.
const engine::Files* dossierPour(const engine::Services& services) {
    return services.files;
}

}  // namespace

FichierLogin::FichierLogin(const engine::Services& services) : dossier_(dossierPour(services)) {}

FichierLogin::FichierLogin(const engine::Component& composant)
    : FichierLogin(composant.services()) {}

std::filesystem::path FichierLogin::chemin() const {
    return dossier_ ? dossier_->pathOf(kNom) : std::filesystem::path();
}

bool FichierLogin::existe() const {
    return dossier_ && dossier_->exists(kNom);
}

std::optional<std::string> FichierLogin::lirePremiereLigne() const {
    if (!dossier_) return std::nullopt;
    return dossier_->readFirstLine(kNom);
}

bool FichierLogin::ecrireSiAbsent(const std::string& pseudo) const {
    if (!dossier_ || dossier_->exists(kNom)) return false;
    return dossier_->writeText(kNom, pseudo);
}

bool FichierLogin::supprimer() const {
    return dossier_ && dossier_->remove(kNom);
}

}  // namespace common
