// The player profile popup: its one request, the card, the offers, the
// portrait, the action popups, and closing.
#include "shell/profil.hpp"

#include <gtest/gtest.h>

#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "market/convoiter.hpp"
#include "social/new_message.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/popup_sonde.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using testing_support::Harness;
namespace ui = engine::ui;

// An opener, as a list row would be: it creates the card and runs its request.
struct Opener : engine::Component {};

struct ProfilFixture : ::testing::Test {
    Harness h;
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Object> parents;
    engine::Ref<engine::Object> cadeau;
    engine::Ref<Opener> opener;
    engine::Prefab modele;

    void SetUp() override {
        canvas = ui::canvas(h.scene(), nullptr, "Canvas").object();
        parents = h.scene().create("Popups", canvas.get());
        cadeau = h.scene().create("FinirConctruction", canvas.get());
        cadeau->setActive(false);
        opener = h.scene().create("Row", canvas.get()).addComponent<Opener>();
        // The card's template as the main scene wires it.
        app::Contexte contexte;
        // The parent for popups and the gift popup go into the context before the templates are
        // built from it.
        contexte.popups = parents;
        contexte.finirConstruction = cadeau;
        app::construireModeles(contexte);
        modele = contexte.modeles.profil;
    }
    // Opens a card the way every opener does.
    shell::Profil* open(const std::string& url = "http://jeu.test/membres?id=moi&nom=bob") {
        // The returned pointer is owned by the scene and is valid only while the card lives; tests
        // that close the card keep an engine::Ref to its object instead.
        engine::Object* copy = shell::ouvrirPopup(*opener, modele, parents.get(), url);
        return copy->getComponent<shell::Profil>();
    }
    // Takes the inside of the JSON object without its braces: "avatar":5 becomes
    // {"membre":{"avatar":5}}.
    static std::string membre(const std::string& fields) { return R"({"membre":{)" + fields + "}}"; }
};

TEST_F(ProfilFixture, OneOpeningSendsOneRequestAndFillsTheCard) {
    shell::Profil* p = open();
    // No frame has run yet: the request leaves during the opening itself.
    ASSERT_EQ(h.transport.requests().size(), 1u);
    EXPECT_EQ(h.transport.requests()[0].url, "http://jeu.test/membres?id=moi&nom=bob");
    // The owner is the row, not the card, so this request does not end with the card.
    EXPECT_EQ(h.transport.requests()[0].owner, "Canvas/Row");
    EXPECT_TRUE(p->Chargement->activeSelf());
    h.transport.reply("", membre(R"("pseudo":"bob","nombreBronzePillage":"7","distanceData1":"12 km")"));
    h.frame();
    EXPECT_FALSE(p->Chargement->activeSelf());
    auto text = [&](const char* name) { return p->object().find(name)->getComponent<engine::Text>()->text; };
    EXPECT_EQ(text("ProfilNomJoueurText"), "bob");
    EXPECT_EQ(text("Medailles/NombreMediallesBronzePilleurText"), "7");
    EXPECT_EQ(text("ProfilDistanceDetaillesData1"), "12 km");
    // The reply has no alliance, and a missing field gives an empty text rather than a leftover
    // caption from the template.
    EXPECT_EQ(text("ProfilNomAllianceText"), "");
}

// The card filled as the demo fills it: nothing it shows, its portrait
// among them, lies over something else.
TEST_F(ProfilFixture, NothingTheFilledCardShowsLiesOverAnotherOfItsTexts) {
    shell::Profil* p = open();
    h.transport.reply(
        "", membre(R"("pseudo":"Soundjata","alliance":"Les Lions","TitreA":"Alliance",)"
                   R"("Empire":"Empire de Niani","sexeTitre":"Sexe","sexe":"Homme",)"
                   R"("ageTitre":"Âge","age":"31","paysTitre":"Pays","pays":"Mali",)"
                   R"("langueTitre":"Langue","langue":"Français","description":"Bâtisseur.",)"
                   R"("dateInscription":"Inscrit le","dateInscriptionData":"02/03/2025",)"
                   R"("distance":"Distance","distanceData":"120","distanceData1":"km",)"
                   R"("titreDescription":"Description","nombreOrAttaque":"1","avatar":2)"));
    h.frame();
    size_t montres = 0;
    EXPECT_TRUE(testing_support::nothingShownOverlaps(h, p->object(), &montres));
    // Guards against a pass on a card that shows next to nothing, where no overlap is possible.
    EXPECT_GE(montres, 20u);
}

