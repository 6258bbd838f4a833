#pragma once
// The client's scenes: the loading scene, which the client opens first, and
// the main scene "DemoSceneFree - Copie", which the loading scene loads. The
// main scene holds every registered screen, built from its row, with every
// reference between screens wired.
#include <string>

#include "engine/core/ref.hpp"
#include "shell/creer_empire.hpp"
#include "shell/histoire.hpp"
#include "shell/login.hpp"
#include "shell/mot_passe_perdu.hpp"
#include "shell/register.hpp"

namespace engine {
class Scene;
class SceneLoader;
class Object;
class Text;
}  // namespace engine

namespace shell {
class Header;
struct Contexte;
}  // namespace shell

namespace app {

// The start-up screens of the login canvas, and what they open: one wiring,
// run by the main scene and by the tests that build these screens alone.
struct EcransDemarrage {
    shell::LoginWiring login;
    shell::HistoireWiring histoire;
    shell::RegisterWiring inscription;
    shell::MotPassePerduWiring motDePassePerdu;
    shell::CreerEmpireWiring creation;
};
struct ObjetsDemarrage {
    engine::Ref<engine::Text> pseudo;  // the shared current-pseudo text
    engine::Ref<engine::Object> interfaceJeu;
    engine::Ref<engine::Object> empire;
    engine::Ref<engine::Object> carte;
};
void cablerDemarrage(const EcransDemarrage& ecrans, const ObjetsDemarrage& objets);

// The header bar's references to what the screens share and to the four
// screens its close buttons hide, found by the context's checked lookup.
void cablerEntete(shell::Header& header, const shell::Contexte& contexte);

inline constexpr const char* kMainScene = "DemoSceneFree - Copie";

// The size the interface is laid out at, a phone held sideways (16:9): the
// screen canvases scale from it to the window (see engine::Canvas). The window
// cannot be made smaller than the minimum, where a 16 px caption is 10 px.
inline constexpr int kInterfaceWidth = 1280, kInterfaceHeight = 720;
inline constexpr int kMinimumWindowWidth = 800, kMinimumWindowHeight = 450;

// The world the main scene opens with, under `parent`: the town camera, the
// map's camera (off), the sun, the town's root "Empire" (hidden until the
// game opens) and the battles' root "Combats", handed to the context's world.
void construireMonde(engine::Scene& scene, engine::Object& parent, shell::Contexte& contexte);

// The engine systems every client scene runs with (events, layout, canvas
// scaling, scene loads, the social service).
void installSystems(engine::Scene& scene);
// Registers the main scene with the loader and builds the loading scene.
void buildClient(engine::Scene& scene, engine::SceneLoader& loader);
// Builds the whole main scene under `parent` at once (tests and benchmarks).
void buildMainScene(engine::Scene& scene, engine::Object& parent);

}  // namespace app
