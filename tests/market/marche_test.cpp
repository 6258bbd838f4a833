// The market: its requests (the opening, the refresh, a purchase per
// resource, an offer), its list copies by tab and their lives, the tiers'
// locks and colours, the build-a-market panel, the drop-downs a reply keeps
// or resets, its messages, failures and close buttons.
#include <gtest/gtest.h>

#include "market/lignes_marche.hpp"
#include "shell/list_view/table_view.hpp"
#include "shell/screen_manager.hpp"
#include "tests/market/marche_fixture.hpp"
#include "tests/support/ui_driver.hpp"

namespace market_test {
namespace {

using testing_support::pressButton;
using testing_support::PressMode;

// The market's own requests begin with this address; purchases and offers append their parameters
// to it. The é of the pseudo travels as its two UTF-8 bytes, percent-encoded: %C3%A9.
const std::string kFetch = url("/marche?id=zo%C3%A9");

// Members for a reply's `marche` object, without braces or trailing comma, so what a test appends
// must begin with a comma. The four offer texts and the four demand texts come after an empty
// first option: "Terre" is option 2 and "de la nourriture" option 4.
constexpr const char* kOptions =
    R"("MarcheOffreBois":"Bois","MarcheOffreTerre":"Terre","MarcheOffrePierre":"Pierre",)"
    R"("MarcheOffreNourriture":"Nourriture","MarcheDemandeBois":"du bois","MarcheDemandeTerre":"de la terre",)"
    R"("MarcheDemandePierre":"de la pierre","MarcheDemandeNourriture":"de la nourriture")";

// Follows the requests in the order they are sent, from the opening to two offers, and compares
// each address whole. The replies to the purchases repeat the market level and the options, so the
// tier buttons stay usable and the drop-downs have positions to choose.
TEST_F(MarcheFixture, EveryRequestGoesToItsExactAddressAndTheOfferLeavesTheTypedTexts) {
    ouvrir(m->MarcheEchangesParent);
    ASSERT_EQ(h.transport.requests().size(), 3u);
    EXPECT_EQ(h.transport.requests()[0].url, kFetch);
    EXPECT_EQ(h.transport.requests()[0].method, engine::HttpMethod::Post);
    EXPECT_EQ(h.transport.requests()[0].body, "");
    EXPECT_TRUE(m->Chargement->activeSelf());
    // The two copies of the offers list download their rows.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(h.transport.requests()[i].url, url("/marche/offres?id=zo%C3%A9"));
        EXPECT_EQ(h.transport.requests()[i].method, engine::HttpMethod::Get);
    }
    ASSERT_TRUE(pressButton(h, "Canvas/MarcheParent/MarcheEchangesPanel/MarcheAchatButton",
                            PressMode::DirectClick));
    // The question mark matters: it keeps the waiting "/marche/offres?" requests from matching. A
    // level of 2 shows the market's content instead of the build-a-market panel.
    h.transport.reply(url("/marche?"), reponse(std::string(kOptions) + R"(,"NiveauMarche":2)"));
    h.frame();
    EXPECT_FALSE(m->Chargement->activeSelf());

    // One buy per resource, each button with its own tier.
    const char* types[] = {"bois", "terre", "pierre", "nourriture"};
    // `r` follows the order of kRessourcesMarche, whose names differ from the words sent to the
    // server: with r = 2 and k = 1 the button is ButtonAchat2Fer and the request ends in
    // "&achat&type=pierre&offre=2".
    for (std::size_t r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(types[r] + std::to_string(k + 1));
            ASSERT_TRUE(
                pressButton(h, m->paliers[r][k].bouton->object().path(), PressMode::DirectClick));
            EXPECT_EQ(m->paliers[r][k].bouton->object().name(),
                      std::string("ButtonAchat") + std::to_string(k + 1) +
                          market::kRessourcesMarche[r].nom);
            EXPECT_EQ(h.transport.last()->url,
                      kFetch + "&achat&type=" + types[r] + "&offre=" + std::to_string(k + 1));
            EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
            EXPECT_TRUE(m->Chargement->activeSelf());
            // Brings the overlay down before the next press, so that its return is due to that
            // press.
            h.transport.reply(url("/marche?"),
                              reponse(std::string(kOptions) + R"(,"NiveauMarche":2)"));
            h.frame();
            EXPECT_FALSE(m->Chargement->activeSelf());
        }

