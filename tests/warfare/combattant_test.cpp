// The map's target popup: the offers its reply allows, the addresses of its
// actions, the battle it starts, and what it does without a reply.
#include "warfare/combattant.hpp"

#include <gtest/gtest.h>

#include "app/screens.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/popup_sonde.hpp"
#include "warfare/combat.hpp"

namespace {

using testing_support::url;

// Opens popups as the map does: their fetch is its routine.
using testing_support::Ouvreur;

// Sets up the world that a battle needs, with the map, the interface, both cameras and the parent
// of the battles, then opens a first popup. A test answers that popup's request with repondre()
// before it uses an action, or opens a new one with ouvrir().
struct CombattantFixture : testing_support::ContexteEcrans {
    engine::Ref<Ouvreur> ouvreur;
    engine::Ref<engine::Object> carte, interfaceJeu, camera1, camera2, combats;
    engine::Ref<warfare::Combattant> popup;

    void SetUp() override {
        ContexteEcrans::SetUp();
        ouvreur = h.scene().create("ConquerantCarte").addComponent<Ouvreur>();
        carte = &ouvreur->object();
        interfaceJeu = canvas;
        camera1 = h.scene().create("Main Camera");
        camera2 = h.scene().create("CameraCarte");
        combats = h.scene().create("Combats");
        *contexte.monde = app::Contexte::Monde{carte, interfaceJeu, camera1, camera2, {}, combats};
        ouvrir("Zo&la");
    }
    std::string adresse;  // of the last popup opened
    int ouverts = 0;
    void ouvrir(const std::string& nom) {
        // The running number makes each address unique, so a reply goes to the latest popup and
        // not to an earlier one that is still open and waiting.
        adresse = url("/conquerants?id=zo%C3%A9&nom=") + nom + std::to_string(++ouverts);
        // The popup is placed under the scene's root and not under the popups' parent, so the
        // children counted there are only those its actions opened.
        engine::Object* o = shell::ouvrirPopup(
            *ouvreur, app::modele(app::ecran("Combattant"), contexte), &h.scene().root(), adresse);
        ASSERT_NE(o, nullptr);
        popup = o->getComponent<warfare::Combattant>();
    }
    void repondre(const std::string& conquerant) {
        // The frame after the reply lets the popup's routine take it in; until then its fields are
        // as they were before.
        ASSERT_TRUE(h.transport.reply(adresse, R"({"conquerant":{)" + conquerant + "}}"));
        h.frame();
    }
    static std::string complet(const std::string& drapeaux) {
        // The flags end the object, so they are passed without a trailing comma. The space, accent
        // and & in these values must come out escaped in each address built from them.
        return R"("id":"moi é","id_colonie":"4&2","pseudo1":"Zo&la","attaquer":"A","espionner":"E",)"
               R"("decoloniser":"D","convoiter":"C",)" +
               drapeaux;
    }
};

// Attack and espionage are offered together, and only when peutAttaquer is exactly 1 and the two
// other flags are 0. Liberation needs only a non-zero estColoniser, and the tax only a non-zero
// mycolonie, so those two can show at once.
TEST_F(CombattantFixture, TheFlagsDecideTheOffersAndThePanelShowsLast) {
    struct Cas {
        const char* drapeaux;
        bool attaque, liberer, colonie;
    };
    // With 1, 0, 0 the attack is offered; with 1, 1, 0 the colonised state removes it and offers
    // the liberation instead. In the last row the missing flags count as 0, and a peutAttaquer of
    // 2 offers nothing.
    const Cas cas[] = {
        {R"("peutAttaquer":1,"estColoniser":0,"mycolonie":0)", true, false, false},
        {R"("peutAttaquer":1,"estColoniser":1,"mycolonie":0)", false, true, false},
        {R"("peutAttaquer":1,"estColoniser":0,"mycolonie":1)", false, false, true},
        {R"("peutAttaquer":0,"estColoniser":1,"mycolonie":1)", false, true, true},
        {R"("peutAttaquer":0,"estColoniser":0,"mycolonie":0)", false, false, false},
        {R"("peutAttaquer":0,"estColoniser":1,"mycolonie":0)", false, true, false},
        // 2 is not attackable, but counts as set for the two others.
        {R"("peutAttaquer":2,"estColoniser":2,"mycolonie":0)", false, true, false},
        {R"("peutAttaquer":1,"estColoniser":0,"mycolonie":2)", false, false, true},
        {R"("peutAttaquer":2)", false, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.drapeaux);
        ouvrir("x");
        // The panel stays hidden until the reply is in, so the template's buttons are not seen
        // before the flags have sorted them.
        EXPECT_FALSE(popup->Canvas2->activeSelf());
        repondre(complet(c.drapeaux));
        EXPECT_TRUE(popup->Canvas2->activeSelf());
        EXPECT_EQ(popup->AttaquerButton->object().activeSelf(), c.attaque);
        EXPECT_EQ(popup->EspionnerButton->object().activeSelf(), c.attaque);
        EXPECT_EQ(popup->DecoloniserButton->object().activeSelf(), c.liberer);
        EXPECT_EQ(popup->ImpotButton->object().activeSelf(), c.colonie);
        // The convoy is always the template's.
        EXPECT_TRUE(popup->ConvoiterButton->object().activeSelf());
        EXPECT_EQ(popup->AttaquerText->text, "A");
        EXPECT_EQ(popup->EspionnerText->text, "E");
        EXPECT_EQ(popup->DecoloniserText->text, "D");
        EXPECT_EQ(popup->ConvoiterText->text, "C");
    }
}

// Each action needs the id and colony that the reply brings, so before it they must all return
// without a request, a new popup or a battle.
TEST_F(CombattantFixture, WithoutAReplyNoActionDoesAnything) {
    // The templates are filled in on purpose: with them present, only the missing reply can
    // explain that nothing opens.
    popup->Espionnages = testing_support::popupSonde("Espionnage");
    popup->settingsMesColonies = testing_support::popupSonde("SettingsMesColonies");
    popup->combat = app::modele(app::ecran("Combat"), contexte);
    // Taken after the popup was opened, so its own fetch is already counted and only requests made
    // by the actions would change the number.
    const size_t avant = h.transport.requests().size();
    for (void (warfare::Combattant::*op)() :
         {&warfare::Combattant::Attaquer, &warfare::Combattant::Decoloniser,
          &warfare::Combattant::Espinionner, &warfare::Combattant::MesColonies,
          &warfare::Combattant::convoite, &warfare::Combattant::voirProfil})
        (popup.get()->*op)();
    h.frame();
    EXPECT_EQ(h.transport.requests().size(), avant);
    EXPECT_TRUE(popup);
    EXPECT_EQ(combats->childCount(), 0u);
    EXPECT_EQ(popups->childCount(), 0u);
    EXPECT_TRUE(carte->activeSelf());
}

// Actions use the id and colony of the reply, not the name the popup was opened with. Three of
// them leave the popup in place and make it the owner of the request; espionage closes it and
// hands the request to the screen it opens.
TEST_F(CombattantFixture, TheActionsSendTheReplysIdAndColony) {
    popup->Espionnages = testing_support::popupSonde("Espionnage");
    popup->settingsMesColonies = testing_support::popupSonde("SettingsMesColonies");
    repondre(complet(R"("peutAttaquer":1,"mycolonie":1)"));
    struct Cas {
        void (warfare::Combattant::*op)();
        std::string adresse;
        const char* enfant;
    };
    // "moi é" becomes moi%20%C3%A9 and "4&2" becomes 4%262; left bare, the & would cut the colony
    // short and start another parameter. The colony's parameter is id_colonie for the first
    // address and colonie for the second.
    const Cas cas[] = {
        {&warfare::Combattant::MesColonies,
         "/Colonisations/InfoColonies?id=moi%20%C3%A9&id_colonie=4%262", "SettingsMesColonies"},
        {&warfare::Combattant::convoite, "/marche/convoiter?id=moi%20%C3%A9&colonie=4%262",
         "Convoiter"},
        {&warfare::Combattant::voirProfil, "/membres?id=moi%20%C3%A9&nom=Zo%26la", "Profil"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.adresse);
        (popup.get()->*c.op)();
        ASSERT_NE(h.transport.last(), nullptr);
        EXPECT_EQ(h.transport.last()->url, url(c.adresse));
        EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
        // Under the popups' parent, the request the popup's own.
        EXPECT_EQ(h.transport.last()->owner, "Combattant");
        // Each action adds its popup at the end, so the last child is the one just opened.
        engine::Object* dernier = popups->child(popups->childCount() - 1);
        EXPECT_EQ(dernier->name(), c.enfant);
        EXPECT_TRUE(dernier->activeSelf());
        h.frame();
        EXPECT_TRUE(popup) << "these leave the popup open";
    }

    // The espionage screen runs its own request: its reply fills it though
    // the popup went in the same step.
    const int avant = testing_support::PopupSonde::reprises;
    popup->Espinionner();
    EXPECT_EQ(h.transport.last()->url, url("/espionner?id=moi%20%C3%A9&colonie=4%262"));
    // The owner is the new screen, given by its path, and not the popup. A request owned by the
    // popup would be lost with it in the next frame.
    EXPECT_EQ(h.transport.last()->owner, "Canvas/Popups/Espionnage");
    h.frame();
    EXPECT_FALSE(popup);
    ASSERT_TRUE(h.transport.reply(url("/espionner?"), "rempli"));
    h.frame();
    // The counter is shared by all the probes, so only its increase since the call tells that this
    // screen resumed once.
    EXPECT_EQ(testing_support::PopupSonde::reprises, avant + 1);
    auto* espionnage = popups->find("Espionnage")->getComponent<testing_support::PopupSonde>();
    EXPECT_EQ(espionnage->recu, "rempli");
}

// Both actions create the battle first and close the popup after it, so without a template they
// change nothing. When there is one, the battle gets its purpose, the target and the world's
// objects before its first frame.
TEST_F(CombattantFixture, AttackAndLiberationStartABattleOnlyOnceItsTemplateExists) {
    repondre(complet(R"("peutAttaquer":1)"));
    popup->combat = {};
    popup->Attaquer();  // no battle: the map stays, the popup too
    h.frame();
    EXPECT_TRUE(popup);
    EXPECT_TRUE(carte->activeSelf());

    struct Cas {
        void (warfare::Combattant::*op)();
        int type;
    };
    for (const Cas& c :
         {Cas{&warfare::Combattant::Attaquer, 1}, Cas{&warfare::Combattant::Decoloniser, 2}}) {
        SCOPED_TRACE(c.type);
        // The battle of the row before is not cancelled, so the objects it hid are switched on
        // again by hand. Otherwise the last check would pass without the new battle doing
        // anything.
        for (engine::Object* o : {carte.get(), interfaceJeu.get(), camera1.get(), camera2.get()})
            o->setActive(true);
        ouvrir("x");
        repondre(complet(R"("peutAttaquer":1)"));
        popup->combat = app::modele(app::ecran("Combat"), contexte);
        (popup.get()->*c.op)();
        // The battle of the first row is still under this parent, so the new one is taken as the
        // last child.
        engine::Object* combat = combats->child(combats->childCount() - 1);
        ASSERT_NE(combat, nullptr);
        EXPECT_TRUE(combat->activeSelf());
        auto* b = combat->getComponent<warfare::Combat>();
        ASSERT_NE(b, nullptr);
        // The same template serves both actions, and only this number tells the battle which one
        // started it: 1 for the attack and 2 for the liberation.
        EXPECT_EQ(b->typecombat, c.type);
        EXPECT_EQ(b->login, "moi é");
        EXPECT_EQ(b->idcolonie, "4&2");
        // The battle receives the very objects of the context, which it needs to hide them at its
        // start.
        EXPECT_EQ(b->Carte.get(), carte.get());
        EXPECT_EQ(b->Canvas.get(), interfaceJeu.get());
        EXPECT_EQ(b->Camera1.get(), camera1.get());
        EXPECT_EQ(b->Camera2.get(), camera2.get());
        EXPECT_EQ(b->parents.get(), combats.get());
        EXPECT_TRUE(b->Combats);
        h.frame();
        EXPECT_FALSE(popup);
        // The battle hides the world's objects as it starts.
        for (engine::Object* o : {carte.get(), interfaceJeu.get(), camera1.get(), camera2.get()})
            EXPECT_FALSE(o->activeSelf()) << o->name();
    }
}

}  // namespace
