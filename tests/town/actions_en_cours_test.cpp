// The running-actions screen built from its registry row: its fetch and
// polls, the counters by element position, the lists its buttons open, the
// copies of an open list and their lives, the list area's close, and a
// failed fetch.
#include "town/actions_en_cours.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "app/screens.hpp"
#include "common/types_action_en_cours.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"
#include "town/lignes_actions_en_cours.hpp"
#include "warfare/espionnage.hpp"
#include "warfare/recrutement.hpp"

namespace {

using testing_support::Harness;

using testing_support::url;
// The id is percent-encoded UTF-8, and the tests compare whole addresses, so the screen must
// encode the player's name exactly this way in both the counters' fetch and the lists' requests.
const std::string kFetch = url("/empire/construction?id=zo%C3%A9");
std::string liste(const char* type) { return url("/empire/construction/") + type + "?id=zo%C3%A9"; }

struct ActionsEnCoursTest : testing_support::ContexteEcrans {
    app::Construit ecran;
    engine::Ref<town::ActionsEnCours> a;

    void SetUp() override {
        ContexteEcrans::SetUp();
        // The screen is built here but only started by ouvrir(), so a test can still change its
        // panels before the first frame. The cast gives null if the registry row built another
        // component, and the assertion then stops the test.
        ecran = app::construireEcran(app::ecran("ActionsEnCours"), h.scene(), *canvas, contexte);
        a = engine::Ref<town::ActionsEnCours>(dynamic_cast<town::ActionsEnCours*>(ecran.composant.get()));
        ASSERT_TRUE(a);
    }
    // Activating the root and running one frame is enough for the first fetch to be sent; its
    // reply stays pending until repondre().
    void ouvrir() {
        ecran.racine->setActive(true);
        h.frame();
    }
    // The frame after the reply lets the screen apply it. A failed assertion leaves only this
    // helper, not the calling test, so later checks still run and may fail as a consequence.
    void repondre(const std::string& corps) {
        ASSERT_TRUE(h.transport.reply(url("/empire/construction?"), corps));
        h.frame();
    }
    // The trailing question mark keeps the lists' requests, which continue with a slash, out of
    // this count.
    size_t fetches() const { return h.transport.countTo(url("/empire/construction?")); }
    // The key's lookup result is dereferenced unchecked, so the key must be one of the known
    // kinds; a key such as pelerinage must not be passed.
    const town::ActionsEnCours::Liste& l(const char* cle) const {
        return a->listes[*common::typeActionEnCours(cle)];
    }
    size_t copies(const char* cle) const { return l(cle).parent->childCount(); }
    bool montre(size_t slot) const { return a->ImageEncours[slot]->object().activeSelf(); }
};

TEST_F(ActionsEnCoursTest, TheCountersFollowTheElementsAndASlotButtonOpensItsKindsList) {
    ouvrir();
    ASSERT_EQ(h.transport.requests().size(), 1u);
    EXPECT_EQ(h.transport.requests()[0].url, kFetch);
    EXPECT_EQ(h.transport.requests()[0].method, engine::HttpMethod::Post);
    EXPECT_EQ(h.transport.requests()[0].body, "");
    // Nothing open before a reply: the area alone.
    a->BtnEnCours(0);
    EXPECT_TRUE(a->LesActionsEnCoursPanel->activeSelf());
    for (const auto& x : a->listes) EXPECT_FALSE(x.panneau->activeSelf());
    a->DestroyScriptInstance();

    repondre(R"([{"typeencours":"batiments","nb":2},{"typeencours":"chasse","nb":1}])");
    EXPECT_TRUE(montre(0));
    EXPECT_EQ(a->EnCoursText[0]->text, " 2");
    // The sprite follows the kind and not the slot: the constructions are in slot 0 but use sprite
    // 2, and the hunts in slot 1 use sprite 3.
    EXPECT_EQ(a->ImageEncours[0]->sprite, a->SpriteEncours[2]);
    EXPECT_TRUE(montre(1));
    EXPECT_EQ(a->EnCoursText[1]->text, " 1");
    EXPECT_EQ(a->ImageEncours[1]->sprite, a->SpriteEncours[3]);
    for (size_t i = 2; i < 7; ++i) EXPECT_FALSE(montre(i)) << i;

    ASSERT_TRUE(testing_support::pressButton(h, a->ImageEncours[1]->object().path(),
                                             testing_support::PressMode::DirectClick));
    EXPECT_TRUE(a->LesActionsEnCoursPanel->activeSelf());
    // Checking every kind, not only the hunts, proves that the press opened one list and left the
    // other six closed.
    for (const common::TypeActionEnCours& t : common::kTypesActionEnCours)
        EXPECT_EQ(l(t.cle.data()).panneau->activeSelf(), t.cle == "chasse") << t.cle;
    EXPECT_EQ(copies("chasse"), 1u);
    EXPECT_EQ(h.transport.last()->url, liste("chasse"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Get);

    // The copy shows the hunting rows; the placeholder its empty text.
    ASSERT_TRUE(h.transport.reply(liste("chasse"), R"([{"nb":"0","aucune":"Aucune chasse en cours"}])"));
    h.frames(2);
    // One copy was counted above, so the first hunting row found under the parent belongs to the
    // copy that received this reply.
    auto* ligne = l("chasse").parent->getComponentInChildren<town::Chasser>();
    ASSERT_NE(ligne, nullptr);
    EXPECT_TRUE(ligne->AucuneChasseEncoursPanel->activeSelf());
    EXPECT_EQ(ligne->AucuneChasseEncoursText->text, " Aucune chasse en cours");

    // Slot 0 switches to the constructions; a slot past the reply opens none.
    a->BtnEnCours(0);
    EXPECT_TRUE(l("batiments").panneau->activeSelf());
    EXPECT_FALSE(l("chasse").panneau->activeSelf());
    EXPECT_EQ(h.transport.last()->url, liste("batiments"));
    // The reply held two elements, so slot 2 has no kind: the area stays up, but the list open
    // until now is closed.
    a->BtnEnCours(2);
    EXPECT_TRUE(a->LesActionsEnCoursPanel->activeSelf());
    for (const auto& x : a->listes) EXPECT_FALSE(x.panneau->activeSelf());
    a->BtnEnCours(-1);
    // Two requests in all, one for the hunts and one for the constructions: neither slot 2 nor
    // slot -1 sent anything.
    EXPECT_EQ(h.transport.countTo(url("/empire/construction/")), 2u);
}

TEST_F(ActionsEnCoursTest, ASlotHoldsItsElementsPositionWhateverTheOthersAre) {
    // Entries left out of a case's slots are null by aggregate initialisation, so a short list
    // also demands that the remaining slots be hidden.
    struct Cas {
        const char* nom;
        const char* reponse;
        const char* slots[7];  // the text of each shown slot, nullptr for hidden
    };
    // The cases run in order on one screen. The fourth relies on the third having filled all seven
    // slots: its single element must then hide slots 1 to 6.
    const Cas cas[] = {
        {"an unknown key keeps its slot hidden",
         R"([{"typeencours":"batiments","nb":2},{"typeencours":"pelerinage","nb":5},{"typeencours":"convois","nb":3}])",
         {" 2", nullptr, " 3"}},
        {"no nb, or nb as text, reads 0", R"([{"typeencours":"recherches"},{"typeencours":"recrutement","nb":"4"}])", {" 0", " 0"}},
        {"past the seventh is ignored",
         R"([{"typeencours":"recrutement","nb":1},{"typeencours":"recherches","nb":2},{"typeencours":"batiments","nb":3},)"
         R"({"typeencours":"chasse","nb":4},{"typeencours":"espionnage","nb":5},{"typeencours":"convois","nb":6},)"
         R"({"typeencours":"ressources","nb":7},{"typeencours":"batiments","nb":8}])",
         {" 1", " 2", " 3", " 4", " 5", " 6", " 7"}},
        {"a later reply hides what it no longer holds", R"([{"typeencours":"chasse","nb":1}])", {" 1"}},
        {"no array hides every slot", R"({"typeencours":"chasse","nb":1})", {}},
    };
    ouvrir();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The reply is applied directly, past the transport and without a frame, so the slots must
        // be up to date as soon as the call returns.
        a->appliquer(common::ReponseServeur(c.reponse));
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(montre(i), c.slots[i] != nullptr) << i;
            if (c.slots[i]) {
                EXPECT_EQ(a->EnCoursText[i]->text, c.slots[i]) << i;
            }
        }
    }
    // The icons are the kinds', in the seventh case's order.
    a->appliquer(common::ReponseServeur(cas[2].reponse));
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(a->ImageEncours[i]->sprite, a->SpriteEncours[i]);
    // The unknown key's slot, opened, opens nothing.
    a->appliquer(common::ReponseServeur(cas[0].reponse));
    // In the first case the unknown key is element 1 and the convoys element 2. Slot 1 therefore
    // opens nothing, while slot 2 still opens the convoys: hidden elements do not shift those
    // after them.
    a->BtnEnCours(1);
    for (const auto& x : a->listes) EXPECT_FALSE(x.panneau->activeSelf());
    a->BtnEnCours(2);
    EXPECT_TRUE(l("convois").panneau->activeSelf());
}