    // The offer: the texts as typed, unchecked, and the options' positions.
    m->MarcheVenteNombreOffreInput->setText("1 000&x");
    m->MarcheVenteNombreDemandeInput->setText("-3");
    m->MarcheVenteTypeOffreDropdownLabel->setValue(2);
    m->MarcheVenteTypeDemandeDropdownLabel->setValue(4);
    m->BtnOffrir();
    // The space becomes %20 and the ampersand %26, so the typed text stays one parameter instead
    // of opening another. The types go as positions, not as texts.
    EXPECT_EQ(
        h.transport.last()->url,
        kFetch + "&offrir&nombre_offre=1%20000%26x&type_offre=2&nombre_demande=-3&type_demande=4");
    EXPECT_TRUE(m->Chargement->activeSelf());
    // Brings the same options again, so the chosen demand survives; the last request of this test
    // relies on it and still sends type_demande=4.
    h.transport.reply(url("/marche?"), reponse(kOptions, R"("messageSuccess":"Offre en ligne")"));
    h.frame();
    EXPECT_EQ(m->MarcheVenteNombreOffreInput->text, "1 000&x");
    EXPECT_EQ(m->MarcheVenteNombreDemandeInput->text, "-3");
    EXPECT_EQ(m->MessageSuccessTexts->text, "Offre en ligne");
    // Nothing chosen is the empty first option.
    m->MarcheVenteTypeOffreDropdownLabel->setValue(0);
    m->MarcheVenteNombreOffreInput->setText("");
    m->BtnOffrir();
    EXPECT_EQ(h.transport.last()->url,
              kFetch + "&offrir&nombre_offre=&type_offre=0&nombre_demande=-3&type_demande=4");
}

// Half-second steps add up exactly in floating point, which lets the test stand right on the
// 18-second limit and then one step past it.
TEST_F(MarcheFixture, OnThePurchaseTabItFetchesStrictlyAfterEighteenSecondsAndCopiesNoList) {
    ouvrir(m->MarcheAchatParent);
    // Takes down the opening's overlay; left up, it would fail the check below that a periodic
    // fetch shows none.
    h.transport.reply(url("/marche?"), "{}");
    // The opening's offer copy waits, hidden with its tab, and downloads nothing.
    EXPECT_EQ(m->parentsEchange->childCount(), 1u);
    // 36 frames of half a second: exactly 18 seconds, not yet due.
    h.frames(36, 0.5);
    EXPECT_EQ(fetches(), 1u);
    h.frame(0.5);
    ASSERT_EQ(fetches(), 2u);
    EXPECT_EQ(h.transport.last()->url, kFetch);
    // Periodic fetches show no overlay.
    EXPECT_FALSE(m->Chargement->activeSelf());
    // Counted from the fetch just made, 36 steps would again end at exactly 18 seconds, so the
    // third fetch needs 37.
    h.frames(37, 0.5);
    EXPECT_EQ(fetches(), 3u);
    EXPECT_EQ(offres(), 0u);
    EXPECT_EQ(ventes(), 0u);
    // The opening's copy went at the first refresh, tab or no tab.
    EXPECT_EQ(m->parentsEchange->childCount(), 0u);
    EXPECT_EQ(m->parentsVente->childCount(), 0u);
}

// Two removal rules meet here: the opening's copy leaves at the first refresh, the others 20
// seconds after they were made. With a refresh every 18 seconds, an old copy and its successor
// overlap for about two seconds.
TEST_F(MarcheFixture, OnTheExchangeTabOfferCopiesComeEveryEighteenSecondsAndLiveTwenty) {
    ouvrir(m->MarcheEchangesParent);
    // Taken after the opening frame, so the moments below count from the opening and not from the
    // start of the clock.
    const double t0 = h.time();
    auto copies = [&] { return m->parentsEchange->childCount(); };
    // The opening's copy and a twenty-second one.
    EXPECT_EQ(copies(), 2u);
    EXPECT_EQ(offres(), 2u);
    // Each copy reports on the market's message panel and opens cards from
    // the card template under the popups' parent.
    h.transport.reply(url("/marche/offres?"), R"([{"nbOffre":1,"vendeur":"Soumaoro"}])");
    h.frames(2);
    auto* cellule =
        m->parentsEchange->child(0)->getComponentInChildren<market::MarcheEchangeBehaviourScript>();
    ASSERT_NE(cellule, nullptr);
    EXPECT_EQ(cellule->zimor.get(), m->MessageSuccessPanel.get());
    EXPECT_EQ(cellule->MessageSuccessText.get(), m->MessageSuccessTexts.get());
    EXPECT_EQ(cellule->parents.get(), popups.get());
    EXPECT_TRUE(cellule->profil);

    // At 18.1 the opening's copy has gone and the refresh has added one, which leaves two; at 20.1
    // the twenty-second one has expired, which leaves one; at 36.2 the second refresh has added
    // another while the copy from 18 is still within its 20 seconds.
    const std::pair<double, size_t> moments[] = {{18.1, 2}, {20.1, 1}, {36.2, 2}};
    for (auto [t, attendu] : moments) {
        // Runs just the time still missing, so the frames already played are not counted twice.
        h.runFor(t0 + t - h.time());
        EXPECT_EQ(copies(), attendu) << "at " << t << " s";
    }
    // Two downloads at the opening and one at each of the two refreshes.
    EXPECT_EQ(offres(), 4u);
    EXPECT_EQ(fetches(), 3u);
    EXPECT_EQ(ventes(), 0u);
}

// The opening makes an offers copy whichever tab is shown, and a shown sales tab gets its own list
// besides. Under the hidden exchange tab the offers copy counts as a child but downloads nothing.
TEST_F(MarcheFixture, OnTheSalesTabItCopiesTheSalesListBesideTheOpeningsOfferCopy) {
    ouvrir(m->MarcheVentesParent);
    EXPECT_EQ(m->parentsEchange->childCount(), 1u);
    EXPECT_EQ(m->parentsVente->childCount(), 1u);
    EXPECT_EQ(ventes(), 1u);
    EXPECT_EQ(h.transport.countTo(url("/marche/ventes?id=zo%C3%A9")), 1u);
    EXPECT_EQ(offres(), 0u);
    h.runFor(18.1);
    EXPECT_EQ(m->parentsEchange->childCount(), 0u);
    // The first sales copy is 18.1 seconds old, so it is still there beside the one the refresh
    // added.
    EXPECT_EQ(m->parentsVente->childCount(), 2u);
    EXPECT_EQ(offres(), 0u);
    // A tab button switches the tabs; a list tab shown without a list gets
    // one at once, and the refreshes copy it again.
    ASSERT_TRUE(pressButton(h, "Canvas/MarcheParent/MarcheEchangesPanel/MarcheEchangeButton",
                            PressMode::DirectClick));
    EXPECT_TRUE(m->MarcheEchangesParent->activeSelf());
    EXPECT_FALSE(m->MarcheVentesParent->activeSelf());
    EXPECT_FALSE(m->MarcheAchatParent->activeSelf());
    h.frame();
    EXPECT_EQ(offres(), 1u);
    EXPECT_EQ(m->parentsEchange->childCount(), 1u);
    h.runFor(18.1);
    // The refresh follows the tab now shown: the offers gain a copy and the sales stay at 2.
    EXPECT_EQ(offres(), 2u);
    EXPECT_EQ(ventes(), 2u);
    // Back on the sales tab once its copies have gone: a fresh one at once.
    h.runFor(3);
    // The last sales copy was made near 18 seconds and lives 20, and about 39 have passed: copies
    // expire under a hidden tab too.
    EXPECT_EQ(m->parentsVente->childCount(), 0u);
    ASSERT_TRUE(pressButton(h, "Canvas/MarcheParent/MarcheEchangesPanel/MarcheVenteButton",
                            PressMode::DirectClick));
    h.frame();
    EXPECT_EQ(ventes(), 3u);
    EXPECT_EQ(m->parentsVente->childCount(), 1u);
    EXPECT_EQ(offres(), 2u);
}

// The twenty-second copy goes on ageing while the market is hidden, but the opening's copy waits
// for a refresh, and a hidden market makes none.
TEST_F(MarcheFixture, HiddenItFetchesNothingWhileItsCopiesExpireAndShownAgainItFetchesAtOnce) {
    ouvrir(m->MarcheEchangesParent);
    h.runFor(5);
    // Hides the root and leaves the exchange tab chosen, so showing the root again is enough to
    // come back to it.
    m->fermer1();
    EXPECT_FALSE(ecran.racine->activeSelf());
    h.runFor(30);
    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(offres(), 2u);
    // The timed copy has expired after 35 seconds; the one left is the opening's.
    EXPECT_EQ(m->parentsEchange->childCount(), 1u);
    // The opening is not repeated; the first frame shown refreshes.
    ecran.racine->setActive(true);
    h.frame();
    // More than 18 seconds have passed since the last fetch, so a refresh is due on this first
    // frame. It makes a single offers copy: 2 downloads become 3.
    EXPECT_EQ(fetches(), 2u);
    EXPECT_EQ(offres(), 3u);
    h.frame();
    EXPECT_EQ(m->parentsEchange->childCount(), 1u);
}

// One row of the table below: a tier and the state in which the reply should leave it.
struct Palier {
    // Index into the market's tiers, 0 to 3, in the order Cauris, Or, Fer, Nourriture.
    std::size_t ressource;
    // Counted from 1 like the reply's keys, so the test subtracts 1 to index the tier.
    int palier;
    const char* bloquer;  // the lock flag as written in the reply; "" for none
    // First and second requirement: red when the level held is below the required one, green when
    // it is equal or above.
    bool rouge1, rouge2;  // when locked
};

// One reply carries all the cases. Two of its members speak of the market's level and serve
// different ends: NiveauMarche picks the panel shown, MarcheNv is compared with the tiers'
// requirements.
TEST_F(MarcheFixture, OnlyALockFlagOfOneLocksATierAndItsRequirementsAreRedBelowTheRequiredLevel) {
    ouvrir(m->MarcheAchatParent);
    // Warehouse 4, market 3, barracks 5000000000, silo 0 (missing).
    const std::string membres =
        std::string(kOptions) +
        R"(,"NiveauMarche":1,"EntrepotNv":4,"MarcheNv":3,)"
        R"("CaserneNv":5000000000,)"
        R"("1":{"bloquerCauris":1,"EntrepotCaurisniveau":5,"MarcheCaurisniveau":3,)"
        R"("ressourceCauris":"500 bois","marcheCaurisAcheter":"Acheter",)"
        R"("niveauEntrepotCauris":"Entrepôt 5","niveauMarcheCauris":"Marché 3",)"
        R"("bloquerFer":1,"EntrepotFerniveau":4,"CaserneFerniveau":4999999999,)"
        R"("bloquerNourriture":1,"Siloniveau":1,"Marcheniveau":2,"bloquerOr":0},)"
        R"("2":{"bloquerCauris":2,"bloquerOr":1,"EntrepotOrniveau":0,"MarcheOrniveau":4,)"
        R"("bloquerFer":1.0,"bloquerNourriture":"1"},)"
        R"("3":{"EntrepotCaurisniveau":9})";
    h.transport.reply(url("/marche?"), reponse(membres));
    h.frame();
    const Palier paliers[] = {
        {0, 1, "1", true, false},   // 4 < 5 red; 3 = 3 green
        {2, 1, "1", false, false},  // 4 = 4; 5000000000 > 4999999999
        {3, 1, "1", true, false},   // 0 < 1; 3 > 2
        {1, 1, "0", false, false},   {0, 2, "2", false, false},
        {1, 2, "1", false, true},  // 4 > 0; 3 < 4
        {2, 2, "1.0", false, false}, {3, 2, "\"1\"", false, false},
        {0, 3, "", false, false},
    };
    for (const Palier& p : paliers) {
        const market::Marche::Palier& t =
            m->paliers[p.ressource][static_cast<std::size_t>(p.palier - 1)];
        SCOPED_TRACE(t.bouton->object().name() + " flag " + p.bloquer);
        // Compares the flag as written in the reply, so 1.0 and the quoted "1" count as unlocked,
        // like 0, 2 and a missing flag.
        const bool bloque = std::string(p.bloquer) == "1";
        // The buy button and the two requirements take each other's place.
        EXPECT_EQ(t.bouton->object().activeSelf(), !bloque);
        for (std::size_t e = 0; e < 2; ++e) {
            EXPECT_EQ(t.exigences[e]->object().activeSelf(), bloque) << e;
            if (bloque) {
                const bool rouge = e == 0 ? p.rouge1 : p.rouge2;
                EXPECT_EQ(t.exigences[e]->color,
                          rouge ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1))
                    << e;
            }
        }
    }
    const market::Marche::Palier& bois = m->paliers[0][0];
    EXPECT_EQ(bois.quantite->text, "500 bois");
    EXPECT_EQ(bois.libelle->text, "Acheter");
    EXPECT_EQ(bois.exigences[0]->text, "Entrepôt 5");
    EXPECT_EQ(bois.exigences[1]->text, "Marché 3");
    EXPECT_EQ(bois.exigences[0]->object().name(), "NiveauEntrepotCauris1Text");
    // The second requirement depends on the resource: Fer asks for the barracks where Cauris asks
    // for the market.
    EXPECT_EQ(m->paliers[2][1].exigences[1]->object().name(), "NiveauCaserneFer2Text");
    EXPECT_EQ(m->paliers[3][2].quantite->object().name(), "QuantiteAchat3NourritureText");
    EXPECT_TRUE(m->MarcheEchangesPanel->activeSelf());
    EXPECT_FALSE(m->MarcheNiveauPanel->activeSelf());
}

