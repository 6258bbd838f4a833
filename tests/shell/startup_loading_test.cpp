// Scene loading: the loader's progress and activation, the loading screens'
// percentages, the load buttons and the quit button.
#include <gtest/gtest.h>

#include "engine/services/scene_loader.hpp"
#include "shell/loading.hpp"
#include "tests/support/harness.hpp"

namespace startup_test {
namespace {

// Counts its wake-ups, to tell when the loaded scene came alive.
class Eveil : public engine::Component {
  public:
    // The counter belongs to the fixture and is shared, so the wake-ups of all the parts of a
    // scene add up in it.
    explicit Eveil(int& count) : count_(count) {}

  protected:
    void awake() override { ++count_; }

  private:
    int& count_;
};

// Gives the harness scene a loader and the system that advances it, so that loads progress as
// frames run. A test registers a small scene, starts a load directly or through a screen, then
// steps frame by frame and reads awakened to tell whether the scene has come alive.
class StartupLoading : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::SceneLoader loader;
    int awakened = 0;

    void SetUp() override {
        h.scene().mutableServices().sceneLoader = &loader;
        h.scene().addSystem<engine::SceneLoaderSystem>();
    }
    // A scene of `parts` parts, each one root object "Part<n>" with a waking component.
    void registerScene(const std::string& name, int parts) {
        std::vector<engine::SceneLoader::Part> list;
        for (int i = 1; i <= parts; ++i) {
            // The part number is captured by copy because the loader calls this after the loop has
            // ended.
            list.push_back([this, i](engine::Scene& s, engine::Object& parent) {
                s.create("Part" + std::to_string(i), &parent).addComponent<Eveil>(awakened);
            });
        }
        loader.registerScene(name, list);
    }
    // Returns an inactive root, so that the caller can build and wire the screen under it before
    // setActive(true) wakes the components. The scene owns the object.
    engine::Object* loadingScreen() {
        engine::Object& scene = h.scene().create("LoadingScene");
        scene.setActive(false);
        return &scene;
    }
};

TEST_F(StartupLoading, ProgressGrowsPartByPartAndActivationWaitsForPermission) {
    registerScene("Niveau", 4);
    auto load = loader.loadSceneAsync(h.scene(), "Niveau", engine::LoadSceneMode::Additive);
    ASSERT_NE(load, nullptr);
    // Set before the first frame, so that the load cannot activate once its last part is built.
    load->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        h.frame();
        seen.push_back(load->progress());
    }
    // Building covers the range up to 0.9, shared equally: 0.9 / 4 = 0.225 for each part. From the
    // fourth frame the load waits at 0.9, and only activation takes it to 1.
    const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f};
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_FLOAT_EQ(seen[i], expected[i]) << "frame " << i + 1;
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(awakened, 0);
    // The parts are built by now, but a search of the scene does not find them before activation.
    EXPECT_EQ(h.scene().find("Part1"), nullptr);

    load->allowSceneActivation = true;
    h.frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(awakened, 4);
    ASSERT_NE(h.scene().findPath("Part4"), nullptr);
    EXPECT_TRUE(h.scene().findPath("Part4")->activeInHierarchy());
}

TEST_F(StartupLoading, ASceneNotRegisteredIsRefused) {
    EXPECT_EQ(loader.loadSceneAsync(h.scene(), "Absente"), nullptr);
    EXPECT_TRUE(h.log.contains("scene load refused: 'Absente' is not registered"));
}

