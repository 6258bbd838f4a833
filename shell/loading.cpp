/*
 * Starts scene loads, shows how far they are, and builds the small screens and buttons that
 * trigger them. The loads go through lancerChargement, which hands back a shared handle, or null
 * without a scene loader. The routines then read that handle once per frame until it reports done,
 * writing to whichever widgets are set. Each build function describes its screen as a prefab
 * factory, instantiates it under the given parent and returns references to the parts.
 */
#include "shell/loading.hpp"

#include <algorithm>

#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "engine/world/input.hpp"
#include "shell/startup_widgets.hpp"

namespace shell {

// Rescales so that the bar is full when the engine reports 0.9: 0.45 gives 0.5, 0.9 gives 1, and
// 1.0 would give 1.11 without the clamp.
float partChargee(float progres) {
    return std::clamp(progres / 0.9f, 0.0f, 1.0f);
}

namespace {

// Common entry of the loads here. A null result means that nothing was started and the error is
// already logged, so a routine tests it before reading any progress.
std::shared_ptr<engine::AsyncSceneLoad> lancerChargement(engine::Component& c, const char* nom,
                                                         engine::LoadSceneMode mode) {
    engine::SceneLoader* loader = c.services().sceneLoader;
    if (!loader) {
        c.log().error(std::string("scene load refused: no scene loader for '") + nom + "'");
        return nullptr;
    }
    return loader->loadSceneAsync(c.scene(), nom, mode);
}

}  // namespace

// ---- Loading ----

void Loading::start() {
    startRoutine(Charger());
}

engine::Routine Loading::Charger() {
    // Added to the loaded scenes: this screen stays, under the main scene.
    std::shared_ptr<engine::AsyncSceneLoad> chargement =
        lancerChargement(*this, kScenePrincipale, engine::LoadSceneMode::Additive);
    // With no load to follow, the routine ends and the slider and text keep what they show.
    if (!chargement) co_return;
    while (!chargement->isDone()) {
        const float p = partChargee(chargement->progress());
        if (slider) slider->setValue(p);
        // The cast drops the fraction, so a share of 0.999 still reads 99; 100 appears only when
        // the share has reached 1.
        if (txt) txt->text = common::texteEntier(static_cast<long long>(p * 100.0f)) + " %";
        // Gives the frame back to the engine. Without this the loop would spin inside a single
        // frame and the screen could not redraw.
        co_await engine::nextFrame();
    }
}

// ---- LoadingBatiments ----

void LoadingBatiments::start() {
    startRoutine(Charger());
}

engine::Routine LoadingBatiments::Charger() {
    // Replaces the loaded scenes, this one with them.
    std::shared_ptr<engine::AsyncSceneLoad> chargement =
        lancerChargement(*this, kScenePrincipale, engine::LoadSceneMode::Single);
    if (!chargement) co_return;
    while (!chargement->isDone()) {
        // One share feeds both the bar and the text, so they agree: a reported 0.45 half fills the
        // bar and gives 50 in the text.
        const float p = partChargee(chargement->progress());
        if (bar) bar->fillAmount = p;
        if (txt) txt->text = "Loading progress: " + common::texteFlottant(p * 100.0f) + "%";
        co_await engine::nextFrame();
    }
}

// ---- StartsGame ----

void StartsGame::charger() {
    // The handle is dropped, as nothing here follows the load; if it is refused, the only trace is
    // the log line from lancerChargement.
    lancerChargement(*this, kScenePrincipale, engine::LoadSceneMode::Single);
}

// ---- AsyncOperationProgressExample ----

void AsyncOperationProgressExample::LoadButton() {
    startRoutine(Charger());
}

engine::Routine AsyncOperationProgressExample::Charger() {
    // The load is requested one frame after the click, not inside the button's own call.
    co_await engine::nextFrame();
    std::shared_ptr<engine::AsyncSceneLoad> chargement =
        lancerChargement(*this, kSceneBatiments, engine::LoadSceneMode::Single);
    if (!chargement) co_return;
    chargement->allowSceneActivation = true;
    log().debug("Pro :" + common::texteFlottant(chargement->progress()));
    while (!chargement->isDone()) {
        // Shows the raw progress, not partChargee: a reported 0.45 reads 45 here and 50 in
        // LoadingBatiments. From 0.9 on, the prompt below replaces this text in the same pass.
        if (m_Text)
            m_Text->text =
                "Loading progress: " + common::texteFlottant(chargement->progress() * 100.0f) + "%";
        if (chargement->progress() >= 0.9f) {
            if (m_Text) m_Text->text = "Press the space bar to continue";
            if (scene().input().keyPressed(engine::Key::Space))
                chargement->allowSceneActivation = true;
        }
        co_await engine::nextFrame();
    }
}

// ---- ApplicationManager ----

void ApplicationManager::Quit() {
    scene().requestQuit();
}

// ---- prefabs ----

LoadingWiring buildLoading(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    // Filled by the factory through a reference and returned right after instantiate, so the
    // factory has to run within that call. Both this and the prefab are locals, and the lambda
    // must not be kept beyond the function.
    LoadingWiring out;
    engine::Prefab prefab{"Loading",
                          [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
                              engine::Object& root = w::panel(s, p, "Loading");
                              auto& c = root.addComponent<Loading>();
                              c.slider = w::slider(s, root, "slider");
                              c.txt = w::text(s, root, "txt");
                              out.root = &root;
                              out.loading = &c;
                              return root;
                          }};
    scene.instantiate(prefab, &parent);
    return out;
}

LoadingBatimentsWiring buildLoadingBatiments(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    LoadingBatimentsWiring out;
    engine::Prefab prefab{"LoadingBatiments",
                          [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
                              engine::Object& root = w::panel(s, p, "LoadingBatiments");
                              auto& c = root.addComponent<LoadingBatiments>();
                              engine::Image& bar = w::image(s, root, "bar");
                              // Starts the bar empty, so that it shows no false progress before
                              // the routine's first pass.
                              bar.fillAmount = 0.0f;
                              c.bar = bar;
                              c.txt = w::text(s, root, "txt");
                              out.root = &root;
                              out.loading = &c;
                              return root;
                          }};
    scene.instantiate(prefab, &parent);
    return out;
}

StartsGameWiring buildStartsGame(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    StartsGameWiring out;
    engine::Prefab prefab{"StartsGame",
                          [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
                              // The button itself is the root here: no panel is made, and the
                              // component sits on the button's object, so removing that object
                              // removes both.
                              w::ButtonParts bouton = w::button(s, p, "StartsGame", "Jouer");
                              auto& c = bouton.button->object().addComponent<StartsGame>();
                              // The listener is added after the button is made, because the
                              // component it calls is added to that button's object and cannot
                              // exist earlier.
                              bouton.button->onClick.addListener(w::call(c, &StartsGame::charger));
                              out.root = &bouton.button->object();
                              out.startsGame = &c;
                              out.button = bouton.button;
                              return *out.root;
                          }};
    scene.instantiate(prefab, &parent);
    return out;
}

AsyncOperationProgressExampleWiring buildAsyncOperationProgressExample(engine::Scene& scene,
                                                                       engine::Object& parent) {
    namespace w = widgets;
    AsyncOperationProgressExampleWiring out;
    engine::Prefab prefab{
        "AsyncOperationProgressExample",
        [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
            engine::Object& root = w::panel(s, p, "AsyncOperationProgressExample");
            auto& c = root.addComponent<AsyncOperationProgressExample>();
            c.m_Text = w::text(s, root, "m_Text");
            // Here the component sits on the panel and exists before the button, so the call can
            // be passed directly when the button is made.
            out.LoadButton = w::button(s, root, "LoadButton", "Charger",
                                       w::call(c, &AsyncOperationProgressExample::LoadButton))
                                 .button;
            out.root = &root;
            out.example = &c;
            return root;
        }};
    scene.instantiate(prefab, &parent);
    return out;
}

ApplicationManagerWiring buildApplicationManager(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    ApplicationManagerWiring out;
    engine::Prefab prefab{
        "ApplicationManager", [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
            // Same arrangement as StartsGame: the button is the root and carries the component
            // that its click calls.
            w::ButtonParts bouton = w::button(s, p, "ApplicationManager", "Quitter");
            auto& c = bouton.button->object().addComponent<ApplicationManager>();
            bouton.button->onClick.addListener(w::call(c, &ApplicationManager::Quit));
            out.root = &bouton.button->object();
            out.manager = &c;
            out.button = bouton.button;
            return *out.root;
        }};
    scene.instantiate(prefab, &parent);
    return out;
}

}  // namespace shell