// A level of 0 and a missing level are treated alike. The choice of panel does not stop the rest
// of the reply from being applied: tiers, options and button texts are filled while their panel is
// hidden.
TEST_F(MarcheFixture, WithoutAMarketTheBuildAMarketPanelShowsAndEverythingIsStillFilled) {
    ouvrir(m->MarcheAchatParent);
    for (const char* niveau : {R"("NiveauMarche":0,)", ""}) {
        SCOPED_TRACE(niveau);
        h.transport.reply(
            url("/marche?"),
            reponse(std::string(niveau) + kOptions +
                    R"(,"MarcheNiveauMarche":"Construisez un marché","marcheButtonAchat":"Achats",)"
                    R"("1":{"bloquerOr":1,"ressourceOr":"300 terre"})"));
        h.frame();
        EXPECT_TRUE(m->MarcheNiveauPanel->activeSelf());
        EXPECT_FALSE(m->MarcheEchangesPanel->activeSelf());
        EXPECT_EQ(m->MarcheNiveauMessageText->text, "Construisez un marché");
        EXPECT_EQ(m->MarcheAchatButtonText->text, "Achats");
        EXPECT_EQ(m->paliers[1][0].quantite->text, "300 terre");
        // activeSelf is the object's own flag, so it shows the tier's lock and not the hiding of
        // the whole content panel.
        EXPECT_FALSE(m->paliers[1][0].bouton->object().activeSelf());
        EXPECT_EQ(m->MarcheVenteTypeOffreDropdownLabel->options.size(), 5u);
        m->fermer();
        ouvrir(m->MarcheAchatParent);
        // Lets the next refresh fall due, so that a request is waiting for the reply of the next
        // round or the one after the loop.
        h.runFor(18.1);
    }
    // A market shows the content again.
    h.transport.reply(url("/marche?"), reponse(R"("NiveauMarche":1)"));
    h.frame();
    EXPECT_FALSE(m->MarcheNiveauPanel->activeSelf());
    EXPECT_TRUE(m->MarcheEchangesPanel->activeSelf());
}

