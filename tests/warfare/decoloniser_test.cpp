// Decolonisation: the panel opened from a player's card, its bands, locks and
// threshold, the send with every slider's value, the message colour that
// follows the last message, the row of a liberation under way and the
// cancellation notice; the attacks under way and their notice.
#include "warfare/decoloniser.hpp"

#include <gtest/gtest.h>

#include "common/messages_statut.hpp"
#include "shell/profil.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "warfare/attaques_en_cours.hpp"

namespace {

using testing_support::url;

using testing_support::Ouvreur;

// Builds a reply with one entry for each band of the table, so a band added there is covered too.
// verrous must end with a comma and messages must start with one, since they are set on either
// side of the message's first field.
std::string bandes(const std::string& verrous = "", const std::string& messages = "") {
    std::string r = R"({"colonie":"c 9",)";
    // The maximum grows by one for each band, 10 for the first, 11 for the second and so on, so a
    // value put on the wrong band shows.
    int max = 10;
    for (const warfare::BandeDecolonisation& b : warfare::kBandesDecolonisation)
        r += "\"" + std::string(b.cle) + R"(":{"nom":"Nom )" + b.cle + R"(","maxValue":)" + std::to_string(max++) + "},";
    return r + verrous + R"("message":{"Rappel":"Rappel !")" + messages + "}}";
}

// Reaches the panel the way a player does: a profile card is opened and answered, then its
// Decoloniser() opens the panel. The id and colony sent by the panel's first request are therefore
// those of the card's reply.
struct DecoloniserTest : testing_support::ContexteEcrans {
    engine::Ref<warfare::DecoloniserBehaviour> d;

    void SetUp() override {
        ContexteEcrans::SetUp();
        auto& ouvreur = h.scene().create("Ligne", canvas.get()).addComponent<Ouvreur>();
        auto carte = shell::ouvrirPopup(ouvreur, contexte.modeles.profil, popups.get(), url("/membres?id=bob"))
                         ->getComponent<shell::Profil>();
        h.transport.reply(url("/membres"), R"({"membre":{"moi":"moi","id_colonie":"4&2"}})");
        h.frame();
        carte->Decoloniser();
        // The card is under the same parent, so the panel, opened after it, is the last child.
        engine::Object& dernier = *popups->child(popups->childCount() - 1);
        d = dernier.getComponent<warfare::DecoloniserBehaviour>();
    }
};

TEST_F(DecoloniserTest, OpensFromTheCardAndFillsEachBandWithItsLock) {
    ASSERT_TRUE(d);
    // "moi" and "4&2" come from the card's reply, the latter escaped. The "bob" that opened the
    // card is no longer used.
    EXPECT_EQ(h.transport.last()->url, url("/ennemies?id=moi&colonie=4%262"));
    EXPECT_TRUE(d->Chargement->activeSelf());
    // Nothing to send before a reply.
    d->BtnDecoloniser("");
    EXPECT_EQ(h.transport.countTo(url("/colonisations")), 0u);
    // A lock is named after its band with a 1 added, and only a bloquer of 1 closes it. The 2
    // given for tueuse leaves that band open, so feu is the only one locked.
    h.transport.reply(url("/ennemies"), bandes(R"("feu1":{"bloquer":1},"tueuse1":{"bloquer":2},"tank1":{"bloquer":1},)"));
    h.frame();
    EXPECT_FALSE(d->Chargement->activeSelf());
    EXPECT_EQ(d->decoRappelTitreText->text, "Rappel !");
    for (size_t i = 0; i < warfare::kBandesDecolonisation.size(); ++i) {
        const warfare::BandeDecolonisation& b = warfare::kBandesDecolonisation[i];
        const warfare::WidgetsBande& w = d->bandes[i];
        SCOPED_TRACE(b.cle);
        EXPECT_EQ(w.Text->text, std::string("Nom ") + b.cle);
        EXPECT_EQ(w.Input->maxValue, static_cast<float>(10 + i));
        // The placeholder shows the maximum after a blank, for instance " 12" for the third band.
        EXPECT_EQ(w.InputPlaceholder->text, " " + std::to_string(10 + i));
        const bool bloque = std::string(b.cle) == "feu";
        if (!b.verrou) {
            // The tank has no lock, whatever the reply says.
            EXPECT_FALSE(w.Bouton);
            EXPECT_FALSE(w.Lock);
            continue;
        }
        // A lock acts on four widgets at once: the button stops answering, the padlock shows, and
        // the band's panel and its input are hidden.
        EXPECT_EQ(w.Bouton->interactable, !bloque);
        EXPECT_EQ(w.Lock->object().activeSelf(), bloque);
        EXPECT_EQ(w.Panel->activeSelf(), !bloque);
        EXPECT_EQ(w.PanelInput->activeSelf(), !bloque);
    }
}

