#pragma once
// The registry of the client's screens, one row each: its component, the name
// of its root, where the main scene holds it ("" for a template that openers
// create), the server paths of the requests it sends first, how it is built,
// and its one wiring step. The roots of the areas still to be built are rows
// too, with nothing to build: the main scene holds an empty root of that
// name. The main scene is assembled from this list (app/main_scene.cpp), and
// a test builds each row alone, checks that the main scene holds every row at
// its place and nothing else, and that the demo answers every first request.
//
// Adding a screen: its own files, one row here, and its replies in the demo
// scenario (tests/hello_screen_test.cpp shows the whole road).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Component;
class Object;
class Scene;
class Text;
}  // namespace engine

namespace shell {
class ScreenManager;
}
namespace town {
class ExtendedFlycam;
}

namespace app {

// What building a screen leaves: its root and its component.
struct Construit {
    engine::Ref<engine::Object> racine;
    engine::Ref<engine::Component> composant;
};

// What the screens share, set as the main scene is assembled (and by the
// tests that build screens alone); a missing part is left empty.
struct Contexte {
    engine::Ref<engine::Text> pseudo;                // the current-pseudo text
    engine::Ref<engine::Object> popups;              // where popups are created
    engine::Ref<engine::Object> finirConstruction;   // the shared construction-gift popup
    engine::Ref<shell::ScreenManager> hub;
    // The templates openers create popups from, built from their rows.
    struct Modeles {
        engine::Prefab informations, profil, nouveauMessage, viewMessage, convoiter, vorkhal;
        // The battle (also the attack popup of the profile and the enemy
        // rows) and its slider popup.
        engine::Prefab combat, panelDetailSofas;
        // The espionage popup of the profile, the target popup and the enemy rows.
        engine::Prefab espionnage;
        // The colony detail popup of the target popup.
        engine::Prefab settingsMesColonies;
        // The decolonisation popup of the profile and the enemy rows.
        engine::Prefab decoloniser;
        // The alliance members' detail popup.
        engine::Prefab detailMembre;
        // The town's building panels (construireModelesVille).
        engine::Prefab choixBatiment, anneauBatiment, detailBatiment;
    } modeles;
    // The market screen's root, whose tabs the building panels show.
    engine::Ref<engine::Object> marche;
    // The town view, once its row is built: the training panel's template
    // reads it in every copy, though the template is made before the town.
    std::shared_ptr<engine::Ref<town::ExtendedFlycam>> ville =
        std::make_shared<engine::Ref<town::ExtendedFlycam>>();
    // The laboratory's list of disciplines, which the ring's research button shows.
    engine::Ref<engine::Object> recherches;
    // The world's objects that a battle hides while it runs (the map's target
    // popup and the rival king hand them over), and the battle's parent; set
    // as the main scene builds them, read by every copy of those templates.
    struct Monde {
        engine::Ref<engine::Object> carte, canvas, cameraVille, cameraCarte, empire, combats;
    };
    std::shared_ptr<Monde> monde = std::make_shared<Monde>();

    // The roots built so far, by name. racine() fails loudly (it throws) on a
    // name that was never registered: a misspelt root is a build error of
    // the scene, not an empty screen.
    void enregistrer(const std::string& nom, engine::Ref<engine::Object> racine);
    engine::Ref<engine::Object> racine(std::string_view nom) const;

  private:
    std::map<std::string, engine::Ref<engine::Object>, std::less<>> racines_;
};

struct Ecran {
    std::string composant;  // the screen's component; "" for an empty root
    std::string racine;     // the name of the root its prefab builds
    std::string chemin;     // its path in the main scene; "" for a template
    std::vector<std::string> requetes;  // server paths (before "?") it sends first
    // Builds the screen under `parent`, hidden when it is a menu screen; null
    // for an empty root.
    std::function<Construit(engine::Scene&, engine::Object& parent, const Contexte&)> construire;
    // Its references to what others built, once every row is built.
    std::function<void(const Contexte&, const Construit&)> cabler;
};

const std::vector<Ecran>& registreEcrans();
// The row of that component or root name; throws when there is none.
const Ecran& ecran(std::string_view nom);
// Builds a row under `parent`: its prefab, or its empty root.
Construit construireEcran(const Ecran& e, engine::Scene& scene, engine::Object& parent, const Contexte& contexte);
// A template row as openers hold it: every copy built by the row, with `contexte`.
engine::Prefab modele(const Ecran& e, const Contexte& contexte);
// Fills contexte.modeles from the template rows.
void construireModeles(Contexte& contexte);
// The town's building panels, once the menu screens they show (the market)
// are built, and before the town that opens them.
void construireModelesVille(Contexte& contexte);

// The names of the rows with nothing to build yet (in "Canvas/Ecrans").
std::vector<std::string> racinesVides();

}  // namespace app