// Each drop-down is judged on its own texts: a change in one list resets that choice and leaves
// the other alone. The offers sent along the way also give the next reply a request to answer.
TEST_F(MarcheFixture, AReplyKeepsTheChosenResourcesWhileTheirOptionsStayTheSame) {
    ouvrir(m->MarcheVentesParent);
    h.transport.reply(url("/marche?"), reponse(kOptions));
    h.frame();
    engine::Dropdown& offre = *m->MarcheVenteTypeOffreDropdownLabel;
    engine::Dropdown& demande = *m->MarcheVenteTypeDemandeDropdownLabel;
    ASSERT_EQ(offre.options.size(), 5u);
    EXPECT_EQ(offre.options[0].text, "");
    EXPECT_EQ(offre.options[3].text, "Pierre");
    EXPECT_EQ(demande.options[4].text, "de la nourriture");
    offre.setValue(2);
    demande.setValue(4);
    m->MarcheVenteNombreOffreInput->setText("200");

    // The periodic reply brings the same options: the choice stays.
    h.runFor(18.1);
    // The assertion proves that a refresh was waiting; without a reply the choice would stay for
    // no reason worth testing.
    ASSERT_TRUE(h.transport.reply(url("/marche?"), reponse(kOptions)));
    h.frame();
    EXPECT_EQ(offre.value(), 2);
    EXPECT_EQ(demande.value(), 4);
    m->BtnOffrir();
    EXPECT_EQ(h.transport.last()->url,
              kFetch + "&offrir&nombre_offre=200&type_offre=2&nombre_demande=&type_demande=4");

    // Options that changed (another language, one missing) start over.
    h.transport.reply(url("/marche?"),
                      reponse(std::string(R"("MarcheOffreTerre":"Earth",)") + kOptions));
    h.frame();
    EXPECT_EQ(offre.value(), 0);
    EXPECT_EQ(demande.value(), 4);
    // kOptions repeats this key with "Terre" after "Earth", and the first of the two counts.
    EXPECT_EQ(offre.options[2].text, "Earth");
    m->BtnOffrir();
    EXPECT_EQ(h.transport.last()->url,
              kFetch + "&offrir&nombre_offre=200&type_offre=0&nombre_demande=&type_demande=4");
    h.transport.reply(url("/marche?"), reponse(R"("MarcheOffreBois":"Wood")"));
    h.frame();
    EXPECT_EQ(offre.options[1].text, "Wood");
    // The demand texts are all missing now, so this list has changed as well and its choice falls
    // back to 0.
    EXPECT_EQ(demande.value(), 0);
    m->BtnOffrir();
    EXPECT_EQ(h.transport.last()->url,
              kFetch + "&offrir&nombre_offre=200&type_offre=0&nombre_demande=&type_demande=0");
}