// A lock only hides a band's widgets. Its slider keeps its value, and the address carries it like
// the others, as the soldate=1 of the locked first band shows.
TEST_F(DecoloniserTest, SendsTheThresholdAndEverySlidersValueLockedOrNot) {
    h.transport.reply(url("/ennemies"), bandes(R"("soldate1":{"bloquer":1},)"));
    h.frame();
    // The values 1 to 8 are set after the reply and stay below each band's maximum of at least 10,
    // so no slider cuts them. Rising in table order, they also show that the address follows the
    // table.
    for (size_t i = 0; i < d->bandes.size(); ++i) d->bandes[i].Input->setValue(static_cast<float>(i + 1));
    struct Cas {
        int index;
        const char* percent;
    };
    // The threshold slider holds a position and not a percentage: position 0 sends an empty
    // percent, position 1 sends 30 and position 7 sends 90.
    for (const Cas& c : {Cas{0, ""}, Cas{1, "30"}, Cas{7, "90"}}) {
        d->percent->setValue(c.index);
        d->BtnDecoloniser("");
        // The colony is the "c 9" of the last reply and no longer the "4&2" the panel was opened
        // with, while the id is now that of the logged player.
        EXPECT_EQ(h.transport.last()->url,
                  url(std::string("/colonisations/decoloniser?id=zo%C3%A9&colonie=c%209&percent=") + c.percent +
                      "&soldate=1&fugasse=2&feu=3&concierge=4&barbare=5&tueuse=6&tank=7&artilleuse=8"));
        EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
        // The reply fills the bands again, yet the next round expects the same eight values, so a
        // refill must not reset the sliders.
        h.transport.reply(url("/colonisations/decoloniser"), bandes(R"("soldate1":{"bloquer":1},)"));
        h.frame();
    }
}

