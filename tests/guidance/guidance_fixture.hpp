#pragma once
// The guidance screens built from their registry rows, as the main scene
// builds them, on a canvas with the shared pseudo text and the shared
// construction-gift object.
#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "guidance/faq.hpp"
#include "guidance/parametre_jeu.hpp"
#include "guidance/staff.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace guidance_test {

using testing_support::url;

struct GuidanceFixture : ::testing::Test {
    testing_support::Harness h;
    app::Contexte contexte;
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Object> cadeau;

    GuidanceFixture() {
        namespace ui = engine::ui;
        canvas = ui::canvas(h.scene(), nullptr, "Canvas").object();
        contexte.pseudo =
            ui::text(h.scene(), *canvas, "Pseudo", ui::corner({0, 0}, 0, 0, 10, 10), "zoé b");
        engine::Object& finir = h.scene().create("FinirConctruction", canvas.get());
        finir.setActive(false);
        cadeau = finir;
        contexte.finirConstruction = cadeau;
    }

    // The row of that component, under `parent` (the canvas by default).
    template <class T>
    T& construire(const char* composant, engine::Object* parent = nullptr) {
        app::Construit c = app::construireEcran(app::ecran(composant), h.scene(),
                                                parent ? *parent : *canvas, contexte);
        return static_cast<T&>(*c.composant);
    }

    bool shown(const engine::Ref<engine::Object>& o) const { return o && o->activeInHierarchy(); }
    template <class C>
    bool shown(const engine::Ref<C>& c) const {
        return c && c->object().activeInHierarchy();
    }
};

// The game-information menu with the staff page and the FAQ in their tabs, as
// the main scene holds them.
struct MenuFixture : GuidanceFixture {
    guidance::ParametreJeu& m = construire<guidance::ParametreJeu>("ParametreJeu");
    guidance::Staff& staff = construire<guidance::Staff>("Staff", m.ParametreJeuStaffPanel.get());
    guidance::Faq& faq = construire<guidance::Faq>("Faq", m.ParametreJeuFaqPanel.get());
};

}  // namespace guidance_test
