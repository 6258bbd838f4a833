// The description popup: what each opener asks for (its remembered key), what
// a reply fills, and the replies dropped once the copy is gone.
#include <gtest/gtest.h>

#include "app/screens.hpp"

#include <string>
#include <vector>

#include "shell/header.hpp"
#include "shell/informations.hpp"
#include "tests/support/harness.hpp"

namespace {

using shell::CleDescription;
using shell::Informations;

// Step handed to h.frame after each action whose effect is checked one frame later, such as a
// reply, a click on the close button or the gift showing up.
constexpr double kPasInformations = 0.25;

// An opener of another area: a panel that shows one building kind at a time.
struct PanneauBatiment : engine::Component {
    engine::Prefab Information;
    engine::Ref<engine::Object> parents;
    // The remembered key. It starts empty and changes only through retenir, so it outlives the
    // copies this panel opens.
    std::string TypeBatiment1;
    // Opens with the remembered key, not with the argument. After "caserne", a call with "" leaves
    // TypeBatiment1 at "caserne" and asks for that again.
    Informations* Btnescription(const std::string& TypeBatiment) {
        // Must run before ouvrir: retenir updates TypeBatiment1 in place when the argument is in
        // the list of buildings, and its return value is not needed here.
        CleDescription::retenir(CleDescription::batiments, TypeBatiment, TypeBatiment1);
        return Informations::ouvrir(*this, Information, parents.get(), "moi", TypeBatiment1);
    }
};

class InformationsPopup : public ::testing::Test {
  protected:
    // Declared first because the members below are created in its scene, and C++ initialises
    // members in order of declaration.
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = h.scene().create("Canvas");
    // The gift popup. The copies watch whether it is active, and an active one makes them go away.
    engine::Ref<engine::Object> cadeau = h.scene().create("FinirConctruction", canvas.get());
    engine::Ref<engine::Object> popups = h.scene().create("Popups", canvas.get());
    engine::Ref<PanneauBatiment> panneau =
        h.scene().create("Panneau", canvas.get()).addComponent<PanneauBatiment>();

    // Common start of the requested addresses. The player and "&nom=" plus the key follow it, so
    // it serves both as a filter in sentTo and as the base of the exact addresses expected below.
    const std::string description =
        std::string(testing_support::Harness::kBase) + "/batiments/description?id=";

    void SetUp() override {
        // Must be hidden before a test opens anything, or the copy would be destroyed on its first
        // frame.
        cadeau->setActive(false);
        // The template as the main scene wires it.
        app::Contexte contexte;
        // Hands the gift object to the template, which is how each copy knows what to watch.
        contexte.finirConstruction = cadeau;
        panneau->Information = app::modele(app::ecran("Informations"), contexte);
        panneau->parents = popups;
    }

    // Answers a pending request, then runs one frame so that the waiting routine can fill its
    // copy. A failed ASSERT_TRUE leaves this helper but not the calling test, which goes on with
    // its own checks.
    void repondre(const std::string& json) {
        ASSERT_TRUE(h.transport.reply(description, json));
        h.frame(kPasInformations);
    }
};

TEST_F(InformationsPopup, HeaderButtonAsksForItsKeyAndFillsTheCopy) {
    // The space in the name shows that the id is percent-encoded: "a b" becomes "a%20b" in the
    // address.
    engine::Text& pseudo =
        h.scene().create("Pseudo", canvas.get()).addComponent<engine::Text>("a b");
    shell::HeaderPrefab bar = shell::buildHeader(h.scene(), *canvas);
    bar.header->accueillogin = pseudo;
    bar.header->Information = panneau->Information;
    // The copy is created under this object, which is why the test looks for it among the children
    // of popups.
    bar.header->parents = popups;

    engine::Object* bouton = bar.objet->find("Descriptions/ngaba");
    ASSERT_NE(bouton, nullptr);
    ASSERT_TRUE(bouton->getComponent<engine::Button>()->click());
    ASSERT_NE(h.transport.last(), nullptr);
    EXPECT_EQ(h.transport.last()->url, description + "a%20b&nom=ngaba");
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    ASSERT_EQ(popups->childCount(), 1u);
    engine::Object& copie = *popups->child(0);
    EXPECT_TRUE(copie.activeSelf());

    // Two entries come back although one was asked for. The texts must come from the one stored
    // under the requested key, "ngaba".
    repondre(R"({"ngaba": {"nom": "Ngaba", "description": "Un être de la brousse"},
                 "mori": {"nom": "Mori", "description": "autre"}})");
    auto* popup = copie.getComponent<Informations>();
    EXPECT_EQ(popup->Noms->text, "Ngaba");
    EXPECT_EQ(popup->Description->text, "Un être de la brousse");
    // The copy keeps the whole reply, including the entries it does not display.
    EXPECT_EQ(popup->Tableau["mori"]["nom"].texte(), "Mori");
}