// Each counter stands over the fixed button of the kind it counts, whatever
// its slot: the demo's first element, the constructions' " 0", stood over the
// convoys' button.
TEST_F(ActionsEnCoursTest, EachCounterStandsOverItsKindsButton) {
    // Every known kind must have an entry here, since the search further down dereferences its
    // result without comparing it to the end.
    const std::pair<const char*, const char*> boutons[] = {
        {"recrutement", "BtnRecrutementsEnCours"}, {"recherches", "BtnRecherchesEnCours"},
        {"batiments", "BtnConstructionsEnCours"},  {"chasse", "BtnChassesEnCours"},
        {"espionnage", "BtnEspionnagesEnCours"},   {"convois", "BtnLivraisonEnCours"},
        {"ressources", "BtnProductionsEnCours"}};
    ouvrir();
    for (
        const char* reponse :
        {R"([{"typeencours":"batiments","nb":0},{"typeencours":"convois","nb":1},{"typeencours":"recrutement","nb":3},)"
         R"({"typeencours":"recherches","nb":1},{"typeencours":"pelerinage","nb":1},{"typeencours":"chasse","nb":1},)"
         R"({"typeencours":"ressources","nb":2}])",
         R"([{"typeencours":"ressources","nb":2},{"typeencours":"espionnage","nb":1},{"typeencours":"convois","nb":1}])"}) {
        SCOPED_TRACE(reponse);
        const common::ReponseServeur r(reponse);
        a->appliquer(r);
        // The slots move with the kinds they count, so a frame runs before their rectangles are
        // read.
        h.frame();
        // The bound is the smaller of seven and the reply's length, so each slot read has an
        // element. The second reply checks slots 0 to 2 only.
        for (size_t slot = 0; slot < 7 && static_cast<long long>(slot) < r.taille(); ++slot) {
            const std::string cle = r[slot]["typeencours"].texte();
            // An unknown kind, slot 4 of the first reply, has no button to stand over and is
            // skipped while hidden.
            if (!montre(slot)) continue;
            const engine::Rect icone = engine::rectOf(a->ImageEncours[slot]->object())->rect();
            for (const auto& [kind, nom] : boutons) {
                engine::Object* b = ecran.racine->find(std::string("BoutonsEnCours/") + nom);
                ASSERT_NE(b, nullptr) << nom;
                const engine::Rect rb = engine::rectOf(*b)->rect();
                // Only the horizontal position is compared, and strictly: an icon centred on a
                // button's very edge is over neither neighbour.
                const bool dessus = icone.center().x > rb.x && icone.center().x < rb.xMax();
                EXPECT_EQ(dessus, cle == kind) << "slot " << slot << " (" << cle << ") and " << nom;
            }
            // The count beside the icon stays over the same button.
            const engine::Rect texte = engine::rectOf(a->EnCoursText[slot]->object())->rect();
            const auto sien = std::find_if(std::begin(boutons), std::end(boutons),
                                           [&](const auto& b) { return cle == b.first; });
            const engine::Rect propre =
                engine::rectOf(*ecran.racine->find(std::string("BoutonsEnCours/") + sien->second))
                    ->rect();
            // The icon needs only its centre over the button, but the text must fit within the
            // button's whole width.
            EXPECT_GE(texte.x, propre.x) << slot;
            EXPECT_LE(texte.xMax(), propre.xMax()) << slot;
        }
    }
}

