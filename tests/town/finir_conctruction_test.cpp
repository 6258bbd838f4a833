// The construction-gift popup built from its row, beside a header bar: its
// fetch when shown and its 10-second poll while shown, the gift's texts and
// the stocks it writes into the header, the collect and the close button.
#include "town/finir_conctruction.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "common/champs.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/header.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

namespace ui = engine::ui;
using testing_support::Harness;

constexpr double kPasCadeau = 0.25;  // lands exactly on whole seconds
constexpr const char* kCadeau = "http://jeu.test/batiments/constructioncadeau?id=mo%C3%AF";
constexpr const char* kCollecter = "Canvas/FinirConctruction/collecter";

// A gift reply; `stock` is the rest of the object after "id".
std::string cadeau(
    const std::string& id, const std::string& nom = "Caserne",
    const std::string& stock =
        R"(,"Stock":{"bois":"1100","terre":"900","pierre":"700","nourriture":"1400"})") {
    return R"({"Collecter":"Collecter","bois":"+250","terre":"+180","pierre":"+120","nourriture":"+300",)"
           R"("nom":")" +
           nom + R"(","id":)" + id + stock + "}";
}

class Cadeau : public ::testing::Test {
  protected:
    Harness h;
    engine::Object& canvas = ui::canvas(h.scene(), nullptr, "Canvas").object();
    engine::Ref<engine::Text> pseudo =
        ui::text(h.scene(), canvas, "Pseudo", ui::at(0, 0, 10, 10), "moï");
    shell::HeaderPrefab bar = shell::buildHeader(h.scene(), canvas);
    engine::Ref<engine::Object> racine;
    engine::Ref<town::FinirConctruction> popup;

    void SetUp() override {
        app::Contexte contexte;
        contexte.pseudo = pseudo;
        const app::Ecran& e = app::ecran("FinirConctruction");
        app::Construit c = app::construireEcran(e, h.scene(), canvas, contexte);
        // The header bar joins the context after the popup is built: its
        // row's wiring step hands it over.
        testing_support::donnerEntete(contexte, *bar.header);
        e.cabler(contexte, c);
        racine = c.racine;
        popup = engine::Ref<town::FinirConctruction>(
            dynamic_cast<town::FinirConctruction*>(c.composant.get()));
        ASSERT_TRUE(popup);
        for (auto* t : {&bar.header->CaurisText, &bar.header->OrText, &bar.header->FerText,
                        &bar.header->NourritureText})
            (*t)->text = "avant";
    }

    // As the header shows it; the popup starts in that frame.
    void montrer() {
        common::ouvrir(racine);
        h.frame(kPasCadeau);
    }
    void cacher() { common::afficher(racine, false); }

    size_t envois() const { return h.transport.countTo(kCadeau); }
    std::string dernier() const { return h.transport.sentTo(kCadeau).back()->url; }
    // Answers every gift exchange still held (those of routines that stopped
    // are dropped as they come) and applies them in one frame.
    bool repondre(const std::string& json) {
        bool r = false;
        while (h.transport.reply(kCadeau, json)) r = true;
        h.frame(kPasCadeau);
        return r;
    }
    std::string texte(const char* nom) {
        return testing_support::textAt(h, std::string("Canvas/FinirConctruction/") + nom);
    }
    std::string stocks() const {
        const shell::Header& x = *bar.header;
        return x.CaurisText->text + " " + x.OrText->text + " " + x.FerText->text + " " +
               x.NourritureText->text;
    }
};

TEST_F(Cadeau, FetchesWhenShownThenStrictlyMoreThanTenSecondsApartOnlyWhileShown) {
    h.frames(3, kPasCadeau);
    EXPECT_EQ(envois(), 0u) << "hidden, the popup asks nothing";

    montrer();
    ASSERT_EQ(envois(), 1u);
    EXPECT_EQ(h.transport.sentTo(kCadeau)[0]->url, kCadeau);
    EXPECT_EQ(h.transport.sentTo(kCadeau)[0]->body, "");
    const double debut = popup->temps;
    EXPECT_DOUBLE_EQ(debut, h.time());

    while (h.time() < debut + 10.0) h.frame(kPasCadeau);
    EXPECT_EQ(envois(), 1u) << "exactly 10 s after, not yet";
    h.frame(kPasCadeau);
    EXPECT_EQ(envois(), 2u);

    // Hidden, it sends nothing; shown again more than 10 s after its last
    // fetch, it fetches in its first frame, and only once.
    cacher();
    h.runFor(30, kPasCadeau);
    EXPECT_EQ(envois(), 2u);
    montrer();
    EXPECT_EQ(envois(), 3u);
    h.runFor(5, kPasCadeau);
    EXPECT_EQ(envois(), 3u);
}