// One text serves both kinds of message. Since a danger paints it red, the panel has to keep the
// text's first colour and put it back for a success.
TEST_F(DecoloniserTest, ADangerShowsRedAndALaterSuccessItsOwnColour) {
    h.transport.reply(url("/ennemies"), bandes());
    h.frame();
    const glm::vec4 propre = d->MessageSuccessTexts->color;
    // If the text were red from the start, the later colour checks could not tell a restored
    // colour from one never changed.
    ASSERT_NE(propre, common::kRougeDanger);
    d->BtnDecoloniser("");
    h.transport.reply(url("/colonisations/decoloniser"), bandes("", R"(,"messageDanger":"Refusé")"));
    h.frame();
    EXPECT_TRUE(d->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(d->MessageSuccessTexts->text, "Refusé");
    EXPECT_EQ(d->MessageSuccessTexts->color, common::kRougeDanger);
    d->BtnDecoloniser("");
    h.transport.reply(url("/colonisations/decoloniser"), bandes("", R"(,"messageSuccess":"En route")"));
    h.frame();
    EXPECT_EQ(d->MessageSuccessTexts->text, "En route");
    EXPECT_EQ(d->MessageSuccessTexts->color, propre);

    // A failed send keeps the overlay and the panel.
    d->BtnDecoloniser("");
    // The overlay is lifted by a reply only, so after a failure it stays up and the former message
    // is still there behind it.
    h.transport.fail(url("/colonisations/decoloniser"), "down");
    h.frame();
    EXPECT_TRUE(d->Chargement->activeSelf());
    EXPECT_EQ(d->MessageSuccessTexts->text, "En route");
}

// The server always sends a list with an entry in it; an nb of "0" marks the entry that says there
// is nothing under way. Each row shows one of its two panels and hides the other.
TEST(LignesEnCours, OnlyTheZeroPlaceholderShowsTheEmptyLine) {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas").object();
    for (const char* nb : {"0", "1"}) {
        SCOPED_TRACE(nb);
        const bool vide = std::string(nb) == "0";
        auto* l = h.scene().instantiate(warfare::ligneDecoloniserPrefab(), canvas.get())->getComponent<warfare::Decoloniser>();
        l->Tableau = common::ReponseServeur(std::string(R"([{"nb":")") + nb +
                                            R"(","AttaqueEnCoursPour":"Sanké","DebutAttaqueLibelet":"Début",)"
                                            R"("DebutAttaqueData":"12:00","DateRapportLibelet":"Rapport",)"
                                            R"("DateRapportData":"12:30","aucune":"Aucune"}])");
        // Display() is called directly on a list set by hand, so no request is involved and only
        // the reading of the entry is checked.
        l->Display();
        EXPECT_EQ(l->DecolonisationEncoursPanel->activeSelf(), !vide);
        EXPECT_EQ(l->AucuneDecolonisationEncoursPanel->activeSelf(), vide);
        if (vide) {
            // Every value is written after a blank, so " Aucune" is the server's text and not a
            // typing slip.
            EXPECT_EQ(l->AucuneDecolonisationEncoursText->text, " Aucune");
        } else {
            EXPECT_EQ(l->DecolonisationEnCoursText->text, " Sanké");
            EXPECT_EQ(l->DecolonisationDebutAttaqueLibeletText->text, " Début");
            EXPECT_EQ(l->DecolonisationDebutAttaqueData->text, " 12:00");
            EXPECT_EQ(l->DecolonisationDateRapportLibeletText->text, " Rapport");
            EXPECT_EQ(l->DecolonisationDateRapportData->text, " 12:30");
        }

        // The row's values are texts: the threshold "50" shows after its
        // blank, and a value sent as a JSON number (the troops' 40) reads as
        // the empty text, as every screen reads it.
        auto* a = h.scene().instantiate(warfare::ligneAttaquePrefab(), canvas.get())->getComponent<warfare::Attaque>();
        // Two values are sent as numbers, the troops' 40 and the report's 2.5. Both read as empty,
        // which leaves only the blank in their texts.
        a->Tableau = common::ReponseServeur(
            std::string(R"([{"nb":")") + nb +
            R"(","AttaqueEnCours":"Attaque","TroupesEnvoyeesLibelet":"Troupes","TroupesEnvoyeesData":40,)"
            R"("PourcentageDePerteAvantRepliLibelet":"Seuil","PourcentageDePerteAvantRepliData":"50",)"
            R"("DebutAttaqueLibelet":"Début","DebutAttaqueData":"1","DateRapportLibelet":"Rapport",)"
            R"("DateRapportData":2.5,"aucune":"Aucune attaque"}])");
        a->Display();
        // The attack row follows the same rule as the decolonisation row, with widgets of its own.
        EXPECT_EQ(a->AttaqueEncoursPanel->activeSelf(), !vide);
        EXPECT_EQ(a->AucuneAttaqueEncoursPanel->activeSelf(), vide);
        if (vide) {
            EXPECT_EQ(a->AucuneAttaqueEncoursText->text, " Aucune attaque");
        } else {
            EXPECT_EQ(a->VousAvezUneAttaqueEnCoursText->text, " Attaque");
            EXPECT_EQ(a->TroupesEnvoyeesLibeletText->text, " Troupes");
            EXPECT_EQ(a->TroupesEnvoyeesDatatText->text, " ");
            EXPECT_EQ(a->PourcentageDePerteAvantRepliLibeletText->text, " Seuil");
            EXPECT_EQ(a->PourcentageDePerteAvantRepliDataText->text, " 50");
            EXPECT_EQ(a->DebutAttaqueDataText->text, " 1");
            EXPECT_EQ(a->DateRapportLibeletText->text, " Rapport");
            EXPECT_EQ(a->DateRapportDataText->text, " ");
        }
    }
}

