// The mailbox: its opening, its 18-second step, the tabs and their list
// copies, the counters and badges, and the compose popup it opens.
#include <gtest/gtest.h>

#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/popup_requete.hpp"
#include "shell/screen_manager.hpp"
#include "shell/zone_ecrans.hpp"
#include "social/new_message.hpp"
#include "tests/social/messagerie_fixture.hpp"
#include "tests/support/ui_driver.hpp"

namespace social_test {
namespace {

using social::kTypesRapport;

TEST_F(MessagerieFixture, OpeningAsksOnceWithTheOverlayAndCopiesTheMessagesList) {
    EXPECT_TRUE(h.transport.requests().empty());
    ouvrir();
    ASSERT_EQ(h.transport.requests().size(), 2u);
    EXPECT_EQ(h.transport.requests()[0].url, url("/messagerie?id=zo%C3%A9"));
    EXPECT_EQ(h.transport.requests()[0].method, engine::HttpMethod::Post);
    EXPECT_EQ(h.transport.requests()[0].body, "");
    EXPECT_TRUE(m->Chargement->activeSelf());
    // Only the tab shown at opening gets a list, and it downloads its rows.
    EXPECT_EQ(h.transport.requests()[1].url, url("/messagerie/messages?id=zo%C3%A9"));
    EXPECT_EQ(h.transport.requests()[1].method, engine::HttpMethod::Get);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(copies(k), k == social::kMessages ? 1u : 0u) << k;

    h.transport.reply(url("/messagerie?"), R"({"message":{
        "messagerie":"Messages","nombre_message":"0",
        "rapportCombat":"Combats","nombre_rapportCombat":"00",
        "rapportDeChasse":"Chasses","nombre_rapportChasse":"3",
        "rapportCommerce":"Commerce","nombre_rapportCommerce":"",
        "rapportEspionnage":"Espionnage",
        "messageWarning":"Attention","messageDanger":"Refus"}})");
    h.frame();
    EXPECT_FALSE(m->Chargement->activeSelf());
    const char* legendes[] = {"Messages", "Combats", "Chasses", "Commerce", "Espionnage"};
    const char* compteurs[] = {"0", "00", "3", "", ""};
    // Only the exact text "0" hides a badge; a missing counter reads "".
    const bool badges[] = {false, true, true, true, true};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(kTypesRapport[k].badge);
        EXPECT_EQ(m->onglets[k].legende->text, legendes[k]);
        EXPECT_EQ(m->onglets[k].compteur->text, compteurs[k]);
        EXPECT_EQ(m->onglets[k].badge->activeSelf(), badges[k]);
    }
    EXPECT_TRUE(m->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(m->MessageSuccessText->text, "Refus");

    // Closing hides the screen; its step stops with it.
    m->DestroyScriptInstance();
    EXPECT_FALSE(ecran.racine->activeSelf());
    h.runFor(20);
    EXPECT_EQ(requetesEcran(), 1u);
}

TEST_F(MessagerieFixture, WithNoTabShownItStillAsksOnceAtOpeningAndOncePerEighteenSecondsStrictly) {
    for (auto& o : m->onglets) o.panneau->setActive(false);
    ouvrir();
    EXPECT_EQ(requetesEcran(), 1u);
    h.runFor(17.9);
    EXPECT_EQ(requetesEcran(), 1u);
    h.runFor(0.2);
    EXPECT_EQ(requetesEcran(), 2u);
    // Periodic requests show no overlay.
    h.transport.reply(url("/messagerie?"), "{}");
    h.frame();
    const size_t suivante = h.transport.requests().size();
    EXPECT_FALSE(m->Chargement->activeSelf());
    h.runFor(17.8);
    EXPECT_EQ(requetesEcran(), 2u);
    h.runFor(0.3);
    EXPECT_EQ(requetesEcran(), 3u);
    EXPECT_FALSE(m->Chargement->activeSelf());
    EXPECT_EQ(h.transport.requests().size(), suivante + 1);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(copies(k), 0u) << k;
        EXPECT_EQ(telechargements(k), 0u) << k;
    }
}

