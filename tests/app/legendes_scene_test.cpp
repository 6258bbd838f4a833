// The assembled main scene with the client's own captions file: every button
// reads as a French word or is captioned by the server, and every picture
// that has no image file has a placeholder.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/ui/builder.hpp"
#include "engine/ui/sprite_placeholders.hpp"
#include "shell/header.hpp"
#include "tests/app/client_fixture.hpp"

namespace app_test {
namespace {

// The buttons whose captions the server's replies write.
const std::set<std::string> kCaptionedByTheServer{"ArmeeButton",
                                                  "TerritoireButton",
                                                  "AllianceButton",
                                                  "ClassementButton",
                                                  "ConquerantButton",
                                                  "MessagerieButton",
                                                  "Messagerir",
                                                  "Combat",
                                                  "Chasse",
                                                  "Commerce",
                                                  "Espionnage",
                                                  "TchatButton",
                                                  "MandingButton",
                                                  "ParametreButton",
                                                  "LoginLoginButton",
                                                  "LoginRegisterButton",
                                                  "RegisterRegisterButton",
                                                  "RegisterSeConnecterButton",
                                                  "MotdePassePerduButton",
                                                  "CreerEmpireButton",
                                                  "BtnChasser",
                                                  "MarcheEchangeButton",
                                                  "MarcheVenteButton",
                                                  "MarcheAchatButton",
                                                  "ButtonCreerAllianceButton",
                                                  "DetailleAllerAmbassade",
                                                  "DetailleAllerKelbraPatrev",
                                                  "DetailleAcheterDiamant",
                                                  "CreeationAllianceCreerButton",
                                                  "VosInvitationButton",
                                                  "RegisterNomAllianceButton",
                                                  "AppliquerRangsAllianceButton",
                                                  "QuitterAllianceButton",
                                                  "EnvoyerrMessageAllianceButton"};
// The market's twelve buy buttons, "ButtonAchat1Cauris" to "ButtonAchat3Nourriture",
// and the running actions' seven counters, "ImageEncours0" to "ImageEncours6".
bool captionedByTheServer(const std::string& name) {
    return kCaptionedByTheServer.count(name) || name.rfind("ButtonAchat", 0) == 0 ||
           name.rfind("ImageEncours", 0) == 0;
}

// An identifier of the code rather than a word: "BtnMenu", "Togglefermer",
// "fermerTchat", "FermerPanelZimor", "wagadou_saba", "mori" (a caption starts
// with a capital).
bool looksInternal(const std::string& caption) {
    static const std::regex internal(
        "^(Btn|Bt[A-Z]|Toggle)|_|^DestroyScriptInstance$|^[a-z]|^[A-Z][a-z]+[A-Z]\\w*$");
    return std::regex_search(caption, internal);
}

// The texts a button shows, its caption and any figure of its own.
std::string shownBy(engine::Object& button) {
    std::string out;
    for (engine::Text* t : button.getComponentsInChildren<engine::Text>(true))
        if (!t->text.empty()) out += (out.empty() ? "" : " ") + t->text;
    return out;
}

struct ClientWithCaptions : Client {
    void SetUp() override {
        std::ifstream in(EMPIRE_SOURCE_DIR "/resources/legendes");
        ASSERT_TRUE(in) << "resources/legendes is missing";
        std::ostringstream text;
        text << in.rdbuf();
        h.resources.set("legendes", text.str());
        answerGameScreens();
        start();
    }
};

TEST_F(ClientWithCaptions, EveryButtonReadsAsAWordOrIsCaptionedByTheServer) {
    for (const auto& line : h.log.texts())
        EXPECT_EQ(line.find("legendes"), std::string::npos) << line;
    int buttons = 0;
    for (engine::Button* b : h.scene().root().getComponentsInChildren<engine::Button>(true)) {
        engine::Object& o = b->object();
        const std::string shown = shownBy(o);
        ++buttons;
        if (captionedByTheServer(o.name())) continue;
        EXPECT_FALSE(shown.empty()) << o.path() << " shows no caption";
        EXPECT_FALSE(looksInternal(shown)) << o.path() << " shows \"" << shown << "\"";
    }
    EXPECT_GT(buttons, 80);
}

TEST_F(ClientWithCaptions, EveryPictureWithoutAnImageFileHasAPlaceholder) {
    auto* sprites = h.scene().system<engine::SpritePlaceholders>();
    ASSERT_NE(sprites, nullptr);
    for (engine::Image* i : h.scene().root().getComponentsInChildren<engine::Image>(true)) {
        if (i->sprite.empty()) continue;
        const engine::Placeholder* p = engine::placeholderOf(*i, sprites);
        ASSERT_NE(p, nullptr) << i->object().path() << " shows the sprite " << i->sprite;
        EXPECT_FALSE(p->label.empty()) << i->object().path();
        EXPECT_FALSE(looksInternal(p->label)) << i->object().path() << ": " << p->label;
    }
    // The pictures the header switches to as replies come.
    auto headers = h.scene().root().getComponentsInChildren<shell::Header>(true);
    ASSERT_EQ(headers.size(), 1u);
    const shell::Header& x = *headers[0];
    for (const std::string* sprite :
         {&x.Avatar1, &x.Avatar2, &x.Avatar3, &x.Avatar4, &x.Avatar5, &x.Avatar6, &x.RikkamBosulet,
          &x.Olbarekd, &x.VenhaldditQuorrinel, &x.BremutoLisandu, &x.YoltanVenhaldditHestralon,
          &x.KelbrunPatrevoDulvesk, &x.Djinetigi, &x.Touraboumassa, &x.Colomassa, &x.Mori})
        EXPECT_NE(sprites->find(*sprite), nullptr) << *sprite;
    // The error marks are crosses, whatever their sprite's name says.
    for (const char* mark : {"ImagefalseNom", "ImagefalsePass", "img1", "img2", "img3", "img4"}) {
        engine::Object* o = nullptr;
        for (engine::Image* i : h.scene().root().getComponentsInChildren<engine::Image>(true))
            if (i->object().name() == mark) o = &i->object();
        ASSERT_NE(o, nullptr) << mark;
        EXPECT_EQ(engine::placeholderOf(*o->getComponent<engine::Image>(), sprites)->shape,
                  engine::Placeholder::Shape::Cross)
            << mark;
    }
}

// The bar's figures and markers that no reply captions say what they are:
// each lock stands beside the band it locks and the buildings that band
// needs, the tier markers after "Puissance", the objectives after
// "Objectifs", the portrait beside its caption; and nothing the bar shows
// lies over something else it shows.
struct BarWithCaptions : ClientWithCaptions {
    void SetUp() override {
        ASSERT_TRUE(h.files.writeText(kLoginFile, "zoé"));
        ClientWithCaptions::SetUp();
        // The widest the bar gets: every band locked, the last tier's two
        // markers, the rival king's button.
        std::string bandes;
        for (const char* b : {"fugasse", "feu", "concierge", "barbare", "tueuse", "soldate"})
            bandes += std::string(R"(,")") + b +
                      R"(":{"caserne":9,"laboratoire":9,"ChambreCombattant":9})";
        h.transport.on(
            url("/connexion/Accueil"),
            homeReply(R"("tutorielEnCours":0,"NombreColonisation":1,"message":"12")",
                      bandes + R"(,"puissance":{"attaque":230000,"defense":230000,"avatar":4})"
                               R"(,"vorkhal":{"MaisonRoyalle":5,"Caserne":5,"tank":50})"
                               R"(,"quiz":{"nombre":1})"));
        h.runFor(11);
    }
    engine::Object& bar(const std::string& path) {
        engine::Object* o = h.scene().findPath("Canvas/Header/" + path);
        if (!o) ADD_FAILURE() << path << " is missing";
        return o ? *o : h.scene().root();
    }
    std::string text(const std::string& path) {
        auto* t = bar(path).getComponent<engine::Text>();
        return t ? t->text : "";
    }
};

TEST_F(BarWithCaptions, EachLockTierObjectiveAndThePortraitHasItsCaption) {
    const char* bandes[] = {"Fugasse", "Feu", "Concierge", "Barbare", "Tueuse", "Soldate"};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i), objectif = "Objectifs/Objectif" + n + "/";
        EXPECT_EQ(bar(objectif + "lok" + n).parent(), bar(objectif + "BandeText" + n).parent());
        EXPECT_EQ(text(objectif + "BandeText" + n), bandes[i - 1]);
        EXPECT_EQ(text(objectif + "CaserneText" + n), "Caserne");
        EXPECT_EQ(text(objectif + "AssembleeText" + n), "Labo");
        if (i >= 3) {
            EXPECT_EQ(text(objectif + "MaisonSofaText" + n), "Soldates");
        }
    }
    EXPECT_EQ(text("Puissance/PuissanceTitre"), "Puissance");
    EXPECT_EQ(text("Puissance/ObjectifsTitre"), "Objectifs");
    const char* objectifs[] = {"Premiers pas", "Grandir", "Défendre et conquérir", "Régner"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(text("Puissance/ObjectifButton" + std::to_string(i) + "/Text"), objectifs[i - 1]);
    EXPECT_EQ(text("Stocks/PortraitTitre"), "Mon portrait");
}

