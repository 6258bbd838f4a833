// The training-ground panel opened from a training ground's ring and detail
// panel: the two variants' addresses, the costs and the requirement, the
// duration and the countdown, and the order that alone, once accepted, puts
// the band's figure and countdown on the plot.
#include "town/setting_entrainement.hpp"

#include <gtest/gtest.h>

#include "tests/town/panneaux_fixture.hpp"
#include "town/chantier.hpp"
#include "town/objets_ville.hpp"

namespace {

using namespace town_tests;

// The common start of both addresses below. Replying to this prefix answers the waiting request
// whichever of the two it is.
constexpr const char* kService = "http://jeu.test/assemblee/detailserviceassemblee?";
constexpr const char* kConditions =
    "http://jeu.test/assemblee/detailserviceassemblee?id=zo%C3%A9&nom=entr_olbarek&emplacement=27";
// The order differs from the conditions only by action=construction, placed before the id.
constexpr const char* kOrdre =
    "http://jeu.test/assemblee/detailserviceassemblee?action=construction&id=zo%C3%A9&nom=entr_"
    "olbarek&emplacement=27";

// A reply for "entr_olbarek": `plus` members first (they win), `suite` at the
// top level.
std::string reponseEntrainement(const std::string& plus = "", const std::string& suite = "") {
    // `plus` is pasted in as it is, so it must end with a comma, unlike the argument of `existant`
    // in the resource-field tests; `suite` must begin with one. A member given in `plus` appears
    // twice in the object and the first is the one read.
    return R"({"entr_olbarek":{)" + plus +
           R"("nom":"Olbarek","niveau":"2","temps_construction":90,"tempsEncours":0,)"
           R"("bois":"100","terre":"80","pierre":"60","nourriture":"40",)"
           R"("ressourcesBois":1,"ressourcesTerre":0,"ressourcesPierre":1,"ressourcesNourriture":0,)"
           R"("LaboratoireNiveau":"Laboratoire niveau 3","niveauTerrain":3,"niveauSup":3})" +
           suite + "}";
}

// Kept apart from ::testing::Test so that the table tests can build a new town for each row. The
// steps follow a player's path: ouvrirAnneau opens the ring, then `conditions` asks from the ring
// while `ordre` goes on through the detail panel. An ASSERT in these helpers leaves only the
// helper, not the test that called it.
struct EntrainementSeul : PanneauxVilleSeuls {
    // Set by ouvrirAnneau and owned by the scene. It must not be used once the ring has been
    // destroyed and a frame has run.
    town::SettingsDetailBatimentMin* anneau = nullptr;
    // Every copy under the popups' parent, the hidden ones too, in creation
    // order.
    std::vector<town::SettingEntrainement*> copies() {
        // The children are walked directly because an order works through an inactive copy, which
        // has to be counted as well.
        std::vector<town::SettingEntrainement*> out;
        for (size_t i = 0; i < popups->childCount(); ++i)
            if (auto* p = popups->child(i)->getComponent<town::SettingEntrainement>())
                out.push_back(p);
        return out;
    }
    // The newest copy, shown or hidden; after an order it is the order's hidden one.
    town::SettingEntrainement* panneau() {
        auto tous = copies();
        return tous.empty() ? nullptr : tous.back();
    }
    // Conditions and orders together, in the order sent, whether answered or not.
    std::vector<std::string> envoyes() const {
        std::vector<std::string> out;
        for (const auto& r : h.transport.requests())
            if (r.url.find("/assemblee/") != std::string::npos) out.push_back(r.url);
        return out;
    }
    // The training ground on plot 27, its ring's reply applied.
    void ouvrirAnneau() {
        construire(instantane({{27, batiment("terrain", 2)}}));
        presser("27");
        // The ring is looked up only after the detail reply has been applied, with `TempsEncours`
        // at 0 so that no works are under way on the plot.
        repondre(detail("terrain", R"("nom":"Terrain","TempsEncours":0)"));
        anneau = ouvert<town::SettingsDetailBatimentMin>();
        ASSERT_NE(anneau, nullptr);
    }
    void conditions() {
        ouvrirAnneau();
        anneau->BtEntrainementCondition("entr_olbarek");
        ASSERT_NE(panneau(), nullptr);
    }
    // The order, from the detail panel the ring's upgrade opens.
    void ordre() {
        ouvrirAnneau();
        anneau->Btnbatiments();
        // The detail panel that the ring opens is looked up after this frame.
        h.frame();
        auto* detail = ouvert<town::SettingsDetailBatiment>();
        ASSERT_NE(detail, nullptr);
        detail->BtEntrainer("entr_olbarek");
        ASSERT_NE(panneau(), nullptr);
    }
    size_t figures() { return tous<town::EntrainementScript>().size(); }
    size_t comptes() { return tous<town::TimerBatment>().size(); }
};

struct Entrainement : ::testing::Test, EntrainementSeul {};

// Both requests go through a copy of the same template. The one for the conditions stays visible
// with its overlay while it waits; the one for the order is inactive although its request has gone
// out.
TEST_F(Entrainement, TheConditionsAreShownAndTheOrderHiddenEachWithItsAddress) {
    conditions();
    EXPECT_EQ(envoyes(), std::vector<std::string>{kConditions});
    EXPECT_TRUE(panneau()->object().activeInHierarchy());
    EXPECT_TRUE(panneau()->Chargement->activeSelf());
    EXPECT_EQ(panneau()->arme_arc_pontes, "entr_olbarek");
    EXPECT_EQ(panneau()->emplacements, "27");
    anneau->Btnbatiments();
    h.frame();
    ouvert<town::SettingsDetailBatiment>()->BtEntrainer("entr_olbarek");
    EXPECT_EQ(envoyes(), (std::vector<std::string>{kConditions, kOrdre}));
    // The newest copy is now the order's, no longer the conditions' copy checked above.
    EXPECT_FALSE(panneau()->object().activeSelf());
}

// The requirement is met when `niveauTerrain` is at least `niveauSup`: 3 for 3 and 4 for 3 pass, 2
// for 3 does not. Each row gets its own town, so no panel is carried over.
TEST(EntrainementTable, TheCostsTheirMarksAndTheRequirement) {
    struct Cas {
        int terrain, requis;
        bool atteint;
    };
    for (const Cas& cas : {Cas{3, 3, true}, Cas{2, 3, false}, Cas{4, 3, true}}) {
        SCOPED_TRACE(cas.terrain);
        PanneauxVilleSeuls f;
        f.construire(instantane({{27, batiment("terrain", 2)}}));
        f.presser("27");
        ASSERT_TRUE(f.h.transport.reply(kDetail, detail("terrain", R"("TempsEncours":0)")));
        f.h.frame();
        f.ouvert<town::SettingsDetailBatimentMin>()->BtEntrainementCondition("entr_olbarek");
        // Ends with a comma and goes in first, so these two levels win over the 3 and 3 that the
        // standard reply holds.
        const std::string niveaux = "\"niveauTerrain\":" + std::to_string(cas.terrain) +
                                    ",\"niveauSup\":" + std::to_string(cas.requis) + ",";
        ASSERT_TRUE(f.h.transport.reply(kService, reponseEntrainement(niveaux)));
        f.h.frame();
        town::SettingEntrainement& p = *f.ouvert<town::SettingEntrainement>();
        EXPECT_EQ(p.ServiceTitreText->text, "Olbarek NV 2");
        EXPECT_EQ(p.ServiceTextTerrain->text, "Laboratoire niveau 3");
        EXPECT_EQ(p.ValideService->activeSelf(), cas.atteint);
        EXPECT_EQ(p.NonValideService->activeSelf(), !cas.atteint);
        EXPECT_EQ(p.ServiceTextTerrain->color, cas.atteint ? town::SettingEntrainement::kVert
                                                           : town::SettingEntrainement::kRouge);
        const char* couts[] = {"100", "80", "60", "40"};
        // The marks follow the reply's four `ressources...` flags, in the order of the costs. The
        // client does not compare the amounts with the stocks itself.
        const bool suffit[] = {true, false, true, false};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(p.ServiceCout[i]->text, couts[i]);
            EXPECT_EQ(p.ServiceCout[i]->color, suffit[i] ? town::SettingEntrainement::kVert
                                                         : town::SettingEntrainement::kRouge);
            EXPECT_EQ(p.ValideServiceRessource[i]->object().activeSelf(), suffit[i]);
            EXPECT_EQ(p.NonValideServiceRessource[i]->object().activeSelf(), !suffit[i]);
        }
        EXPECT_FALSE(p.Chargement->activeSelf());
    }
}