TEST_F(InformationsPopup, EachOpenerRemembersTheLastKeyOfItsList) {
    struct Cas {
        const char* nom;
        std::span<const std::string_view> liste;
        // Given to retenir one after the other, with the same remembered key throughout the case.
        std::vector<std::string> arguments;
        // What retenir returns after each argument. A key outside the list gives the previous one
        // again, or "" when none was accepted yet.
        std::vector<std::string> demandes;
    };
    // Matching is exact in case and spelling: "Djine_tigi" does not replace "djine_tigui", and
    // "arm_olbarek" is a key while "arme_olbarek" is not. A key of another list is refused too, as
    // "mori" is among the buildings.
    const std::vector<Cas> cas{
        {"header, nothing chosen yet", CleDescription::entete, {"autre"}, {""}},
        {"header, an unknown key repeats",
         CleDescription::entete,
         {"mori", "autre", ""},
         {"mori", "mori", "mori"}},
        {"header, a building is not its key",
         CleDescription::entete,
         {"kojo_ba", "caserne"},
         {"kojo_ba", "kojo_ba"}},
        {"header, spelling of the figures",
         CleDescription::entete,
         {"djine_tigui", "Djine_tigi", "tourabou_massa"},
         {"djine_tigui", "djine_tigui", "tourabou_massa"}},
        {"buildings",
         CleDescription::batiments,
         {"silo", "", "dome", "mori"},
         {"silo", "silo", "dome", "dome"}},
        {"research",
         CleDescription::recherches,
         {"genetique", "arme_rikkam"},
         {"genetique", "genetique"}},
        {"weapons",
         CleDescription::armes,
         {"arm_olbarek", "arme_olbarek", "arme_telvio"},
         {"arm_olbarek", "arm_olbarek", "arme_telvio"}},
        {"animals",
         CleDescription::animaux,
         {"vache", "cheval", "mouton"},
         {"vache", "vache", "mouton"}},
        {"units",
         CleDescription::unites,
         {"princesse", "loge", "ouvriere"},
         {"princesse", "princesse", "ouvriere"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Fresh for each case, so no key is carried from one list to the next.
        std::string retenue;
        std::vector<std::string> demandes;
        for (const std::string& a : c.arguments)
            demandes.push_back(CleDescription::retenir(c.liste, a, retenue));
        EXPECT_EQ(demandes, c.demandes);
    }
}

TEST_F(InformationsPopup, OpenerAsksWithItsRememberedKey) {
    panneau->Btnescription("caserne");
    panneau->Btnescription("");  // a plot without a kind asks again for the last one
    // Filters by the common start of the address, so both requests are found whatever their key.
    const auto envoyees = h.transport.sentTo(description);
    ASSERT_EQ(envoyees.size(), 2u);
    EXPECT_EQ(envoyees[0]->url, description + "moi&nom=caserne");
    EXPECT_EQ(envoyees[1]->url, description + "moi&nom=caserne");
    // A second opening adds a copy and leaves the first one in place.
    EXPECT_EQ(popups->childCount(), 2u);

    // Each copy is filled by its own reply, whatever order they come in.
    PanneauBatiment& autre =
        h.scene().create("Autre", canvas.get()).addComponent<PanneauBatiment>();
    autre.Information = panneau->Information;
    autre.parents = popups;
    // This panel has its own remembered key, so asking for "silo" leaves the "caserne" of the
    // first panel alone.
    Informations* silo = autre.Btnescription("silo");
    // Answers the newest request by its id while the two older ones are still pending, so the
    // replies come out of order.
    ASSERT_TRUE(h.transport.replyId(h.transport.last()->id,
                                    {true, R"({"silo": {"nom": "Silo"}})", "", 200}));
    h.frame(kPasInformations);
    // Two requests match here. The older one takes the reply, so the first copy is filled and the
    // second goes on waiting with its empty text.
    repondre(R"({"caserne": {"nom": "Caserne", "description": "On y forme"}})");
    EXPECT_EQ(silo->Noms->text, "Silo");
    EXPECT_EQ(popups->child(0)->getComponent<Informations>()->Noms->text, "Caserne");
    EXPECT_EQ(popups->child(1)->getComponent<Informations>()->Noms->text, "");
}

TEST_F(InformationsPopup, MissingKeyShowsEmptyTextsAndFailureKeepsTheTemplateTexts) {
    Informations* popup = panneau->Btnescription("dome");
    ASSERT_NE(popup, nullptr);
    // Marker texts, to tell a copy that was overwritten with nothing from one that was not
    // touched.
    popup->Noms->text = "Nom";
    popup->Description->text = "Texte";
    // The download succeeds but has no "dome" entry, so both markers are replaced by empty texts.
    repondre(R"({"silo": {"nom": "Silo", "description": "x"}})");
    EXPECT_EQ(popup->Noms->text, "");
    EXPECT_EQ(popup->Description->text, "");

    popup = panneau->Btnescription("dome");
    popup->Noms->text = "Nom";
    // On a failed download the texts are left as they were and the copy stays open; the error goes
    // to the log.
    ASSERT_TRUE(h.transport.fail(description, "Could not resolve host"));
    h.frame(kPasInformations);
    EXPECT_EQ(popup->Noms->text, "Nom");
    EXPECT_TRUE(popup->object().activeSelf());
    EXPECT_TRUE(h.log.contains("Error downloading: Could not resolve host"));
}

TEST_F(InformationsPopup, ClosedCopyDropsItsReply) {
    // The Ref turns false once its component is destroyed, which makes it possible to test for the
    // copy after it is gone.
    engine::Ref<Informations> popup(panneau->Btnescription("silo"));
    engine::Object* fermer = popup->object().find("Fermer");
    ASSERT_NE(fermer, nullptr);
    ASSERT_TRUE(fermer->getComponent<engine::Button>()->click());
    h.frame(kPasInformations);
    EXPECT_FALSE(popup);
    // The request outlives the copy, so the transport still accepts this reply. It must find
    // nothing to fill.
    repondre(R"({"silo": {"nom": "Silo"}})");
    // The routine waiting for the reply must have ended on the opener too, not just on the copy.
    EXPECT_EQ(panneau->runningRoutines(), 0u);
    EXPECT_EQ(popups->childCount(), 0u);
}

TEST_F(InformationsPopup, GiftPopupDestroysTheCopyNextFrame) {
    engine::Ref<Informations> popup(panneau->Btnescription("silo"));
    // A frame with the gift hidden comes first, to show that the copy survives an ordinary frame.
    h.frame(kPasInformations);
    ASSERT_TRUE(popup);
    cadeau->setActive(true);
    h.frame(kPasInformations);
    EXPECT_FALSE(popup);
    repondre(R"({"silo": {"nom": "Silo"}})");
    EXPECT_EQ(popups->childCount(), 0u);

    // An opening while the gift is up lasts one frame.
    popup = panneau->Btnescription("dome");
    h.frame(kPasInformations);
    EXPECT_FALSE(popup);
}

TEST_F(InformationsPopup, NoTemplateOpensNothing) {
    // A default Prefab holds no template. The opener then gets nullptr and no request is sent, so
    // callers must expect a null result.
    panneau->Information = engine::Prefab{};
    EXPECT_EQ(panneau->Btnescription("silo"), nullptr);
    EXPECT_EQ(h.transport.requests().size(), 0u);
}

}  // namespace
