// The assembled main scene with the client's own captions file: every button
// reads as a French word or is captioned by the server, and every picture
// that has no image file has a placeholder.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace app_test