TEST_F(ActionsEnCoursTest, APollComesStrictlyAfterTenSecondsAndAFailedOneLeavesTheCounters) {
    ouvrir();
    repondre(R"([{"typeencours":"batiments","nb":2}])");
    // This is the time the poll is counted from. The loop below takes half-second frames while the
    // next one would still end within ten seconds of it; the 1e-9 absorbs rounding in the sum.
    const double t0 = a->temps;
    while (h.time() + 0.5 <= t0 + 10.0 + 1e-9) h.frame(0.5);
    EXPECT_EQ(fetches(), 1u);
    // This frame is the first to end past ten seconds, so the second fetch must come in it.
    h.frame(0.5);
    ASSERT_EQ(fetches(), 2u);
    EXPECT_EQ(h.transport.last()->url, kFetch);
    ASSERT_TRUE(h.transport.fail(url("/empire/construction?"), "refused"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    EXPECT_TRUE(montre(0));
    EXPECT_EQ(a->EnCoursText[0]->text, " 2");

    // Hidden it fetches nothing; shown again after a while it fetches at once.
    ecran.racine->setActive(false);
    // Twenty-five seconds spans two poll periods, so a hidden screen that went on polling would
    // raise the count.
    h.runFor(25);
    EXPECT_EQ(fetches(), 2u);
    ecran.racine->setActive(true);
    h.frame();
    EXPECT_EQ(fetches(), 3u);
}

TEST_F(ActionsEnCoursTest, AnOpenListIsCopiedAtEveryPollAndEachCopyGoesTenSecondsAfterItCame) {
    ouvrir();
    repondre(R"([{"typeencours":"convois","nb":1}])");
    const double debut = a->temps;
    // Runs up to t seconds after the first fetch. The duration is taken from the current time, so
    // successive calls need rising values.
    auto jusqua = [&](double t) { h.runFor(debut + t - h.time()); };
    jusqua(5);
    a->BtnEnCours(0);
    EXPECT_EQ(copies("convois"), 1u);
    // The poll at 10 s makes a second copy beside the opening's.
    jusqua(10.1);
    EXPECT_EQ(fetches(), 2u);
    // Only the first fetch was ever answered, so the second copy comes with the poll itself and
    // does not wait for its reply.
    EXPECT_EQ(copies("convois"), 2u);
    const double poll = a->temps;
    // The opening's copy goes 10 s after it came.
    jusqua(14.9);
    EXPECT_EQ(copies("convois"), 2u);
    // The opening's copy came at 5 s and is due to go at 15 s, so the checks stand a tenth of a
    // second either side of it.
    jusqua(15.1);
    EXPECT_EQ(copies("convois"), 1u);
    // The next poll's copy replaces the first poll's.
    h.runFor(poll + 10.1 - h.time());
    EXPECT_EQ(fetches(), 3u);
    EXPECT_EQ(copies("convois"), 1u);
    // One request for the opening at 5 s and one for each poll, near 10 s and 20 s: every copy
    // asks for its own rows.
    EXPECT_EQ(h.transport.countTo(liste("convois")), 3u);
    for (const char* autre : {"batiments", "chasse", "recherches", "recrutement", "espionnage", "ressources"})
        EXPECT_EQ(copies(autre), 0u) << autre;

    // Closed, the area makes no more copies; those made go at their time.
    a->DestroyScriptInstance();
    EXPECT_FALSE(a->LesActionsEnCoursPanel->activeSelf());
    for (const auto& x : a->listes) EXPECT_FALSE(x.panneau->activeSelf());
    EXPECT_TRUE(ecran.racine->activeSelf());
    // The root is still active, so polls go on near 30 s and 40 s and bring the fetches from three
    // to five. The last copy, made near 20 s, goes near 30 s without a successor.
    h.runFor(20.5);
    EXPECT_EQ(fetches(), 5u);
    EXPECT_EQ(h.transport.countTo(liste("convois")), 3u);
    EXPECT_EQ(copies("convois"), 0u);
}

TEST_F(ActionsEnCoursTest, EachFixedButtonOpensItsKindWithItsRowsAndAShownListIsCopiedAtTheStart) {
    // Each button, with the row type of its list.
    using A = town::ActionsEnCours;
    struct Bouton {
        const char* cle;
        void (A::*bouton)();
        bool (*ligne)(const engine::Object& copie);
    };
    // The null pointer argument only serves to deduce the row type. The unary plus turns the inner
    // lambda, which captures nothing, into a plain function pointer, so all the kinds fit in one
    // array.
    auto rangee = []<class T>(T*) {
        return +[](const engine::Object& copie) { return copie.getComponentInChildren<T>() != nullptr; };
    };
    const Bouton boutons[] = {
        {"convois", &A::BtnLivraisonEnCours, rangee((town::LivraisonEncours*)nullptr)},
        {"batiments", &A::BtnConstructionsEnCours, rangee((town::Construction*)nullptr)},
        {"recherches", &A::BtnRecherchesEnCours, rangee((town::Recherche*)nullptr)},
        {"recrutement", &A::BtnRecrutementsEnCours, rangee((warfare::Recrutement*)nullptr)},
        {"espionnage", &A::BtnEspionnagesEnCours, rangee((warfare::Espionnages*)nullptr)},
        {"chasse", &A::BtnChassesEnCours, rangee((town::Chasser*)nullptr)},
        {"ressources", &A::BtnProductionsEnCours, rangee((town::Production*)nullptr)},
    };
    // A list panel shown when the screen first starts is copied with the fetch.
    a->LesActionsEnCoursPanel->setActive(true);
    // This must come before ouvrir(), because the copy under test is the one made when the screen
    // starts.
    l("recherches").panneau->setActive(true);
    ouvrir();
    EXPECT_EQ(copies("recherches"), 1u);
    ASSERT_EQ(h.transport.requests().size(), 2u);
    EXPECT_EQ(h.transport.requests()[0].url, kFetch);
    EXPECT_EQ(h.transport.requests()[1].url, liste("recherches"));
    // Answers the starting copy's request now, so that it is not still pending when the loop asks
    // for the same address again.
    ASSERT_TRUE(h.transport.reply(liste("recherches"), "[]"));

    // The counters' fetch is never answered here: the fixed buttons open their lists without it.
    for (const Bouton& b : boutons) {
        SCOPED_TRACE(b.cle);
        ((*a).*b.bouton)();
        for (const common::TypeActionEnCours& t : common::kTypesActionEnCours)
            EXPECT_EQ(l(t.cle.data()).panneau->activeSelf(), t.cle == b.cle) << t.cle;
        EXPECT_EQ(h.transport.last()->url, liste(b.cle));
        ASSERT_TRUE(h.transport.reply(liste(b.cle), R"([{"nb":"1","nom":"x"}])"));
        h.frames(2);
        const engine::Object& parent = *l(b.cle).parent;
        // The newest copy is the last child. It matters for the researches, whose starting copy
        // still stands before it.
        EXPECT_TRUE(b.ligne(*parent.child(parent.childCount() - 1)));
    }
}

}  // namespace