TEST_F(ProfilFixture, OffersFollowOwnCardAttackAndColonisation) {
    struct Case {
        const char* fields;
        bool attaqueVisible, attaqueActive, decoloniserVisible, ecrireVisible;
    };
    // Visibility and interactability are set by separate flags. On the player's own card the
    // attack buttons are hidden, yet peutAttaquer still makes them interactable. Decolonisation
    // needs both estColoniser and another player's card, which is why the first row expects it
    // hidden.
    const Case cases[] = {
        {R"("MoiMeme":1,"peutAttaquer":1,"estColoniser":1)", false, true, false, false},
        {R"("MoiMeme":0,"peutAttaquer":0,"estColoniser":1)", true, false, true, true},
        {R"("MoiMeme":0,"peutAttaquer":1,"estColoniser":0)", true, true, false, true},
        // Missing flags: another player's card, attack disabled, no decolonisation.
        {R"("pseudo":"x")", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A fresh card for each row, so that no button state carries over from the row before.
        shell::Profil* p = open();
        p->appliquer(common::ReponseServeur(membre(c.fields)));
        EXPECT_EQ(p->AttaquerButton->object().activeSelf(), c.attaqueVisible);
        EXPECT_EQ(p->EspionnerButton->object().activeSelf(), c.attaqueVisible);
        EXPECT_EQ(p->AttaquerButton->interactable, c.attaqueActive);
        EXPECT_EQ(p->EspionnerButton->interactable, c.attaqueActive);
        EXPECT_EQ(p->DecoloniserButton->object().activeSelf(), c.decoloniserVisible);
        EXPECT_EQ(p->ConvoiterButton->object().activeSelf(), c.ecrireVisible);
        EXPECT_EQ(p->ProfilLuiEcrireButton->object().activeSelf(), c.ecrireVisible);
    }
}

TEST_F(ProfilFixture, PortraitIndexOutsideZeroToFiveLeavesThePicture) {
    shell::Profil* p = open();
    // The order matters, since all rows act on one card. Index 5 sets Avatar6, which 6 and -1 must
    // leave alone; 0 then sets Avatar1, which the quoted "3" must leave alone, as a string does
    // not count as an index.
    const std::pair<const char*, const char*> cases[] = {
        {R"("avatar":5)", "Avatar6"}, {R"("avatar":6)", "Avatar6"}, {R"("avatar":-1)", "Avatar6"},
        {R"("avatar":0)", "Avatar1"}, {R"("avatar":"3")", "Avatar1"}};
    for (auto [fields, sprite] : cases) {
        p->appliquer(common::ReponseServeur(membre(fields)));
        EXPECT_EQ(p->m_avatar->sprite, sprite) << fields;
    }
}

// Openings are not merged by player: the same address gives a second card and a second request.
TEST_F(ProfilFixture, OpeningTheSamePlayerTwiceMakesTwoCardsAndTwoRequests) {
    open();
    open();
    EXPECT_EQ(parents->childCount(), 2u);
    EXPECT_EQ(h.transport.countTo("http://jeu.test/membres"), 2u);
}

TEST_F(ProfilFixture, ActionsOpenTheirPopupAndRunItsFirstRequestOnTheCard) {
    shell::Profil* p = open();
    // The values hold a space, an accent and an ampersand to exercise the escaping of the
    // addresses below.
    h.transport.reply("", membre(R"("moi":"moi é","pseudo":"bob&co","id_colonie":"42")"));
    h.frame();
    p->LuiEcrire();
    p->convoite();
    ASSERT_EQ(h.transport.requests().size(), 3u);
    // The space becomes %20, é its two UTF-8 bytes %C3%A9, and & becomes %26; left raw, the
    // ampersand would cut the recipient down to "bob" and start another parameter.
    EXPECT_EQ(h.transport.requests()[1].url, "http://jeu.test/messagerie?id=moi%20%C3%A9&destinataire=bob%26co");
    EXPECT_EQ(h.transport.requests()[2].url, "http://jeu.test/marche/convoiter?id=moi%20%C3%A9&colonie=42");
    // Index 0 is the card's own request, so the actions start at 1, in the order of the calls.
    EXPECT_EQ(h.transport.requests()[1].owner, "Canvas/Popups/Profil");
    EXPECT_NE(parents->find("NewMessage"), nullptr);
    EXPECT_NE(parents->find("Convoiter"), nullptr);
    h.transport.reply("http://jeu.test/messagerie",
                      R"({"messagerie":{"pseudoDestinateur":"A qui ?","envoyerMessage":"Envoyer","destinateurInput":"bob"},"message":{"sujet":"Votre message"}})");
    h.transport.reply("http://jeu.test/marche", R"({"convoiter":{"nomColonie":"Kita","QuantiteBoisPlaceholder":"Bois"}})");
    h.frame();
    auto* m = parents->find("NewMessage")->getComponent<social::NewMessage>();
    EXPECT_EQ(m->DestinateurNouveauMessageInput->text, "bob");
    EXPECT_EQ(m->DestinateurNouveauMessageInputPlaceholder->text, "A qui ?");
    EXPECT_EQ(m->NouveauMessageInputPlaceholder->text, "Votre message");
    EXPECT_EQ(m->EnvoyerNouveauMessageButtonText->text, "Envoyer");
    auto* c = parents->find("Convoiter")->getComponent<market::Convoiter>();
    EXPECT_EQ(c->EnvoyerRessourcessNomEmpireHeader->text, "Kita");
    EXPECT_EQ(c->EnvoyerRessourcessQuantitedeCaurisInputPlaceholder->text, "Bois");
    EXPECT_FALSE(c->Chargement->activeSelf());

    // The attack opens a battle, which runs its fetch itself; the espionage
    // and the decolonisation popups run theirs on the card.
    p->Attaquer();
    p->Espinionner();
    p->Decoloniser();
    ASSERT_EQ(h.transport.requests().size(), 6u);
    EXPECT_EQ(h.transport.requests()[3].url, "http://jeu.test/ennemies?id=moi%20%C3%A9&colonie=42");
    // The attack and the decolonisation send the same address, so only the owner tells their
    // requests apart.
    EXPECT_NE(h.transport.requests()[3].owner, "Canvas/Popups/Profil");
    EXPECT_EQ(h.transport.requests()[4].url, "http://jeu.test/espionner?id=moi%20%C3%A9&colonie=42");
    EXPECT_EQ(h.transport.requests()[5].url, "http://jeu.test/ennemies?id=moi%20%C3%A9&colonie=42");
    EXPECT_EQ(h.transport.requests()[5].owner, "Canvas/Popups/Profil");
    EXPECT_NE(parents->find("Espionnage"), nullptr);
    EXPECT_NE(parents->find("DecoloniserBehaviour"), nullptr);
}

// Stands for a warfare popup whose template keeps its root hidden until opened.
struct PopupCache : engine::Component, shell::PopupRequete {
    // Holds the "nom" of the last reply applied, so a test can tell which popup a reply reached.
    std::string recu;
    // Passes itself to requetePopup, the shared routine that sends the address and hands the reply
    // to appliquer.
    engine::Routine premiereRequete(std::string url) override {
        return shell::requetePopup(this, std::move(url), {});
    }
    void appliquer(const common::ReponseServeur& reponse) { recu = reponse["nom"].texte(); }
};

// The lambda keeps the pointer, not a copy of the characters, so the name must outlive the prefab;
// string literals do. The same name goes to the root object, which lets the test find the copy by
// it.
engine::Prefab popupCache(const char* nom) {
    return engine::Prefab{nom, [nom](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                              engine::Object& root = s.create(nom, &parent);
                              root.setActive(false);
                              root.addComponent<PopupCache>();
                              return root;
                          }};
}

// Each action must send exactly one POST and activate the copy whose template starts inactive; the
// reply must then reach that copy.
TEST_F(ProfilFixture, WarfareActionsSendTheirAddressAndShowTheirHiddenTemplate) {
    struct Case {
        void (shell::Profil::*bouton)();
        const char* popup;
        const char* url;
        const char* owner;  // the battle fetches for itself: it hides the card
    };
    const Case cases[] = {
        {&shell::Profil::Attaquer, "Attaque", "http://jeu.test/ennemies?id=moi%20%C3%A9&colonie=4%262",
         "Canvas/Popups/Attaque"},
        {&shell::Profil::Espinionner, "Espionnage", "http://jeu.test/espionner?id=moi%20%C3%A9&colonie=4%262",
         "Canvas/Popups/Profil"},
        {&shell::Profil::Decoloniser, "Decolonisation", "http://jeu.test/ennemies?id=moi%20%C3%A9&colonie=4%262",
         "Canvas/Popups/Profil"},
    };
    // The card's row, with stand-ins for the three action popups.
    app::Contexte contexte;
    contexte.modeles.combat = popupCache("Attaque");
    contexte.modeles.espionnage = popupCache("Espionnage");
    contexte.modeles.decoloniser = popupCache("Decolonisation");
    contexte.popups = parents;
    modele = app::modele(app::ecran("Profil"), contexte);
    shell::Profil* p = open();
    h.transport.reply(
        "", membre(R"("moi":"moi é","id_colonie":"4&2","peutAttaquer":1,"estColoniser":1)"));
    h.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        // Counted anew for each action, so that the check is about this press alone, whatever the
        // card and the earlier actions sent.
        size_t avant = h.transport.requests().size();
        (p->*c.bouton)();
        ASSERT_EQ(h.transport.requests().size(), avant + 1);
        EXPECT_EQ(h.transport.requests().back().url, c.url);
        EXPECT_EQ(h.transport.requests().back().method, engine::HttpMethod::Post);
        EXPECT_EQ(h.transport.requests().back().owner, c.owner);
        engine::Object* copie = parents->find(c.popup);
        ASSERT_NE(copie, nullptr);
        EXPECT_TRUE(copie->activeSelf());
        // The attack and the decolonisation share one address. Each request is answered within its
        // own turn, so the attack's is already served when the decolonisation's goes out, and recu
        // confirms which popup got the reply.
        h.transport.reply(c.url, std::string(R"({"nom":")") + c.popup + "\"}");
        h.frame();
        EXPECT_EQ(copie->getComponent<PopupCache>()->recu, c.popup);
    }
}

