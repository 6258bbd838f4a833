#pragma once
// What a screen built alone from its registry row is wired to, as the main
// scene wires it: a canvas, the current pseudo "zoé", the popups' parent, the
// shared construction-gift object (hidden) and the templates built from
// their rows.
#include <gtest/gtest.h>

#include <memory>

#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "shell/coquille.hpp"
#include "shell/header.hpp"
#include "tests/support/harness.hpp"

namespace testing_support {

// Hands `entete` to the screens and templates built from `contexte` from now
// on, as the main scene hands them its header bar (Contexte::coquille).
inline void donnerEntete(app::Contexte& contexte, shell::Header& entete) {
    auto coquille = contexte.coquille ? std::make_shared<shell::Coquille>(*contexte.coquille)
                                      : std::make_shared<shell::Coquille>();
    coquille->entete = entete;
    contexte.coquille = coquille;
}

struct ContexteEcrans : ::testing::Test {
    Harness h;
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Object> popups;
    engine::Ref<engine::Object> cadeau;
    app::Contexte contexte;

    void SetUp() override {
        namespace ui = engine::ui;
        canvas = ui::canvas(h.scene(), nullptr, "Canvas").object();
        contexte.pseudo = ui::text(h.scene(), *canvas, "Pseudo", ui::at(0, 340, 200, 20), "zoé");
        popups = ui::element(h.scene(), *canvas, "Popups", ui::fill());
        cadeau = h.scene().create("FinirConctruction", canvas.get());
        cadeau->setActive(false);
        contexte.popups = popups;
        contexte.finirConstruction = cadeau;
        app::construireModeles(contexte);
    }
};

}  // namespace testing_support
