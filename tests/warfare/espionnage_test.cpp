// The espionage popup opened from a player's card: the opening address logged,
// the captions and figures' texts, the gates of the four figures, the send of
// a typed count, a figure's button, a screen that runs its own fetch once its
// opener is gone, and the row of an espionage under way.
#include "warfare/espionnage.hpp"

#include <gtest/gtest.h>

#include "shell/profil.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using testing_support::url;

using testing_support::Ouvreur;

// Every test begins with a profile popup already filled by a reply, because the espionage address
// is built from that reply: its `moi` gives the id and its `id_colonie` the colony. The profile
// sits under `popups` too, so the list is never empty when a test looks for the newest popup.
struct EspionnageTest : testing_support::ContexteEcrans {
    engine::Ref<Ouvreur> ouvreur;
    engine::Ref<shell::Profil> carte;

    void SetUp() override {
        ContexteEcrans::SetUp();
        ouvreur = h.scene().create("Ligne", canvas.get()).addComponent<Ouvreur>();
        carte = shell::ouvrirPopup(*ouvreur, contexte.modeles.profil, popups.get(), url("/membres?id=bob"))
                    ->getComponent<shell::Profil>();
        // The values carry a space, an accent and an ampersand so that a missing encoding shows in
        // the addresses: "moi é" must go out as moi%20%C3%A9 and "4&2" as 4%262.
        h.transport.reply(url("/membres"), R"({"membre":{"moi":"moi é","id_colonie":"4&2"}})");
        // The waiting fetch gets its turn on a frame, so a reply is followed by one before
        // anything relies on it; here the profile must hold its member before the spy action reads
        // it.
        h.frame();
    }
    // Goes through the profile's own action rather than building the popup by hand. The new copy
    // is the last child of `popups`, so repeated calls return the newest one while the earlier
    // ones stay beneath it.
    engine::Ref<warfare::Espionnage> ouvrir() {
        carte->Espinionner();
        engine::Object& dernier = *popups->child(popups->childCount() - 1);
        return engine::Ref<warfare::Espionnage>(dernier.getComponent<warfare::Espionnage>());
    }
    // Both arguments are raw JSON fragments. The first follows the `colonie` member and so must
    // start with a comma; the second opens its own object and must not. With "" the result is
    // {"espionner":{"colonie":"c 9"},"message":{}}.
    static std::string reponse(const std::string& espionner, const std::string& messages = "") {
        return R"({"espionner":{"colonie":"c 9")" + espionner + R"(},"message":{)" + messages + "}}";
    }
};

