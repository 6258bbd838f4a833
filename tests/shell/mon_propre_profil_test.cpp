// The own profile: fetches, the card, the portrait, the settings button.
#include "shell/mon_propre_profil.hpp"

#include <gtest/gtest.h>

#include "common/reponse_serveur.hpp"
#include "engine/ui/builder.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using testing_support::Harness;
namespace ui = engine::ui;

// Drives the own-profile panel through a simulated clock and a fake transport, with no real
// server. SetUp builds the panel under an inactive holder, hands it the pseudo text, the settings
// panel and the gift popup, and only then activates it. From there each frame may send a fetch,
// and a canned reply fills the card through the same appliquer that one test also calls directly.
// Tests read the outcome from the request list, the texts found by path under the root, and the
// active flags.
struct MonPropreProfilFixture : ::testing::Test {
    Harness h;
    shell::MonPropreProfilPrefab p;
    engine::Ref<engine::Object> parametre;
    engine::Ref<engine::Object> cadeau;

    void SetUp() override {
        auto& canvas = ui::canvas(h.scene(), nullptr, "Canvas");
        auto& pseudo = ui::text(h.scene(), canvas.object(), "Pseudo", ui::at(0, 0, 10, 10), "awa");
        parametre = h.scene().create("ParametreParent", &canvas.object());
        parametre->setActive(false);
        cadeau = h.scene().create("FinirConctruction", &canvas.object());
        cadeau->setActive(false);
        engine::Object& holder = h.scene().create("Holder", &canvas.object());
        holder.setActive(false);
        // The holder is still inactive here, so the panel gets its three references below before
        // it can run with them. Activating the holder earlier would let it start without the
        // pseudo that its address needs.
        p = shell::buildMonPropreProfil(h.scene(), holder);
        p.profil->profillogin = pseudo;
        p.profil->ParametrePanel = parametre;
        p.profil->FinirConctruction1 = cadeau;
        holder.setActive(true);
    }
};

// Steps of 0.25 add up exactly in binary floating point, so the clock can land right on the
// five-second limit and show that the comparison is strict.
TEST_F(MonPropreProfilFixture, FetchesOnOpeningThenEveryFiveSecondsStrictly) {
    h.frame(0.25);
    ASSERT_EQ(h.transport.requests().size(), 1u);
    EXPECT_EQ(h.transport.requests()[0].url, "http://jeu.test/membres?id=awa");
    EXPECT_TRUE(p.profil->Chargement->activeSelf());
    // The first fetch does not wait for the interval. At clock 5.0 nothing more goes out; the next
    // frame, at 5.25, sends the second.
    h.runFor(4.75, 0.25);  // clock 5.0
    EXPECT_EQ(h.transport.requests().size(), 1u);
    h.frame(0.25);
    EXPECT_EQ(h.transport.requests().size(), 2u);
    // The interval now counts from 5.25: at 10.25 exactly five seconds have passed and nothing is
    // sent, at 10.5 the third fetch leaves.
    h.runFor(5.0, 0.25);  // exactly 5 s after the last periodic fetch
    EXPECT_EQ(h.transport.requests().size(), 2u);
    h.frame(0.25);
    EXPECT_EQ(h.transport.requests().size(), 3u);
}

TEST_F(MonPropreProfilFixture, FillsTheCardAndThePortrait) {
    h.transport.on("http://jeu.test/membres",
                   R"({"membre":{"pseudo":"awa","alliance":"Les Lions","nombreOrAttaque":"2","tempsDeconnexionData":"3 h","avatar":2}})");
    h.frames(2);
    auto text = [&](const char* name) { return p.root->find(name)->getComponent<engine::Text>()->text; };
    EXPECT_EQ(text("ProfilNomJoueurText"), "awa");
    EXPECT_EQ(text("ProfilNomEmpireText"), "Les Lions");
    EXPECT_EQ(text("Medailles/NombreMediallesOrAttaquantText"), "2");
    EXPECT_EQ(text("ProfilTempsConnexionData"), "3 h");
    // The sprite number is the server's index plus one, so avatar 2 shows Avatar3.
    EXPECT_EQ(p.profil->m_avatar->sprite, "Avatar3");
    EXPECT_FALSE(p.profil->Chargement->activeSelf());
    // Index 6 has no picture, so the portrait keeps the one it had.
    p.profil->appliquer(common::ReponseServeur(R"({"membre":{"avatar":6}})"));
    EXPECT_EQ(p.profil->m_avatar->sprite, "Avatar3");
}