TEST_F(ProfilFixture, ClosingDestroysTheCardAndDropsItsPendingRequests) {
    shell::Profil* p = open();
    h.transport.reply("", membre(R"("moi":"moi","id_colonie":"1")"));
    h.frame();
    // The Ref turns false once the object is destroyed, which p, a plain pointer, cannot show.
    engine::Ref<engine::Object> card = p->object();
    p->convoite();  // runs on the card
    p->DestroyScriptInstance();
    h.frame();
    EXPECT_FALSE(card);
    EXPECT_EQ(parents->childCount(), 1u);  // the convoy popup stays, unfilled
    // The convoy's request belonged to the card and went with it, so this reply finds no routine
    // and the empire's name stays empty.
    h.transport.reply("", R"({"convoiter":{"nomColonie":"Kita"}})");
    h.frame();
    EXPECT_EQ(parents->find("Convoiter")->getComponent<market::Convoiter>()->EnvoyerRessourcessNomEmpireHeader->text, "");
}

// The card watches the gift popup by itself: nothing is called on it here, only frames pass.
TEST_F(ProfilFixture, TheGiftPopupClosesTheCard) {
    engine::Ref<engine::Object> card = open()->object();
    h.frame();
    cadeau->setActive(true);
    h.frames(2);
    EXPECT_FALSE(card);
}

