#pragma once
// The shape of a screen's registry row, and what the screens share as the
// main scene is assembled. Each area folder lists its own rows (town/ecrans.cpp
// and its siblings, shell/ecrans.cpp for the shell's); app/screens.cpp puts
// the lists together and the main scene is built from them.
//
// Adding a screen: its own files, one row in its area's list, and its replies
// in the demo scenario (tests/hello_screen_test.cpp shows the whole road).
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

namespace town {
class ExtendedFlycam;
}

namespace shell {

class Header;
class ScreenManager;
struct Coquille;

// What building a screen leaves: its root and its component.
struct Construit {
    engine::Ref<engine::Object> racine;
    engine::Ref<engine::Component> composant;
};

// What the screens share, set as the main scene is assembled (and by the
// tests that build screens alone); a missing part is left empty. A template's
// copies share one copy of it, which the templates made by their builds share
// in turn (modele).
struct Contexte : std::enable_shared_from_this<Contexte> {
    engine::Ref<engine::Text> pseudo;               // the current-pseudo text
    engine::Ref<engine::Object> popups;             // where popups are created
    engine::Ref<engine::Object> finirConstruction;  // the shared construction-gift popup
    engine::Ref<ScreenManager> hub;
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
        // The service panel, which the laboratory, the building panels and
        // the army's unit detail open.
        engine::Prefab settingsServices;
        // The town's building panels (construireModelesVille).
        engine::Prefab choixBatiment, anneauBatiment, detailBatiment;
        // The army's rows of the running actions' lists: recruitments and
        // espionages.
        engine::Prefab ligneRecrutement, ligneEspionnage;
    } modeles;
    // The market screen's root and its three tabs, which the building panels
    // show (construireModelesVille).
    engine::Ref<engine::Object> marche;
    struct OngletsMarche {
        engine::Ref<engine::Object> echanges, ventes, achat;
    } ongletsMarche;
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
    // The bar's and the hub's buttons and the login canvas's panels
    // (shell/coquille.hpp), for the screens that point at or switch them;
    // set by the main scene before the wiring steps run.
    std::shared_ptr<const Coquille> coquille;
    // The header bar, from `coquille`: the screens that write its stocks
    // take it from their row. Null while there is no `coquille`.
    engine::Ref<Header> entete() const;

    // The roots built so far, by name. racine() fails loudly (it throws) on a
    // name that was never registered: a misspelt root is a build error of
    // the scene, not an empty screen.
    void enregistrer(const std::string& nom, engine::Ref<engine::Object> racine);
    engine::Ref<engine::Object> racine(std::string_view nom) const;

  private:
    std::map<std::string, engine::Ref<engine::Object>, std::less<>> racines_;
};

struct Ecran {
    std::string composant;              // the screen's component; "" for an empty root
    std::string racine;                 // the name of the root its prefab builds
    std::string chemin;                 // its path in the main scene; "" for a template
    std::vector<std::string> requetes;  // server paths (before "?") it sends first
    // Builds the screen under `parent`, hidden when it is a menu screen; null
    // for an empty root.
    std::function<Construit(engine::Scene&, engine::Object& parent, const Contexte&)> construire;
    // Its references to what others built, once every row is built.
    std::function<void(const Contexte&, const Construit&)> cabler;
};

// Where the menu screens' roots lie in the main scene.
inline constexpr const char* kEcrans = "Canvas/Ecrans/";

// Builds a row under `parent`: its prefab, or its empty root.
Construit construireEcran(const Ecran& e, engine::Scene& scene, engine::Object& parent,
                          const Contexte& contexte);
// A template row as openers hold it: every copy built by the row, with
// `contexte` as it stands now. The row is held by reference: it lives as long
// as its list.
engine::Prefab modele(const Ecran& e, const Contexte& contexte);

}  // namespace shell
