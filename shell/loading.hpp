#pragma once
// Scene loading and quitting. Loading and LoadingBatiments load the main scene
// when their object starts and show the progress (a slider and "50 %"; a fill
// image and "Loading progress: 50%"); StartsGame loads it from a button
// without showing anything; AsyncOperationProgressExample loads
// "SettingsBatiments" from a button and then asks for the space bar;
// ApplicationManager ends the application. None sends a server request.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/services/scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace shell {

// The scene that holds the whole game.
inline constexpr const char* kScenePrincipale = "DemoSceneFree - Copie";
inline constexpr const char* kSceneBatiments = "SettingsBatiments";

// The load's progress as a share of the part the engine reports before
// activation (0 to 0.9), clamped to [0, 1].
float partChargee(float progres);

class Loading : public engine::Component {
  public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> txt;

  protected:
    void start() override;

  private:
    engine::Routine Charger();
};

class LoadingBatiments : public engine::Component {
  public:
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> txt;

  protected:
    void start() override;

  private:
    engine::Routine Charger();
};

class StartsGame : public engine::Component {
  public:
    void charger();
};

class AsyncOperationProgressExample : public engine::Component {
  public:
    engine::Ref<engine::Text> m_Text;
    void LoadButton();

  private:
    engine::Routine Charger();
};

class ApplicationManager : public engine::Component {
  public:
    void Quit();
};

// The loading screen of the main scene: "Loading" with "slider" and "txt".
struct LoadingWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<Loading> loading;
};
LoadingWiring buildLoading(engine::Scene& scene, engine::Object& parent);

// "LoadingBatiments" with "bar" and "txt".
struct LoadingBatimentsWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<LoadingBatiments> loading;
};
LoadingBatimentsWiring buildLoadingBatiments(engine::Scene& scene, engine::Object& parent);

// The button "StartsGame" bound to charger.
struct StartsGameWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<StartsGame> startsGame;
    engine::Ref<engine::Button> button;
};
StartsGameWiring buildStartsGame(engine::Scene& scene, engine::Object& parent);

// "AsyncOperationProgressExample" with its "LoadButton" and "m_Text".
struct AsyncOperationProgressExampleWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<AsyncOperationProgressExample> example;
    engine::Ref<engine::Button> LoadButton;
};
AsyncOperationProgressExampleWiring buildAsyncOperationProgressExample(engine::Scene& scene,
                                                                       engine::Object& parent);

// The quit button "ApplicationManager" bound to Quit.
struct ApplicationManagerWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<ApplicationManager> manager;
    engine::Ref<engine::Button> button;
};
ApplicationManagerWiring buildApplicationManager(engine::Scene& scene, engine::Object& parent);

}  // namespace shell