TEST_F(MarcheFixture, TheLastMessageStaysAndAFailureKeepsWhatTheScreenShows) {
    ouvrir(m->MarcheAchatParent);
    h.transport.reply(
        url("/marche?"),
        reponse(std::string(kOptions) + R"(,"NiveauMarche":1,"1":{"ressourceCauris":"500 bois"})",
                R"("messageWarning":"Attention","messageSuccess":"","messageDanger":"Refusé")"));
    h.frame();
    EXPECT_TRUE(m->MessageSuccessPanel->activeSelf());
    // The danger replaces the warning, and the empty success clears nothing.
    EXPECT_EQ(m->MessageSuccessTexts->text, "Refusé");
    ASSERT_TRUE(
        pressButton(h, "Canvas/MarcheParent/MessageSuccessPanel/Fermer", PressMode::DirectClick));
    EXPECT_FALSE(m->MessageSuccessPanel->activeSelf());

    // The purchase puts the overlay up. Its failure applies nothing, so the texts and options of
    // the first reply stay.
    m->BtnAcheterCauris("1");
    EXPECT_TRUE(m->Chargement->activeSelf());
    h.transport.fail(url("/marche?"), "Connection refused");
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: Connection refused"));
    EXPECT_TRUE(m->Chargement->activeSelf());
    EXPECT_EQ(m->paliers[0][0].quantite->text, "500 bois");
    EXPECT_EQ(m->MarcheVenteTypeOffreDropdownLabel->options.size(), 5u);
    // The next refresh tries again, and its reply takes the overlay down.
    h.runFor(18.1);
    h.transport.reply(url("/marche?"), reponse(kOptions));
    h.frame();
    EXPECT_FALSE(m->Chargement->activeSelf());
}