// The screen starts its two lists when it becomes active, and its two notices stay hidden until a
// row needs them. Each notice sends the id it was given along with the player's login, then shows
// the message of the reply.
TEST(NoticesEnCours, TheNoticesSendTheirCancellationAndShowTheVerdict) {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas").object();
    engine::Ref<engine::Text> login = engine::ui::text(h.scene(), *canvas, "Pseudo", engine::ui::fill(), "zoé");
    warfare::ColonisationPrefab ecran = warfare::buildColonisation(h.scene(), *canvas, {login});
    // Activating the root and running a frame starts both requests. Each must leave once, with the
    // login read from the text and escaped.
    ecran.racine->setActive(true);
    h.frame();
    EXPECT_EQ(h.transport.countTo(url("/army/decolonisationsEnCours?id=zo%C3%A9")), 1u);
    EXPECT_EQ(h.transport.countTo(url("/army/attaquesEnCours?id=zo%C3%A9")), 1u);
    ASSERT_TRUE(ecran.noticeAttaque);
    EXPECT_FALSE(ecran.noticeAttaque->object().activeSelf());
    EXPECT_FALSE(ecran.noticeDecolonisation->object().activeSelf());

    warfare::AttaqueMessageBehaviourScript& a = *ecran.noticeAttaque;
    // The notice is shown and given its id by hand, as no list has been answered here.
    a.object().setActive(true);
    a.idattaque = "7";
    a.annulerAttaque();
    // The two notices differ in both path and parameter: cancel_att for an attack, cancel_attd for
    // a decolonisation.
    EXPECT_EQ(h.transport.last()->url, url("/army/attaquer?id=zo%C3%A9&cancel_att=7"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    h.transport.reply(url("/army/attaquer"), R"({"message":{"messageDanger":"Trop tard"}})");
    h.frame();
    EXPECT_TRUE(a.MessageSuccessPanel->activeSelf());
    EXPECT_EQ(a.MessageSuccessTexts->text, "Trop tard");
    // A refusal leaves the notice open, so its message can be read.
    EXPECT_TRUE(a.object().activeSelf());

    warfare::DecolonisationMessageBehaviourScript& n = *ecran.noticeDecolonisation;
    n.object().setActive(true);
    n.idDecoloniser = "8";
    // Read before any message, this is the colour that the success further down must bring back
    // after the red of the refusal.
    const glm::vec4 propre = n.MessageSuccessTexts->color;
    n.annulerDecoloniser();
    EXPECT_EQ(h.transport.last()->url, url("/army/decoloniser?id=zo%C3%A9&cancel_attd=8"));
    // The overlay covers the notice while the cancellation is awaited and goes with the reply,
    // even when that reply is a refusal.
    EXPECT_TRUE(n.Chargement->activeSelf());
    h.transport.reply(url("/army/decoloniser"), R"({"message":{"messageDanger":"Non"}})");
    h.frame();
    EXPECT_FALSE(n.Chargement->activeSelf());
    EXPECT_EQ(n.MessageSuccessTexts->color, common::kRougeDanger);
    // The same notice can send again after a refusal, with the id it still holds.
    n.annulerDecoloniser();
    h.transport.reply(url("/army/decoloniser"), R"({"message":{"messageSuccess":"Annulée"}})");
    h.frame();
    EXPECT_EQ(n.MessageSuccessTexts->text, "Annulée");
    EXPECT_EQ(n.MessageSuccessTexts->color, propre);
}

}  // namespace