TEST_F(Cadeau, AReplyShowsTheGiftAndWritesIntoTheHeaderOnlyTheStocksItCarries) {
    struct Cas {
        const char* nom;
        std::string stock;
        const char* attendu;
    };
    const Cas cas[] = {
        {"all four", R"(,"Stock":{"bois":"1100","terre":"900","pierre":"700","nourriture":"1400"})",
         "1100 900 700 1400"},
        {"no Stock", "", "avant avant avant avant"},
        {"wood and food only", R"(,"Stock":{"bois":"1100","nourriture":"1400"})",
         "1100 avant avant 1400"},
        {"Stock not an object", R"(,"Stock":"vide")", "avant avant avant avant"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (auto* t : {&bar.header->CaurisText, &bar.header->OrText, &bar.header->FerText,
                        &bar.header->NourritureText})
            (*t)->text = "avant";
        cacher();
        h.runFor(11, kPasCadeau);
        montrer();
        ASSERT_TRUE(repondre(cadeau("42", "Caserne", c.stock)));
        EXPECT_EQ(texte("CadeauPanelText"), "Caserne");
        EXPECT_EQ(texte("CadeauCaurisPanelText"), "+250");
        EXPECT_EQ(texte("CadeauOrPanelText"), "+180");
        EXPECT_EQ(texte("CadeauFerPanelText"), "+120");
        EXPECT_EQ(texte("CadeauNourriturePanelText"), "+300");
        EXPECT_EQ(texte("collecter/Text"), "Collecter");
        EXPECT_EQ(stocks(), c.attendu);
    }
}

// The gift's name runs clear of the close button, and every line of the gift
// lies inside the popup, one under the other.
TEST_F(Cadeau, TheNameRunsClearOfTheCloseButtonAndEveryLineInsideThePopup) {
    montrer();
    ASSERT_TRUE(repondre(cadeau("42", "Caserne terminée : voici ton cadeau")));
    engine::LayoutSystem::layoutNow(h.scene());
    auto rect = [&](const char* nom) {
        return engine::rectOf(
                   *testing_support::objectAt(h, std::string("Canvas/FinirConctruction/") + nom))
            ->rect();
    };
    auto recouvre = [](const engine::Rect& a, const engine::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() &&
               b.yMin() < a.yMax();
    };
    const engine::Rect popupRect = engine::rectOf(*racine)->rect();
    const engine::Rect fermer = rect("Fermer");
    const char* lignes[] = {"CadeauPanelText",    "CadeauCaurisPanelText",     "CadeauOrPanelText",
                            "CadeauFerPanelText", "CadeauNourriturePanelText", "collecter"};
    for (size_t i = 0; i < std::size(lignes); ++i) {
        const engine::Rect r = rect(lignes[i]);
        EXPECT_FALSE(recouvre(r, fermer)) << lignes[i] << " runs under the close button";
        EXPECT_TRUE(r.xMin() >= popupRect.xMin() && r.xMax() <= popupRect.xMax() &&
                    r.yMin() >= popupRect.yMin() && r.yMax() <= popupRect.yMax())
            << lignes[i] << " leaves the popup";
        for (size_t j = i + 1; j < std::size(lignes); ++j)
            EXPECT_FALSE(recouvre(r, rect(lignes[j]))) << lignes[i] << " lies over " << lignes[j];
    }
}

TEST_F(Cadeau, CollectSendsTheGiftsIdAsItsContentAndHidesWithoutApplyingTheAnswer) {
    struct Cas {
        const char* id;
        const char* envoye;
    };
    // A number goes as its digits, a text as its content, percent-encoded.
    const Cas cas[] = {{"42", "42"}, {R"("42")", "42"}, {R"("4 2&x")", "4%202%26x"}, {"-7", "-7"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.id);
        h.runFor(11, kPasCadeau);
        montrer();
        ASSERT_TRUE(repondre(cadeau(c.id)));
        ASSERT_TRUE(testing_support::pressButton(h, kCollecter));
        EXPECT_EQ(dernier(), std::string(kCadeau) + "&id_construction=" + c.envoye);
        EXPECT_FALSE(racine->activeSelf());
        // The collect's answer comes after the popup hid: nothing of it shows.
        repondre(cadeau("43", "Autre"));
        EXPECT_EQ(texte("CadeauPanelText"), "Caserne");
    }
}

TEST_F(Cadeau, ACollectBeforeThisShowingsReplySendsNothing) {
    // Before any reply: nothing sent, the popup stays.
    montrer();
    ASSERT_TRUE(testing_support::pressButton(h, kCollecter));
    EXPECT_EQ(envois(), 1u);
    EXPECT_TRUE(racine->activeSelf());
    ASSERT_TRUE(repondre(cadeau("41")));
    ASSERT_TRUE(testing_support::pressButton(h, kCollecter));
    EXPECT_EQ(dernier(), std::string(kCadeau) + "&id_construction=41");

    // The next gift: until its own reply comes, the kept reply of gift 41
    // does not answer the collect.
    h.runFor(11, kPasCadeau);
    montrer();
    const size_t avant = envois();
    ASSERT_TRUE(testing_support::pressButton(h, kCollecter));
    EXPECT_EQ(envois(), avant);
    EXPECT_TRUE(racine->activeSelf());

    // A reply that comes after the popup hid is dropped, and is no reply of
    // the next showing.
    cacher();
    repondre(cadeau("42", "Atelier"));
    EXPECT_EQ(texte("CadeauPanelText"), "Caserne");
    common::ouvrir(racine);
    h.frame(kPasCadeau);
    EXPECT_FALSE(popup->cadeauRecu());
    ASSERT_TRUE(testing_support::pressButton(h, kCollecter));
    EXPECT_EQ(envois(), avant);

    while (envois() == avant) h.frame(kPasCadeau);
    ASSERT_TRUE(repondre(cadeau("42", "Atelier")));
    ASSERT_TRUE(testing_support::pressButton(h, kCollecter));
    EXPECT_EQ(dernier(), std::string(kCadeau) + "&id_construction=42");
}

TEST_F(Cadeau, AFailedOrUnreadableReplyKeepsTheLastGift) {
    montrer();
    ASSERT_TRUE(repondre(cadeau("42")));
    h.runFor(10.25, kPasCadeau);
    ASSERT_TRUE(h.transport.fail(kCadeau, "connexion refusée"));
    h.frame(kPasCadeau);
    EXPECT_EQ(h.log.texts().back(), "Error downloading: connexion refusée");
    EXPECT_EQ(texte("CadeauPanelText"), "Caserne");

    // A reply that is no JSON is no gift: kept texts, and on a new showing
    // the collect still waits for a gift.
    cacher();
    h.runFor(11, kPasCadeau);
    montrer();
    ASSERT_TRUE(repondre("<html>erreur</html>"));
    EXPECT_EQ(texte("CadeauPanelText"), "Caserne");
    EXPECT_EQ(stocks(), "1100 900 700 1400");
    const size_t avant = envois();
    ASSERT_TRUE(testing_support::pressButton(h, kCollecter));
    EXPECT_EQ(envois(), avant);
    EXPECT_TRUE(racine->activeSelf());
}

TEST_F(Cadeau, TheCloseButtonHidesAndSendsNothing) {
    montrer();
    ASSERT_TRUE(repondre(cadeau("42")));
    const size_t avant = h.transport.requests().size();
    ASSERT_TRUE(testing_support::pressButton(h, "Canvas/FinirConctruction/Fermer"));
    EXPECT_FALSE(racine->activeSelf());
    EXPECT_EQ(h.transport.requests().size(), avant);
}

}  // namespace