TEST_F(StartupLoading, LoadingShowsWholePercentsAndStaysUnderTheMainScene) {
    registerScene(shell::kScenePrincipale, 2);
    engine::Object* screen = loadingScreen();
    shell::LoadingWiring w = shell::buildLoading(h.scene(), *screen);
    screen->setActive(true);
    h.frame();  // start: the load begins
    EXPECT_EQ(w.loading->txt->text, "0 %");
    h.frame();  // one part of two: 0.45
    // The screen measures against the 0.9 that building can reach: 0.45 / 0.9 = 0.5. It therefore
    // reads 100 % one frame before the scene is activated.
    EXPECT_EQ(w.loading->txt->text, "50 %");
    EXPECT_FLOAT_EQ(w.loading->slider->value(), 0.5f);
    h.frame();  // built: 0.9
    EXPECT_EQ(w.loading->txt->text, "100 %");
    EXPECT_FLOAT_EQ(w.loading->slider->value(), 1.0f);
    h.frame();  // activated
    EXPECT_EQ(awakened, 2);
    // The screen outlives the load here, so its routine must have ended by itself.
    EXPECT_EQ(w.loading->runningRoutines(), 0u);
    EXPECT_TRUE(screen->activeInHierarchy());
    EXPECT_EQ(w.loading->txt->text, "100 %");
}

TEST_F(StartupLoading, LoadingBatimentsShowsTheGeneralFormAndGoesWithItsScene) {
    registerScene(shell::kScenePrincipale, 2);
    engine::Object* screen = loadingScreen();
    shell::LoadingBatimentsWiring w = shell::buildLoadingBatiments(h.scene(), *screen);
    // The reference turns false when its object is destroyed, which the raw pointer could not
    // tell.
    engine::Ref<engine::Object> kept(screen);
    screen->setActive(true);
    // The first frame starts the load and the second builds one part of two.
    h.frames(2);
    EXPECT_EQ(w.loading->txt->text, "Loading progress: 50%");
    EXPECT_FLOAT_EQ(w.loading->bar->fillAmount, 0.5f);
    h.frame();
    EXPECT_EQ(w.loading->txt->text, "Loading progress: 100%");
    h.frame();
    EXPECT_EQ(awakened, 2);
    EXPECT_FALSE(kept);
}

TEST_F(StartupLoading, StartsGameReplacesItsSceneWithTheMainScene) {
    registerScene(shell::kScenePrincipale, 1);
    engine::Object& menu = h.scene().create("Menu");
    shell::StartsGameWiring starts = shell::buildStartsGame(h.scene(), menu);
    engine::Ref<engine::Object> kept(menu);
    starts.button->click();
    // The load is already counted after the click, before any frame has run.
    EXPECT_EQ(loader.loadsInProgress(), 1u);
    // One frame builds the single part, the next activates the scene and removes the menu.
    h.frames(2);
    EXPECT_EQ(awakened, 1);
    EXPECT_FALSE(kept);
}

TEST_F(StartupLoading, EachPressOfTheExampleStartsALoadAndThenAsksForTheSpaceBar) {
    registerScene(shell::kSceneBatiments, 1);
    engine::Object& menu = h.scene().create("Menu");
    shell::AsyncOperationProgressExampleWiring example =
        shell::buildAsyncOperationProgressExample(h.scene(), menu);
    example.LoadButton->click();
    example.LoadButton->click();
    EXPECT_EQ(loader.loadsInProgress(), 0u);  // each waits one frame first
    h.frame();
    // A second press is not swallowed while the first waits: each one has its own load.
    EXPECT_EQ(loader.loadsInProgress(), 2u);
    EXPECT_EQ(h.log.count("Pro :0"), 2u);
    EXPECT_EQ(example.example->m_Text->text, "Loading progress: 0%");
    h.frame();
    // The only part is built, so progress stands at 0.9 and the prompt takes the place of the
    // percentage.
    EXPECT_EQ(example.example->m_Text->text, "Press the space bar to continue");
}

TEST_F(StartupLoading, QuitEndsTheApplication) {
    shell::ApplicationManagerWiring quit =
        shell::buildApplicationManager(h.scene(), h.scene().root());
    EXPECT_FALSE(h.scene().quitRequested());
    quit.button->click();
    // Quitting is a request recorded on the scene, readable right after the click without a frame.
    EXPECT_TRUE(h.scene().quitRequested());
}

}  // namespace
}  // namespace startup_test