// The card as the demo's reply fills it: each figure on the row of its
// label, right after it, and no two texts of the card over one another.
TEST_F(MonPropreProfilFixture, EachValueStandsBesideItsLabelAndNoTextCoversAnother) {
    h.transport.on("http://jeu.test/membres", R"({"membre":{
        "pseudo":"demo","alliance":"Les Lions du Mandé",
        "sexeTitre":"Sexe","sexe":"Femme","ageTitre":"Âge","age":"27","paysTitre":"Pays","pays":"Sénégal",
        "description":"Description","titreDescription":"Ma description",
        "dateInscription":"Inscrite le","dateInscriptionData":"18/12/2026",
        "derniereConnexion":"Dernière connexion","derniereConnexionData":"maintenant",
        "tempsDeconnexion":"Déconnectée depuis","tempsDeconnexionData":"0 min",
        "medaillesGagnees":"Médailles gagnées",
        "nombreOrAttaque":"2","nombreArgentAttaque":"0","nombreBronzeAttaque":"1",
        "nombreOrDefense":"1","nombreArgentDefense":"3","nombreBronzeDefense":"0",
        "nombreOrPillage":"0","nombreArgentPillage":"1","nombreBronzePillage":"5","avatar":0}})");
    h.frames(2);
    auto text = [&](const std::string& nom) {
        return p.root->find(nom)->getComponent<engine::Text>()->text;
    };
    struct Ligne {
        const char* titre;
        const char* valeur;
        const char* legende;
        const char* chiffre;
    };
    // The medal captions are not in the reply, so they come from the panel itself. The three medal
    // rows use the counts 2, 3 and 5, each found once among the nine, so a mixed-up field would
    // show a wrong figure.
    const Ligne lignes[] = {
        {"ProfilSexeJoueurTitre", "ProfilSexeJoueurText", "Sexe", "Femme"},
        {"ProfilAgeJoueurTitre", "ProfilAgeJoueurText", "Âge", "27"},
        {"ProfilPaysJoueurTitre", "ProfilPaysJoueurText", "Pays", "Sénégal"},
        {"ProfilDateInscriptionTitre", "ProfilDateInscriptionData", "Inscrite le", "18/12/2026"},
        {"ProfilDerniereConnexionTitre", "ProfilDerniereConnexionData", "Dernière connexion",
         "maintenant"},
        {"ProfilTempsConnexionTitre", "ProfilTempsConnexionData", "Déconnectée depuis", "0 min"},
        {"Medailles/NombreMediallesOrAttaquantTextTitre",
         "Medailles/NombreMediallesOrAttaquantText", "Or", "2"},
        {"Medailles/NombreMediallesArgentDefenseurTextTitre",
         "Medailles/NombreMediallesArgentDefenseurText", "Argent", "3"},
        {"Medailles/NombreMediallesBronzePilleurTextTitre",
         "Medailles/NombreMediallesBronzePilleurText", "Bronze", "5"},
    };
    for (const Ligne& l : lignes) {
        SCOPED_TRACE(l.titre);
        EXPECT_EQ(text(l.titre), l.legende);
        EXPECT_EQ(text(l.valeur), l.chiffre);
        const std::string carte = p.root->path() + "/";
        EXPECT_TRUE(testing_support::besideItsLabel(h, carte + l.titre, carte + l.valeur));
    }
    EXPECT_EQ(p.profil->m_avatar->sprite, "Avatar1");

    // Every text that shows something, the portrait among them, on a place of its own.
    size_t montres = 0;
    EXPECT_TRUE(testing_support::nothingShownOverlaps(h, *p.root, &montres));
    // The overlap check would also pass on an empty card; the minimum count proves that the card
    // was really filled.
    EXPECT_GE(montres, 30u);
}

TEST_F(MonPropreProfilFixture, EditShowsTheSettingsAndTheGiftPopupHidesTheScreen) {
    p.profil->modifierProfil();
    EXPECT_TRUE(parametre->activeSelf());
    h.frame(0.25);
    cadeau->setActive(true);
    // Ten seconds would be enough for another periodic fetch at clock 5.25. The count staying at
    // one shows that the hidden panel no longer polls.
    h.runFor(10, 0.25);
    EXPECT_FALSE(p.root->activeSelf());
    EXPECT_EQ(h.transport.requests().size(), 1u);
}

}  // namespace
