// The four close rules, applied by common::fermer to a screen that sits on a
// child of a shown root: what is left of the screen and of its root once the
// frame has ended.
#include "common/fermeture_cadeau.hpp"

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "tests/support/harness.hpp"

namespace {

using common::Fermeture;

struct Ecran : engine::Component {};

TEST(Fermeture, EachRuleLeavesTheScreenAndItsRootAsItSays) {
    struct Cas {
        Fermeture regle;
        bool ecranReste, ecranMontre, racineMontree;
    };
    const Cas cas[] = {
        {Fermeture::Cacher, true, false, true},
        {Fermeture::Detruire, false, false, true},
        {Fermeture::DetruireSousRacine, false, false, false},
        {Fermeture::CacherRacine, true, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.regle));
        testing_support::Harness h;
        engine::Ref<engine::Object> racine(h.scene().create("Racine"));
        engine::Ref<engine::Object> objet(h.scene().create("Ecran", racine.get()));
        auto& ecran = objet->addComponent<Ecran>();
        h.frame();
        common::fermer(ecran, c.regle);
        // Hidden at once whenever it is to go, so that nothing of it runs again.
        if (!c.ecranReste) {
            EXPECT_FALSE(objet->activeSelf());
        }
        h.frame();
        ASSERT_EQ(static_cast<bool>(objet), c.ecranReste);
        if (objet) {
            EXPECT_EQ(objet->activeSelf(), c.ecranMontre);
        }
        EXPECT_EQ(racine->activeSelf(), c.racineMontree);
    }
}

}  // namespace
