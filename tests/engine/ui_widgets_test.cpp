// Drop-down lists and sliders as plain state, the drop-down's open list, and
// what stands in for a picture without an image file.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/dropdown.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/sprite_placeholders.hpp"
#include "tests/engine/ui_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

struct DropdownFixture : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = ui_fixture::canvas(h.scene());
    engine::Ref<engine::Object> object =
        ui_fixture::box(h.scene(), "Percent", *canvas, {100, 400}, {200, 30});
    engine::Ref<engine::Dropdown> dropdown = object->addComponent<engine::Dropdown>();
    engine::Ref<engine::Text> caption =
        h.scene().create("Label", object.get()).addComponent<engine::Text>();
    std::vector<int> heard;

    DropdownFixture() {
        object->addComponent<engine::Image>();
        dropdown->captionText = caption.get();
        dropdown->onValueChanged.addListener([this](int v) { heard.push_back(v); });
    }
};

TEST_F(DropdownFixture, ClearedAndRefilledItGoesBackToTheFirstOptionWithoutTheEvent) {
    dropdown->addOptions(std::vector<std::string>{"", "10", "20", "30"});
    dropdown->setValue(2);
    EXPECT_EQ(caption->text, "20");
    dropdown->clearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "");
    dropdown->addOptions(std::vector<std::string>{"", "pacte", "guerre"});
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->options.size(), 3u);
    EXPECT_EQ(dropdown->options[2].text, "guerre");
    // Out of range is clamped; setting the same value again is silent.
    dropdown->setValue(9);
    dropdown->setValue(2);
    dropdown->setValue(-3);
    EXPECT_EQ(heard, (std::vector<int>{2, 2, 0}));
    dropdown->setValueWithoutNotify(1);
    EXPECT_EQ(caption->text, "pacte");
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(DropdownFixture, ATapOpensTheListAndATapOnAnOptionChoosesIt) {
    dropdown->addOptions(std::vector<std::string>{"bois", "terre", "pierre"});
    testing_support::tap(h, {200, 415});
    ASSERT_TRUE(dropdown->isExpanded());
    ASSERT_TRUE(testing_support::pressButton(h, "Canvas/Dropdown List/Item 2: pierre"));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "pierre");
    // Opened again, a tap beside the list closes it and changes nothing.
    testing_support::tap(h, {200, 415});
    ASSERT_TRUE(dropdown->isExpanded());
    testing_support::tap(h, {1000, 100});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(heard, std::vector<int>{2});
    h.frame();
    EXPECT_EQ(canvas->find("Dropdown List"), nullptr);
}

TEST(UiSlider, ValueIsClampedRoundedAndReported) {
    testing_support::Harness h;
    auto& canvas = ui_fixture::canvas(h.scene());
    auto& o = ui_fixture::box(h.scene(), "Slider", canvas, {100, 100}, {200, 20});
    o.addComponent<engine::Image>();
    auto& s = o.addComponent<engine::Slider>();
    s.minValue = 0;
    s.maxValue = 50;
    s.wholeNumbers = true;
    std::vector<float> heard;
    s.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    struct Case {
        float set;
        float expected;
    } cases[] = {{12.4f, 12}, {12.6f, 13}, {-5, 0}, {80, 50}, {50, 50}};
    for (const auto& c : cases) {
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected) << c.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{12, 13, 0, 50}));
    // The track is where the handle's centre runs: the rectangle less one
    // handle radius (10 for a height of 20) at each end, 110 to 290.
    ASSERT_FLOAT_EQ(engine::Slider::handleRadius(20), 10);
    struct Press {
        float x;
        float expected;
    } presses[] = {{164, 15}, {290, 50}, {299, 50}, {110, 0}, {101, 0}, {200, 25}};
    for (const auto& p : presses) {
        testing_support::tap(h, {p.x, 110});
        EXPECT_FLOAT_EQ(s.value(), p.expected) << p.x;
    }
    // Dragged from the middle to where the handle is drawn at the right end.
    h.scene().input().pressPointer({200, 110});
    h.frame();
    for (float x = 220; x <= 290; x += 10) {
        h.scene().input().movePointer({x, 110});
        h.frame();
    }
    h.scene().input().releasePointer({290, 110});
    h.frame();
    EXPECT_FLOAT_EQ(s.value(), 50);
}

}  // namespace

// What stands in for a picture: the sprite's placeholder while the image shows
// that sprite, else the image's own.
TEST(UiPlaceholder, TheSpritesPlaceholderWinsOverTheImagesOwn) {
    using Shape = engine::Placeholder::Shape;
    engine::SpritePlaceholders sprites;
    sprites.set("Avatar3", {Shape::Initial, {1, 1, 1, 1}, "Portrait 3"});
    struct Case {
        const char* sprite;
        Shape own;
        const engine::SpritePlaceholders* table;
        const char* expected;  // the label shown; nullptr: no placeholder
    } cases[] = {
        {"Avatar3", Shape::Cross, &sprites, "Portrait 3"},
        {"Avatar4", Shape::Cross, &sprites, "own"},
        {"", Shape::Cross, &sprites, "own"},
        {"Avatar3", Shape::Cross, nullptr, "own"},
        {"Avatar4", Shape::None, &sprites, nullptr},
    };
    for (const Case& c : cases) {
        engine::Image image(c.sprite);
        image.placeholder = {c.own, {1, 0, 0, 1}, "own"};
        const engine::Placeholder* p = engine::placeholderOf(image, c.table);
        if (!c.expected) {
            EXPECT_EQ(p, nullptr) << c.sprite;
        } else {
            ASSERT_NE(p, nullptr) << c.sprite;
            EXPECT_EQ(p->label, c.expected) << c.sprite;
        }
    }
}