// 90061 s is 86400 + 3600 + 60 + 1, one of each unit. The first frame after the reply shows that
// duration; the next replaces it with the countdown, 30 less the 2 s already gone.
TEST_F(Entrainement, TheDurationInTheDayFormAndTheCountdownFromTheRequest) {
    conditions();
    // The reply comes two seconds after the request: the countdown counts
    // from the request.
    h.runFor(2);
    ASSERT_TRUE(
        h.transport.reply(kService, reponseEntrainement(R"("temps_construction":90061,"tempsEncours":30,)")));
    h.frame();
    EXPECT_EQ(panneau()->ServiceTemps->text, "01j:01h:01m:01s");
    h.frame();
    EXPECT_EQ(panneau()->ServiceTemps->text, "00:00:28");
    h.runFor(10);
    EXPECT_EQ(panneau()->ServiceTemps->text, "00:00:18");
    h.runFor(30);
    // 42 s have passed since the request, more than the 30 given. The text stays at the last
    // second instead of going to zero or below.
    EXPECT_EQ(panneau()->ServiceTemps->text, "00:00:01");
    // No training running: the duration stays, in the day form past a day.
    anneau->BtEntrainementCondition("entr_olbarek");
    ASSERT_TRUE(h.transport.reply(kService, reponseEntrainement(R"("temps_construction":90061,)")));
    h.frame();
    // Five seconds pass to show that nothing counts down: `tempsEncours` is 0 in this reply.
    h.runFor(5);
    EXPECT_EQ(panneau()->ServiceTemps->text, "01j:01h:01m:01s");
}