TEST_F(MarcheFixture, ItsCloseButtonsHideItButNeitherTheHubsHomeNorTheGiftDo) {
    // Replies without a market level: the build-a-market panel, with the other close button.
    h.transport.on(url("/marche?"), "{}");
    ouvrir(m->MarcheVentesParent);
    auto& hub = h.scene().create("Hub", canvas.get()).addComponent<shell::ScreenManager>();
    hub.BtnMenu();
    EXPECT_TRUE(ecran.racine->activeSelf());
    cadeau->setActive(true);
    h.runFor(18.1);
    EXPECT_TRUE(ecran.racine->activeSelf());
    // The opening and one refresh: the market goes on fetching while the gift popup is shown.
    EXPECT_EQ(fetches(), 2u);

    ASSERT_TRUE(pressButton(h, "Canvas/MarcheParent/fermer", PressMode::DirectClick));
    // This close button hides the three tabs along with the root, so the next opening has to
    // choose a tab again.
    for (const engine::Ref<engine::Object>* o : {&m->MarcheParent, &m->MarcheEchangesParent,
                                                 &m->MarcheVentesParent, &m->MarcheAchatParent})
        EXPECT_FALSE((*o)->activeSelf()) << (*o)->name();
    ouvrir(m->MarcheAchatParent);
    ASSERT_TRUE(
        pressButton(h, "Canvas/MarcheParent/MarcheNiveauPanel/fermer1", PressMode::DirectClick));
    EXPECT_FALSE(ecran.racine->activeSelf());
    // fermer1 hides the root alone; the tab keeps its own flag.
    EXPECT_TRUE(m->MarcheAchatParent->activeSelf());
}

}  // namespace
}  // namespace market_test