TEST_F(EspionnageTest, OpensLoggedFillsTheTextsAndSendsTheTypedCountEncoded) {
    engine::Ref<warfare::Espionnage> e = ouvrir();
    ASSERT_TRUE(e);
    const std::string ouverture = url("/espionner?id=moi%20%C3%A9&colonie=4%262");
    EXPECT_EQ(h.transport.last()->url, ouverture);
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    EXPECT_TRUE(h.log.contains(ouverture));
    EXPECT_TRUE(e->Chargement->activeSelf());
    // Captions are given for figures 0 and 3 only, the two ends of the array, so a shifted index
    // would show as a wrong or missing text.
    h.transport.reply(url("/espionner"),
                      reponse(R"(,"EspionnerLArme":"Espionner l'arme","EspionnerL":"de Kita","vousPosseder":"5 points",)"
                              R"("inputNombrePlaceholder":"Nombre","Espionner":"Lancer",)"
                              R"("espionnerDjineTigi":"Djine","espionnerDjineTigiPart":"rapide",)"
                              R"("espionnerDjineTigiButton":"Voir","espionnerMori":"Mori","espionnerMoriPart":"sûr",)"
                              R"("espionnerMoriButton":"Voir tout")",
                              R"("messageSuccess":"Bienvenue")"));
    h.frame();
    EXPECT_FALSE(e->Chargement->activeSelf());
    EXPECT_EQ(e->EspionnageText->text, "Espionner l'arme");
    EXPECT_EQ(e->EspionnageEmpireText->text, "de Kita");
    EXPECT_EQ(e->EspionnagePointText->text, "5 points");
    EXPECT_EQ(e->EspionnageInputPlaceholder->text, "Nombre");
    EXPECT_EQ(e->LancerEspionnageButtonText->text, "Lancer");
    EXPECT_EQ(e->figures[0].Header->text, "Djine");
    EXPECT_EQ(e->figures[0].ParticulariteLabel->text, "rapide");
    EXPECT_EQ(e->figures[0].EspionnerButtonText->text, "Voir");
    EXPECT_EQ(e->figures[3].Header->text, "Mori");
    EXPECT_EQ(e->figures[3].EspionnerButtonText->text, "Voir tout");
    EXPECT_TRUE(e->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(e->MessageSuccessTexts->text, "Bienvenue");

    // An empty count goes out as nothing; the typed one as typed, encoded,
    // once the message is closed.
    const std::string popup = e->object().path();
    ASSERT_TRUE(testing_support::pressButton(h, popup + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(testing_support::pressButton(h, popup + "/LancerEspionnageButton"));
    // The send no longer uses the opening address's values: the id is now zoé, and the colony is
    // the "c 9" of the reply instead of "4&2". `nombre=` stays in the address even when the field
    // is empty.
    EXPECT_EQ(h.transport.last()->url, url("/espionner?id=zo%C3%A9&colonie=c%209&envoyer&nombre="));
    // This reply has no message, so no message panel has to be closed before typing and pressing
    // again.
    h.transport.reply(url("/espionner"), reponse(""));
    h.frame();
    // The count is treated as text, not parsed as a number. Left raw, the ampersand would end the
    // `nombre` value early; encoded, "3 &x" goes out as 3%20%26x.
    ASSERT_TRUE(testing_support::typeInto(h, popup + "/EspionnageInput", "3 &x"));
    ASSERT_TRUE(testing_support::pressButton(h, popup + "/LancerEspionnageButton"));
    EXPECT_EQ(h.transport.last()->url, url("/espionner?id=zo%C3%A9&colonie=c%209&envoyer&nombre=3%20%26x"));
    EXPECT_TRUE(h.log.contains(h.transport.last()->url));
    // The fragment repeats a key: the object holds `colonie` as "c 9" and then as "d". The
    // figure's address below still expects c%209, so the first occurrence is the one that counts.
    // The danger message also lands in the same text as the success one.
    h.transport.reply(url("/espionner"), reponse(R"(,"colonie":"d")", R"("messageDanger":"Pas assez")"));
    h.frame();
    EXPECT_EQ(e->MessageSuccessTexts->text, "Pas assez");

    // A figure's button, with the colony of the last reply, once the
    // message is closed.
    e->FermerZimor();
    ASSERT_TRUE(testing_support::pressButton(h, popup + "/EspionnageColomassa/EspionnageColomassaEspionnerButton"));
    // The figure travels under the name Colo_massa, which differs from the Colomassa of the object
    // names, so the two can't be derived from each other.
    EXPECT_EQ(h.transport.last()->url, url("/espionner?id=zo%C3%A9&espionnage=Colo_massa&colonie=c%209"));
}

TEST_F(EspionnageTest, ActionsNeedAReplyAndAFailureKeepsTheOverlay) {
    engine::Ref<warfare::Espionnage> e = ouvrir();
    ASSERT_TRUE(e);
    h.transport.fail(url("/espionner"), "timeout");
    h.frame();
    EXPECT_TRUE(e->Chargement->activeSelf());
    EXPECT_TRUE(h.log.contains("Error downloading: timeout"));
    const size_t avant = h.transport.requests().size();
    // The first test shows that an empty count does get sent after a reply, so what stops this
    // call is the lack of a reply, not the empty argument.
    e->BtnEspionner("");
    e->BtnMori("Mori");
    EXPECT_EQ(h.transport.requests().size(), avant);
}

// One gate case. `drapeaux` is a JSON fragment added to the espionage object, `figure` an index
// into the popup's `figures`.
struct Porte {
    const char* drapeaux;
    size_t figure;
    bool texte;     // the secret-service text shows, the spy button does not
    bool vert;
    // Compared only when `texte` is true; the other rows leave it empty.
    const char* attendu;
};

TEST_F(EspionnageTest, EachFigureIsGatedByItsFlagAndColouredByTheSpyLevel) {
    // Figure 0 reads `bloquer`, without a number, while figures 1 and 3 read `bloquer1` and
    // `bloquer3`. The colour flips from red to green between levels 1 and 2 for figure 0, and
    // between 19 and 20 for figure 3. The last two rows show that a flag of 2, or none, leaves the
    // spy button in place even at level 30.
    const Porte portes[] = {
        {R"("bloquer":1,"niveau":1)", 0, true, false, "djine 12"},
        {R"("bloquer":1,"niveau":2)", 0, true, true, "djine"},
        {R"("bloquer3":1,"niveau":19)", 3, true, false, "mori 38"},
        {R"("bloquer3":1,"niveau":20)", 3, true, true, "mori"},
        {R"("bloquer1":2,"niveau":30)", 1, false, false, ""},
        {R"("niveau":30)", 2, false, false, ""},
    };
    // Both variants of each secret text are present, so choosing the wrong one gives a wrong
    // caption rather than an empty one. The trailing comma lets a row's flags follow directly.
    const std::string secrets =
        R"(,"espionnerDjineTigiSecret":"djine","espionnerDjineTigiSecret12":"djine 12",)"
        R"("espionnerMoriSecret":"mori","espionnerMoriSecret38":"mori 38",)";
    for (const Porte& p : portes) {
        SCOPED_TRACE(p.drapeaux);
        // A new popup for each row keeps the texts, colours and buttons of the previous row from
        // influencing this one.
        engine::Ref<warfare::Espionnage> e = ouvrir();
        h.transport.reply(url("/espionner"), reponse(secrets + p.drapeaux));
        h.frame();
        const warfare::FigureEspionnage& f = e->figures[p.figure];
        EXPECT_EQ(f.ServiceSecretLabel->object().activeSelf(), p.texte);
        EXPECT_EQ(f.EspionnerButton->object().activeSelf(), !p.texte);
        if (!p.texte) continue;
        EXPECT_EQ(f.ServiceSecretLabel->text, p.attendu);
        const glm::vec4 couleur = p.vert ? glm::vec4{0, 1, 0, 1} : glm::vec4{1, 0, 0, 1};
        EXPECT_EQ(f.ServiceSecretLabel->color, couleur);
    }
}

TEST_F(EspionnageTest, AScreenRunningItsOwnFetchIsFilledThoughItsOpenerIsGone) {
    engine::Object* copie = h.scene().instantiate(contexte.modeles.espionnage, popups.get());
    engine::Ref<warfare::Espionnage> e(copie->getComponent<warfare::Espionnage>());
    engine::Ref<Ouvreur> passager = h.scene().create("Cible", canvas.get()).addComponent<Ouvreur>();
    // The routine is started on the screen itself, so it lives as long as the screen does and no
    // other object's end can stop it.
    e->startRoutine(e->Espionner(url("/espionner?id=bob&colonie=3")));
    h.scene().destroy(passager->object());
    h.frame();
    h.transport.reply(url("/espionner"), reponse(R"(,"EspionnerLArme":"Espionner")"));
    h.frame();
    // Checks that the screen outlived the destroyed object before its fields are read.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->EspionnageText->text, "Espionner");
    EXPECT_FALSE(e->Chargement->activeSelf());
}

TEST(EspionnagesLigne, OnlyTheZeroPlaceholderShowsTheEmptyLine) {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas").object();
    struct Cas {
        const char* nb;
        bool vide;
    };
    // The count is compared as text: "00" is zero as a number, yet it shows the filled line, and
    // only the exact "0" shows the empty one.
    for (const Cas& c : {Cas{"0", true}, Cas{"00", false}, Cas{"2", false}}) {
        SCOPED_TRACE(c.nb);
        engine::Object* o = h.scene().instantiate(warfare::ligneEspionnagesPrefab(), canvas.get());
        auto* l = o->getComponent<warfare::Espionnages>();
        l->Tableau = common::ReponseServeur(std::string(R"([{"nb":")") + c.nb +
                                            R"(","VousAvez":"3 espions","contre":"Kita","VousObtiendrez":"12:00",)"
                                            R"("aucune":"Aucun espionnage"}])");
        // Row and reply are both set before `Display`, which reads the element at that row.
        l->SetRowNumber(0);
        l->Display();
        EXPECT_EQ(l->EspionnagesEncoursPanel->activeSelf(), !c.vide);
        EXPECT_EQ(l->AucuneEspionnagesEncoursPanel->activeSelf(), c.vide);
        if (c.vide) {
            // The row puts a space before each of these texts; the reply has none.
            EXPECT_EQ(l->AucuneEspionnagesEncoursText->text, " Aucun espionnage");
        } else {
            EXPECT_EQ(l->EspionnagesVousAvezText->text, " 3 espions");
            EXPECT_EQ(l->EspionnagesContreText->text, " Kita");
            EXPECT_EQ(l->EspionnagesVousObtiendrezText->text, " 12:00");
        }
    }
}

}  // namespace