// Acceptance means a reply to an order with neither a danger nor a warning; a reply with no
// message at all counts as accepted. A reply to the conditions places nothing, though it carries
// the same members.
TEST(EntrainementTable, OnlyAnAcceptedOrderPlacesTheFigureAndMarksThePlot) {
    struct Cas {
        const char* nom;
        // Selects the path: the order through the detail panel, or the conditions from the ring.
        bool parOrdre;
        const char* suite;
        bool echec;
        bool place;
    };
    const Cas cas[] = {
        {"conditions", false, "", false, false},
        {"accepted order", true, R"(,"message":{"messageSuccess":"Entraînement lancé."})", false,
         true},
        {"order without message", true, "", false, true},
        {"refused order", true, R"(,"message":{"messageDanger":"Ressources insuffisantes."})",
         false, false},
        {"warned order", true, R"(,"message":{"messageWarning":"Déjà en cours."})", false, false},
        {"failed order", true, "", true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EntrainementSeul f;
        if (c.parOrdre)
            f.ordre();
        else
            f.conditions();
        // Counted after the request has gone out but before its answer, so that only the effect of
        // the reply is measured.
        const size_t figures = f.figures(), comptes = f.comptes();
        if (c.echec)
            ASSERT_TRUE(f.h.transport.fail(kService, "refusée"));
        else
            ASSERT_TRUE(f.h.transport.reply(kService, reponseEntrainement("", c.suite)));
        // The extra frames and the second after them give a late placement time to show up, and
        // the order's copy time to be destroyed.
        f.h.frame();
        f.h.frame();
        f.h.runFor(1);
        EXPECT_EQ(f.figures(), figures + (c.place ? 1 : 0));
        EXPECT_EQ(f.comptes(), comptes + (c.place ? 1 : 0));
        EXPECT_EQ(f.vue().enregistrement(27)["entr_type"].texte(), c.place ? "entr_olbarek" : "");
        // Entrainement answers true while the plot is free, hence the negation.
        EXPECT_EQ(f.vue().Entrainement(27), !c.place);
        if (c.place) {
            auto* figure = f.tous<town::EntrainementScript>().back();
            EXPECT_EQ(figure->object().name(), "entr_olbarek");
            EXPECT_EQ(figure->j, 27);
            // The new countdown takes `temps_construction`, 90, and not the reply's
            // `tempsEncours`, which is 0.
            EXPECT_EQ(f.tous<town::TimerBatment>().back()->dure, 90);
        }
        // The order's hidden copy goes once its reply is in; the conditions
        // stay until closed.
        EXPECT_EQ(f.copies().size(), c.parOrdre ? 0u : 1u);
    }
}

// The copy is made by hand so that its link to the town view can be cleared before the routine
// starts. The ring runs the routine, as it does for a real order.
TEST_F(Entrainement, WithoutATownViewTheOrderPlacesNothing) {
    ouvrirAnneau();
    // `this->` is needed because the local variable hides the method of the same name.
    const size_t figures = this->figures();
    town::SettingEntrainement* copie = nullptr;
    {
        engine::Object* o = h.scene().instantiate(anneau->SettingEntrainements, popups);
        copie = o->getComponent<town::SettingEntrainement>();
        copie->extendedFlycam = {};
        anneau->startRoutine(
            copie->ListeEntrainement(std::string(kService) + "action=construction&id=zo%C3%A9",
                                     "entr_olbarek", "27"),
            *copie);
    }
    ASSERT_TRUE(h.transport.reply(kService, reponseEntrainement()));
    h.frame();
    h.frame();
    EXPECT_EQ(this->figures(), figures);
    EXPECT_TRUE(vue().Entrainement(27));
    // The copy is destroyed even though it had no town to place anything in.
    EXPECT_TRUE(copies().empty());
}

// "27b" begins with a valid plot: a conversion that stops at the first non-digit, as std::stoi
// does, would read 27 and place the figure there. The whole text has to be a number.
TEST_F(Entrainement, TheTemplateCarriesTheTownViewAndAPlotThatIsNoNumberPlacesNothing) {
    ouvrirAnneau();
    engine::Object* o = h.scene().instantiate(anneau->SettingEntrainements, popups);
    auto* copie = o->getComponent<town::SettingEntrainement>();
    // Checked on a copy straight from the template, before any routine runs, so the link must come
    // from the way the template was built.
    EXPECT_EQ(copie->extendedFlycam.get(), &vue());
    anneau->startRoutine(
        copie->ListeEntrainement(std::string(kService) + "action=construction&id=zo%C3%A9",
                                 "entr_olbarek", "27b"),
        *copie);
    ASSERT_TRUE(h.transport.reply(kService, reponseEntrainement()));
    h.frame();
    EXPECT_TRUE(tous<town::EntrainementScript>().empty());
}

// The order's routine belongs to the ring that started it. When the ring is destroyed the hidden
// copy must go too, or it would stay under the popups' parent with nothing left to finish it.
TEST_F(Entrainement, AnOrderWhoseOpenerGoesBeforeItsReplyGoesWithIt) {
    ouvrirAnneau();
    anneau->BtEntrainer("entr_olbarek");
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(envoyes(), std::vector<std::string>{kOrdre});
    anneau->DestroyScriptInstance();
    h.frame();
    EXPECT_TRUE(copies().empty());
    // Its reply, if it still comes, is dropped: nothing is placed.
    (void)h.transport.reply(kService, reponseEntrainement());
    // The result of the reply is ignored because the request may already be gone with the ring;
    // either way the town must be unchanged after this frame.
    h.frame();
    EXPECT_EQ(figures(), 0u);
    EXPECT_TRUE(vue().Entrainement(27));
}

}  // namespace
