// The navigation walk that docs/ shows a person (docs/navigation.script),
// replayed by the assembled client against the stand-in from a start without
// the login file. Each of its steps names what must be shown, so a step that
// fails stops the walk; its `log` steps write what the checks below read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

class NavigationScript : public ClientOnStandin {
  protected:
    // What the walk's `log PATH` steps wrote for PATH, in order.
    std::vector<std::string> ecrits(const std::string& chemin) const {
        const std::string debut = "script: " + chemin + " = ";
        std::vector<std::string> out;
        for (const auto& line : h.log.lines())
            if (line.text.rfind(debut, 0) == 0) out.push_back(line.text.substr(debut.size()));
        return out;
    }
};

TEST_F(NavigationScript, TheDocumentedWalkRunsToItsEndAndShowsWhatItSays) {
    std::string error;
    auto script = app::Script::load(std::string(EMPIRE_SOURCE_DIR) + "/docs/navigation.script", error);
    ASSERT_TRUE(script) << error;
    start();
    ASSERT_EQ(rejouer(*script), app::Script::Status::Done) << script->error();

    // The laboratory's ring opened again after home, over no research list.
    EXPECT_EQ(ecrits("SettingsDetailBatimentMin/Canvas2/TextNoms"), std::vector<std::string>{"Laboratoire"});
    // After the chat and after home, the next compose is empty.
    EXPECT_EQ(ecrits("Canvas/Ecrans/NouveauMessageParent/NewMessage/DestinateurNouveauMessageInput/Text"),
              std::vector<std::string>{""});
    // The settings' warning, still shown after the tap on the bar.
    const std::vector<std::string> avertissement =
        ecrits("Canvas/Ecrans/ParametreParent/MessageSuccessPanel/MessageSuccessTexts");
    ASSERT_EQ(avertissement.size(), 2u);
    EXPECT_FALSE(avertissement[0].empty());
    EXPECT_EQ(avertissement[1], avertissement[0]);
}

}  // namespace
}  // namespace app_test
