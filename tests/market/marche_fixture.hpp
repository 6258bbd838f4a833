#pragma once
// The market built from its registry row as the main scene wires it: the
// current pseudo "zoé", the popups' parent, the profile card's template, the
// shared construction-gift object (which the market does not watch).
#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "market/marche.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/harness.hpp"

namespace market_test {

using testing_support::url;

struct MarcheFixture : testing_support::ContexteEcrans {
    app::Construit ecran;
    engine::Ref<market::Marche> m;

    void SetUp() override {
        ContexteEcrans::SetUp();
        ecran = app::construireEcran(app::ecran("Marche"), h.scene(), *canvas, contexte);
        m = engine::Ref<market::Marche>(dynamic_cast<market::Marche*>(ecran.composant.get()));
        ASSERT_TRUE(m);
    }

    // As the building panel's market buttons do: the root and one tab shown.
    void ouvrir(const engine::Ref<engine::Object>& onglet) {
        for (const engine::Ref<engine::Object>* o :
             {&m->MarcheEchangesParent, &m->MarcheVentesParent, &m->MarcheAchatParent})
            (*o)->setActive(*o == onglet);
        ecran.racine->setActive(true);
        h.frame();
    }
    size_t fetches() const { return h.transport.countTo(url("/marche?")); }
    size_t offres() const { return h.transport.countTo(url("/marche/offres?")); }
    size_t ventes() const { return h.transport.countTo(url("/marche/ventes?")); }
};

// A market reply: `marche` holds the members given, `message` the messages.
inline std::string reponse(const std::string& membres, const std::string& messages = "") {
    return R"({"marche":{)" + membres + R"(},"message":{)" + messages + "}}";
}

}  // namespace market_test
