#pragma once
// The mailbox built from its registry row, as the main scene wires it: the
// current pseudo, the popups' parent, the compose screen's root and the
// templates of the compose popup and the message view.
#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "social/messagerie.hpp"
#include "tests/support/harness.hpp"

namespace social_test {

inline std::string url(const std::string& pathAndQuery) {
    return std::string(testing_support::Harness::kBase) + pathAndQuery;
}

struct MessagerieFixture : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Object> popups;
    engine::Ref<engine::Object> cadeau;
    engine::Ref<engine::Object> composeRoot;
    app::Contexte contexte;
    app::Construit ecran;
    engine::Ref<social::Messagerie> m;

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
        for (const char* nom : {"NouveauMessageParent", "MessagerieParent"}) {
            app::Construit c = app::construireEcran(app::ecran(nom), h.scene(), *canvas, contexte);
            contexte.enregistrer(nom, c.racine);
            if (app::ecran(nom).cabler) app::ecran(nom).cabler(contexte, c);
            ecran = c;
        }
        composeRoot = contexte.racine("NouveauMessageParent");
        m = engine::Ref<social::Messagerie>(dynamic_cast<social::Messagerie*>(ecran.composant.get()));
        ASSERT_TRUE(m);
    }

    // The hub's mailbox button.
    void ouvrir() {
        ecran.racine->setActive(true);
        h.frame();
    }
    // List copies currently under the tab of kind k.
    size_t copies(std::size_t k) const { return m->onglets[k].parent->childCount(); }
    // List downloads of kind k so far.
    size_t telechargements(std::size_t k) const {
        return h.transport.countTo(url(std::string("/") + social::kTypesRapport[k].lien + "?"));
    }
    size_t requetesEcran() const { return h.transport.countTo(url("/messagerie?")); }
};

}  // namespace social_test