TEST_F(ProfilFixture, AReplyAfterTheCardWasClosedIsDropped) {
    shell::Profil* p = open();
    p->DestroyScriptInstance();
    h.frame();
    // The request runs on the row, which outlives the card. The reply is therefore still
    // delivered, and the routine itself has to notice that its card is gone.
    h.transport.reply("", membre(R"("pseudo":"bob")"));
    h.frame();  // the opener's routine finds the card gone and stops
    EXPECT_EQ(parents->childCount(), 0u);
    // Writing to the destroyed card would end the routine by an exception, which the log would
    // show.
    EXPECT_FALSE(h.log.contains("routine ended by an exception"));
}

TEST_F(ProfilFixture, AnActionPopupDestroyedBeforeItsReplyIsNotWritten) {
    shell::Profil* p = open();
    h.transport.reply("", membre(R"("moi":"moi","pseudo":"bob","id_colonie":"1")"));
    h.frame();
    // The counter is static and may already have moved in other tests of the process, so it is
    // compared with its value at the start and not with zero.
    const int avant = testing_support::PopupSonde::reprises;
    using Action = void (shell::Profil::*)();
    // Pairs the card's template member with the method that opens it, so that each template can be
    // swapped for the probe just before its action runs.
    const std::pair<engine::Prefab shell::Profil::*, Action> actions[] = {
        {&shell::Profil::Messages, &shell::Profil::LuiEcrire},
        {&shell::Profil::convoiter, &shell::Profil::convoite},
        {&shell::Profil::AttaquerBehaviours, &shell::Profil::Attaquer},
        {&shell::Profil::Espionnages, &shell::Profil::Espinionner},
        {&shell::Profil::Decolonisation, &shell::Profil::Decoloniser},
    };
    for (const auto& [modeleAction, action] : actions) {
        p->*modeleAction = testing_support::popupSonde();
        (p->*action)();
        engine::Object* copie = parents->find("PopupSonde");
        ASSERT_NE(copie, nullptr);
        // Destroyed while its request is unanswered. It also has to go before the next turn,
        // because each probe is looked up under the same name.
        h.scene().destroy(*copie);
        h.frame();
    }
    // One request for the card and one for each of the five actions.
    EXPECT_EQ(h.transport.requests().size(), 6u);
    h.transport.reply("", "{}");
    h.frames(2);
    EXPECT_EQ(testing_support::PopupSonde::reprises, avant);
    // The routines must also have ended, on the row as on the card, and not stay waiting for a
    // popup that no longer exists.
    EXPECT_EQ(opener->runningRoutines(), 0u);
    EXPECT_EQ(p->runningRoutines(), 0u);
}

}  // namespace
