#pragma once
// The mailbox's screens built from their registry rows, as the main scene
// wires them: the current pseudo "zoé", the popups' parent, the shared
// construction-gift object and the templates (ContexteSocial); the mailbox
// itself with the compose screen's root (MessagerieFixture).
#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "social/messagerie.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/harness.hpp"

namespace social_test {

using testing_support::url;

// Stands for a row or a screen that opens a popup.
using testing_support::Ouvreur;

struct ContexteSocial : testing_support::ContexteEcrans {
    engine::Ref<Ouvreur> ouvreur;  // "Canvas/Row"

    void SetUp() override {
        ContexteEcrans::SetUp();
        ouvreur = h.scene().create("Row", canvas.get()).addComponent<Ouvreur>();
    }
};

struct MessagerieFixture : ContexteSocial {
    engine::Ref<engine::Object> composeRoot;
    app::Construit ecran;
    engine::Ref<social::Messagerie> m;

    void SetUp() override {
        ContexteSocial::SetUp();
        for (const char* nom : {"NouveauMessageParent", "MessagerieParent"}) {
            app::Construit c = app::construireEcran(app::ecran(nom), h.scene(), *canvas, contexte);
            contexte.enregistrer(nom, c.racine);
            if (app::ecran(nom).cabler) app::ecran(nom).cabler(contexte, c);
            ecran = c;
        }
        composeRoot = contexte.racine("NouveauMessageParent");
        m = engine::Ref<social::Messagerie>(
            dynamic_cast<social::Messagerie*>(ecran.composant.get()));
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