TEST_F(MessagerieFixture, ATabCopiesAtOnceAndLeavesThePeriodicStepWhereItWas) {
    ouvrir();
    // The periodic step, a little over 18 seconds on: a second copy of the
    // messages list beside the first, which goes 20 seconds after its creation.
    h.runFor(18.05);
    EXPECT_EQ(telechargements(social::kMessages), 2u);
    EXPECT_EQ(copies(social::kMessages), 2u);
    const double periodique = h.time();

    h.runFor(5);
    m->Combat();
    EXPECT_TRUE(m->onglets[social::kCombat].panneau->activeSelf());
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(m->onglets[k].panneau->activeSelf(), k == social::kCombat) << k;
    EXPECT_EQ(telechargements(social::kCombat), 1u);
    EXPECT_EQ(requetesEcran(), 2u);

    // The next periodic copy comes 13 seconds later, for the shown tab only;
    // the hidden tab's copies live out their 20 seconds.
    h.runFor(periodique + 17.9 - h.time());
    EXPECT_EQ(telechargements(social::kCombat), 1u);
    EXPECT_EQ(copies(social::kMessages), 1u);
    h.runFor(0.3);
    EXPECT_EQ(telechargements(social::kCombat), 2u);
    EXPECT_EQ(telechargements(social::kMessages), 2u);
    EXPECT_EQ(requetesEcran(), 3u);
    EXPECT_EQ(copies(social::kCombat), 2u);
    h.runFor(2);
    EXPECT_EQ(copies(social::kMessages), 0u);
}

TEST_F(MessagerieFixture, AFailedRequestLogsAndKeepsWhatTheScreenShows) {
    ouvrir();
    h.transport.reply(url("/messagerie?"), R"({"message":{"messagerie":"Messages","nombre_message":"2"}})");
    h.frame();
    h.runFor(18.1);
    h.transport.fail(url("/messagerie?"), "Connection refused");
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: Connection refused"));
    EXPECT_EQ(m->onglets[social::kMessages].legende->text, "Messages");
    EXPECT_EQ(m->onglets[social::kMessages].compteur->text, "2");
    EXPECT_TRUE(m->onglets[social::kMessages].badge->activeSelf());
}

TEST_F(MessagerieFixture, ComposeOpensInTheComposeRootWithTheMailboxsRequestAndCloses) {
    ouvrir();
    h.transport.reply(url("/messagerie?"), "{}");
    h.frame();
    const size_t avant = h.transport.requests().size();
    m->NouveauM();
    EXPECT_TRUE(composeRoot->activeSelf());
    ASSERT_EQ(composeRoot->childCount(), 1u);
    engine::Object* copie = composeRoot->child(0);
    EXPECT_EQ(copie->name(), "NewMessage");
    EXPECT_TRUE(copie->activeInHierarchy());
    ASSERT_EQ(h.transport.requests().size(), avant + 1);
    EXPECT_EQ(h.transport.last()->url, url("/messagerie?id=zo%C3%A9"));
    EXPECT_EQ(h.transport.last()->owner, "Canvas/MessagerieParent");
    h.transport.reply(url("/messagerie?"), R"({"messagerie":{"envoyerMessage":"Envoyer"}})");
    h.frame();
    auto* popup = copie->getComponent<social::NewMessage>();
    EXPECT_EQ(popup->EnvoyerNouveauMessageButtonText->text, "Envoyer");
    EXPECT_EQ(popup->DestinateurNouveauMessageInput->text, "");

    // A second opening makes a second copy; each close destroys its copy.
    m->NouveauM();
    EXPECT_EQ(composeRoot->childCount(), 2u);
    popup->DestroyScriptInstance();
    h.frame();
    EXPECT_EQ(composeRoot->childCount(), 1u);

    // The hub's home button hides the compose root.
    auto& hub = h.scene().create("Hub", canvas.get()).addComponent<shell::ScreenManager>();
    hub.NouveauMessageParent = composeRoot;
    hub.BtnMenu();
    EXPECT_FALSE(composeRoot->activeSelf());
}

