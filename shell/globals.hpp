#pragma once
// Globals: the empire's global figures. Sends "/globals?id=" with the current
// pseudo when it first opens and every 10 seconds while shown; fills the
// powers, the population by caste, the territory and five gauges from `empire`.
// Its name button shows the empire-renaming panel.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"

namespace shell {

class Globals : public engine::Component {
public:
    // Key under `empire` and the text it goes to, in the order they are written.
    static const std::array<ChampTexte, 32> kFigures;

    common::ReponseServeur Tableau;
    double temps = 0;
    bool test = false;

    engine::Ref<engine::Text> globalslogin;
    std::array<engine::Ref<engine::Text>, 32> figures;  // same order as kFigures
    std::array<engine::Ref<engine::Text>, 5> ProgressIndicator;
    std::array<engine::Ref<engine::Image>, 5> LoadingBar;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> RenommerPanel;
    engine::Ref<engine::Object> FinirConctruction1;
    // How it gives way to the gift (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;
    // Its close buttons hide the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;

    void BtnAfficher(const std::string& titre);
    void BtnClose();
    void DestroyScriptInstance();

    engine::Routine ListeGlobal(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    std::string adresse() const;
    glm::vec4 couleurMessages_{1.0f};
};

struct GlobalsPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Globals> globals;
};

// The screen's tree under `parent`, as "GlobalsParent". The current pseudo, the
// renaming panel and the construction-gift object are wired by the caller.
GlobalsPrefab buildGlobals(engine::Scene& scene, engine::Object& parent);

}  // namespace shell
