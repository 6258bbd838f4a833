// Layers: what is opened later lies above what was there.
#include <gtest/gtest.h>

#include "common/champs.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/event_system.hpp"
#include "tests/support/harness.hpp"

namespace {

namespace ui = engine::ui;

// Two areas of one canvas, each with a screen over the same middle of the
// window, all hidden; the bar is a shown sibling of the areas.
struct Deux {
    engine::Object* ecrans;
    engine::Object* premier;
    engine::Object* bandeau;
    engine::Object* invite;
};

Deux construire(testing_support::Harness& h) {
    engine::Object& canvas = ui::canvas(h.scene(), nullptr, "Canvas", 0).object();
    Deux d{};
    d.ecrans = &ui::element(h.scene(), canvas, "Ecrans", ui::fill());
    d.premier = &ui::panel(h.scene(), *d.ecrans, "Premier", ui::at(0, 0, 400, 300)).object();
    ui::panel(h.scene(), *d.ecrans, "Second", ui::at(0, 0, 400, 300)).object().setActive(false);
    d.bandeau = &ui::element(h.scene(), canvas, "Bandeau", ui::fill());
    d.invite = &ui::panel(h.scene(), *d.bandeau, "Invite", ui::at(0, 0, 300, 200)).object();
    d.premier->setActive(false);
    d.invite->setActive(false);
    return d;
}

engine::Object* dessus(testing_support::Harness& h) {
    return h.events().hitObject(h.scene(), h.scene().input().screenSize * 0.5f);
}

TEST(Ouvrir, WhatOpensLastIsOnTopAndWhatIsShownAlreadyKeepsItsPlace) {
    testing_support::Harness h;
    Deux d = construire(h);
    engine::Object* second = d.ecrans->find("Second");

    common::ouvrir(engine::Ref<engine::Object>(d.premier));
    EXPECT_EQ(dessus(h), d.premier);
    // A prompt of another area, opened after: over the screen.
    common::ouvrir(engine::Ref<engine::Object>(d.invite));
    EXPECT_EQ(dessus(h), d.invite);
    // A screen opened after the prompt: over it, and over its own siblings.
    common::ouvrir(engine::Ref<engine::Object>(second));
    EXPECT_EQ(dessus(h), second);
    common::ouvrir(engine::Ref<engine::Object>(d.premier));
    EXPECT_EQ(dessus(h), second) << "a shown screen was lifted again";
    // Shown again after it was hidden: on top.
    d.invite->setActive(false);
    common::ouvrir(engine::Ref<engine::Object>(d.invite));
    EXPECT_EQ(dessus(h), d.invite);
}

}  // namespace