// Laid out as the main scene lays the screens out, in the screens' area at
// its smallest (the reference size), the popups the mailbox opens over it,
// the message view and the compose popup, keep clear of its row of tabs and
// their badges: none of the row shows cut through by a popup's edge.
TEST_F(ContexteSocial, ThePopupsOverTheMailboxKeepClearOfItsTabsAndBadges) {
    namespace ui = engine::ui;
    engine::Scene& s = h.scene();
    engine::Object& ecrans = ui::element(s, *canvas, "Ecrans", shell::zoneEcrans());
    contexte.popups = ui::element(s, *canvas, "PopupsEcrans", shell::zoneEcrans());
    app::Construit mailbox;
    for (const char* nom : {"NouveauMessageParent", "MessagerieParent"}) {
        mailbox = app::construireEcran(app::ecran(nom), s, ecrans, contexte);
        contexte.enregistrer(nom, mailbox.racine);
        if (app::ecran(nom).cabler) app::ecran(nom).cabler(contexte, mailbox);
    }
    auto* m = dynamic_cast<social::Messagerie*>(mailbox.composant.get());
    ASSERT_NE(m, nullptr);
    mailbox.racine->setActive(true);
    h.frame();
    std::string compteurs;
    for (const social::TypeRapport& t : kTypesRapport)
        compteurs += std::string(compteurs.empty() ? "" : ",") + "\"" + t.cleCompteur + "\":\"3\"";
    ASSERT_TRUE(h.transport.reply(url("/messagerie?"), R"({"message":{)" + compteurs + "}}"));
    h.frame();
    engine::Object* vue =
        shell::ouvrirPopup(*m, contexte.modeles.viewMessage, contexte.popups.get(),
                           url("/messagerie/contenu?id=m1&fil=f1"));
    m->NouveauM();
    ASSERT_NE(vue, nullptr);
    engine::Object* compose = contexte.racine("NouveauMessageParent")->find("NewMessage");
    ASSERT_NE(compose, nullptr);
    engine::LayoutSystem::layoutNow(s);

    const engine::Rect zone = engine::rectOf(ecrans)->rect();
    for (engine::Object* popup : {vue, compose}) {
        SCOPED_TRACE(popup->name());
        ASSERT_TRUE(popup->activeInHierarchy());
        EXPECT_TRUE(testing_support::framed(h, *popup));
        const engine::Rect p = engine::rectOf(*popup)->rect();
        EXPECT_TRUE(p.xMin() >= zone.xMin() && p.xMax() <= zone.xMax() && p.yMin() >= zone.yMin() &&
                    p.yMax() <= zone.yMax());
        for (const social::Messagerie::Onglet& o : m->onglets)
            for (engine::Object* rangee : {o.bouton.get(), o.badge.get()}) {
                ASSERT_TRUE(rangee && rangee->activeInHierarchy());
                const engine::Rect r = engine::rectOf(*rangee)->rect();
                EXPECT_FALSE(p.xMin() < r.xMax() && r.xMin() < p.xMax() && p.yMin() < r.yMax() &&
                             r.yMin() < p.yMax())
                    << "its edge cuts through " << rangee->path();
            }
    }
}

TEST_F(MessagerieFixture, TheComposeReplyIsDroppedWhenTheMailboxIsHiddenFirst) {
    ouvrir();
    h.transport.reply(url("/messagerie?"), "{}");
    h.frame();
    m->NouveauM();
    ecran.racine->setActive(false);
    h.transport.reply(url("/messagerie?id=zo%C3%A9"), R"({"messagerie":{"envoyerMessage":"Envoyer"}})");
    h.frame();
    auto* popup = composeRoot->child(0)->getComponent<social::NewMessage>();
    EXPECT_EQ(popup->EnvoyerNouveauMessageButtonText->text, "");
}

TEST_F(MessagerieFixture, TheMailboxStaysOpenWhileTheGiftShows) {
    ouvrir();
    cadeau->setActive(true);
    h.runFor(18.1);
    EXPECT_TRUE(ecran.racine->activeSelf());
    EXPECT_EQ(requetesEcran(), 2u);
}

}  // namespace
}  // namespace social_test
