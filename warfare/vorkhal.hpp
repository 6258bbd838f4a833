#pragma once
// Vorkhal: the rival king's screen. The header bar creates it and runs its one
// fetch, POST "/conquerants/vorkhal?id=" `vorkhal.moi` "&nom="
// `vorkhal.pseudo` of the home reply; the reply's `vorkhal` fills the story,
// the figures and the attack caption. Its attack button starts a battle on
// the rival king at once. It hides itself while the construction gift shows.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"
#include "shell/header_unlocks.hpp"

namespace warfare {

class Vorkhal : public engine::Component, public shell::EcranVorkhal {
  public:
    // Its close button hides its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::Text> Header;
    std::array<engine::Ref<engine::Text>, 10> Description;  // Description1 ... Description10
    engine::Ref<engine::Text> NomEmpereurHeader, EmpireHeader, SorciersHeader;
    engine::Ref<engine::Text> NomEmpereurTexts, EmpireTexts, SorciersTexts;
    engine::Ref<engine::Text> ButtonAttaquerTexts;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;

    common::ReponseServeur Tableau;
    bool recu = false;  // a reply has been applied

    engine::Prefab combat;
    engine::Ref<engine::Object> parents1;  // where the battle is created
    engine::Ref<engine::Object> Canvas;    // the game's interface canvas
    engine::Ref<engine::Object> empire;    // the town root
    engine::Ref<engine::Object> Camera1;   // the town camera
    engine::Ref<engine::Object> FinirConctruction1;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;

    void appliquer(const common::ReponseServeur& reponse);

    void Attaquer();
    void DestroyScriptInstance();

  protected:
    void update() override;
    engine::Routine VorkhalList(std::string url) override;
};

struct VorkhalPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Vorkhal> vorkhal;
};

// The screen's tree under `parent`, hidden; the references to the world are
// the caller's to set.
VorkhalPrefab buildVorkhal(engine::Scene& scene, engine::Object& parent);

}  // namespace warfare