TEST_F(BarWithCaptions, NothingTheBarShowsLiesOverAnotherOfItsTexts) {
    // The shown texts, pictures and buttons of the bar's rows (a button with
    // what it holds counted once), and the current pseudo, which lies in a row.
    std::vector<engine::Object*> vus;
    engine::Object& entete = bar("");
    for (engine::Graphic* g : entete.getComponentsInChildren<engine::Graphic>(false)) {
        engine::Object* o = &g->object();
        auto* t = dynamic_cast<engine::Text*>(g);
        if (o == &entete || (t && t->text.empty())) continue;
        bool invite = false;
        for (engine::Object* p = o; p && p != &entete; p = p->parent()) {
            if (p->getComponent<engine::Button>()) o = p;
            // The prompts are panels over the screens, not rows of the bar.
            invite = invite || p->name().rfind("Message", 0) == 0;
        }
        if (!invite && std::find(vus.begin(), vus.end(), o) == vus.end()) vus.push_back(o);
    }
    ASSERT_GT(vus.size(), 40u);
    for (const char* montre :
         {"Objectifs/Objectif1/lok1", "Puissance/lok05", "Actions/ButtonVorkhal"})
        EXPECT_TRUE(bar(montre).activeInHierarchy()) << montre;
    for (size_t i = 0; i < vus.size(); ++i) {
        const engine::Rect a = engine::rectOf(*vus[i])->rect();
        EXPECT_GE(a.xMin(), -0.5f) << vus[i]->path();
        EXPECT_LE(a.xMax(), 1280.5f) << vus[i]->path();
        for (size_t j = i + 1; j < vus.size(); ++j) {
            const engine::Rect b = engine::rectOf(*vus[j])->rect();
            const bool recouvre = a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f &&
                                  a.yMin() < b.yMax() - 0.5f && b.yMin() < a.yMax() - 0.5f;
            EXPECT_FALSE(recouvre) << vus[i]->path() << " lies over " << vus[j]->path();
        }
    }
}

}  // namespace
}  // namespace app_test
