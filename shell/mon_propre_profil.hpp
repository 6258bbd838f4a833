#pragma once
// MonPropreProfil: the player's own card. Sends "/membres?id=" with the current
// pseudo when it first opens and every 5 seconds while shown, and fills the
// card from `membre`; its edit button shows the account settings.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"

namespace common {
class ReponseServeur;
}

namespace shell {

class MonPropreProfil : public engine::Component {
public:
    // Keys under `membre` and their texts, in the order they are written.
    static const std::array<ChampTexte, 26> kChamps;

    double temps = 0;
    bool test = false;

    engine::Ref<engine::Text> profillogin;
    std::array<engine::Ref<engine::Text>, 26> textes;  // same order as kChamps
    engine::Ref<engine::Image> m_avatar;
    std::array<std::string, 6> Avatars;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> ParametrePanel;
    engine::Ref<engine::Object> FinirConctruction1;
    // How it gives way to the gift (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;

    engine::Routine MonProfil(std::string url);
    void appliquer(const common::ReponseServeur& reponse);
    void modifierProfil();
    void DestroyScriptInstance();

protected:
    void start() override;
    void update() override;

private:
    std::string adresse() const;
};

struct MonPropreProfilPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<MonPropreProfil> profil;
};

// The screen's tree under `parent`, as "MonProfilParent". The current pseudo,
// the settings panel and the construction-gift object are wired by the caller.
MonPropreProfilPrefab buildMonPropreProfil(engine::Scene& scene, engine::Object& parent);

}  // namespace shell
