// The spinner and the tag drop-down.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/ciclular_progress.hpp"
#include "shell/ui_dropdown.hpp"
#include "tests/support/harness.hpp"

namespace startup_test {
namespace {

class StartupWidgets : public ::testing::Test {
  protected:
    testing_support::Harness h;
};

// At 20 degrees per second, 4.5 seconds make 90 degrees. The first frame is run beforehand so that
// the measure begins once the component has started.
TEST_F(StartupWidgets, TheSpinnerTurnsTwentyDegreesPerSecondOfFrameTime) {
    shell::CiclularProgressWiring w = shell::buildCiclularProgress(h.scene(), h.scene().root());
    h.frame();  // start
    engine::Transform& picture = w.progress->ImageDi->transform();
    const glm::quat before = picture.localRotation();
    h.runFor(4.5, 0.1);
    // 4.5 s of frames after its start.
    const glm::quat turn = glm::inverse(before) * picture.localRotation();
    // `turn` is the rotation since `before`, so the picture's initial orientation does not matter.
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 90.0f, 0.01f);
    // The absolute value accepts either direction: only the axis is checked, not whether the turn
    // is clockwise.
    EXPECT_NEAR(std::abs(glm::axis(turn).z), 1.0f, 1e-4f);

    // A stopped clock stops it too.
    h.scene().clock().setTimeScale(0);
    const glm::quat still = picture.localRotation();
    h.frames(10);
    EXPECT_EQ(picture.localRotation(), still);
}

// Runs the routine twice against the same address, once to a reply and once to a failure, and
// reads the overlay to tell the two endings apart.
TEST_F(StartupWidgets, RadialProgressLogsEachFrameWhileDownloadingAndHidesTheOverlayOnceDone) {
    shell::CiclularProgressWiring w = shell::buildCiclularProgress(h.scene(), h.scene().root());
    engine::Object& overlay = h.scene().create("Chargement");
    shell::CiclularProgress& p = *w.progress;
    p.Chargement = overlay;
    p.siteWeb = "https://jeu.example/";
    p.startRoutine(p.RadialProgress(3));
    ASSERT_NE(h.transport.last(), nullptr);
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Get);
    EXPECT_EQ(h.transport.last()->url, "https://jeu.example/");
    h.frames(2);
    EXPECT_EQ(p.bar->fillAmount, 0.0f);
    EXPECT_TRUE(overlay.activeSelf());
    h.transport.reply("https://jeu.example/", "<html></html>");
    // The routine moves on with the frames, so the reply shows its effect only after some have
    // run.
    h.frames(2);
    EXPECT_EQ(p.bar->fillAmount, 0.0f);
    EXPECT_FALSE(overlay.activeSelf());
    // One progress line per frame while downloading (0: the transport reports
    // no partial progress), and none once the download is over.
    const size_t lines = h.log.lines().size();
    ASSERT_GE(lines, 3u);
    // As many "0" lines as lines in all: nothing else was logged during the download.
    EXPECT_EQ(h.log.count("0"), lines);
    h.frames(3);
    EXPECT_EQ(h.log.lines().size(), lines);

    // A failed download leaves the overlay up.
    overlay.setActive(true);
    // The overlay was put back up first because the successful run had hidden it; otherwise this
    // check could not tell a failure from a success.
    p.startRoutine(p.RadialProgress(3));
    h.transport.fail("https://jeu.example/", "timeout");
    h.frames(3);
    EXPECT_TRUE(overlay.activeSelf());
}

// The tagged objects must exist before the drop-down is built, since its options are taken from
// them then. "Autre" has another tag and must not be listed.
class StartupDropdown : public StartupWidgets {
  protected:
    shell::UIDropdownWiring w;
    void SetUp() override {
        for (const char* name : {"Alpha", "Beta", "Gamma"}) h.scene().create(name).tag = "Choix";
        h.scene().create("Autre").tag = "Autre";
        w = shell::buildUIDropdown(h.scene(), h.scene().root(), "Choix");
    }
    std::vector<std::string> options() const {
        std::vector<std::string> out;
        for (const auto& o : w.dropdown->options) out.push_back(o.text);
        return out;
    }
};

// Filling the list logs nothing; only a change of choice does. The id logged is the index counted
// from 0, hence 2 for the third option.
TEST_F(StartupDropdown, ListsTheTaggedObjectsAndLogsEachChoice) {
    EXPECT_EQ(options(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(w.dropdown->value(), 0);
    EXPECT_TRUE(h.log.lines().empty());
    w.dropdown->setValue(2);
    EXPECT_EQ(h.log.texts(), std::vector<std::string>{"Item: Gamma | Id: 2"});
}

// "Beta" stands at index 1 and is added again at 3, so selecting it gives 3. An unknown text
// leaves the choice where it was, and "Delta", added at 4, is selected at once.
TEST_F(StartupDropdown, SelectOptionPicksTheLastEqualOptionOrNothing) {
    w.uiDropdown->AddItemToDropdown("Beta", false);
    w.uiDropdown->SelectOption("Beta");
    EXPECT_EQ(w.dropdown->value(), 3);
    w.uiDropdown->SelectOption("Absent");
    EXPECT_EQ(w.dropdown->value(), 3);
    w.uiDropdown->AddItemToDropdownAndSelect("Delta");
    EXPECT_EQ(w.dropdown->value(), 4);
    EXPECT_EQ(w.dropdown->captionText->text, "Delta");
}

}  // namespace
}  // namespace startup_test
