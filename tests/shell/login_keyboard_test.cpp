// The login form from the keyboard: Tab from the name to the password, Enter
// sends the form as its button would.
#include <gtest/gtest.h>

#include "tests/shell/startup_fixture.hpp"
#include "tests/support/ui_driver.hpp"

namespace startup_test {
namespace {

TEST_F(Startup, TabLeadsFromTheNameToThePasswordAndEnterSendsTheForm) {
    build();
    reply("/connexion", reponseLogin(0, "", 0));  // logged out: the form, no overlay
    ASSERT_TRUE(testing_support::pressButton(h, "Main/UI/LoginParent/LoginPanel/connexionButton",
                                             testing_support::PressMode::DirectClick));
    engine::Scene& s = h.scene();
    auto tab = [&] {
        s.input().pressKey(engine::Key::Tab);
        h.frame();
        s.input().releaseKey(engine::Key::Tab);
        engine::Object* o = h.events().selected();
        return o ? o->name() : std::string("nothing");
    };
    std::string at;
    for (int i = 0; i < 20 && at != "LoginUsernameInput"; ++i) at = tab();
    ASSERT_EQ(at, "LoginUsernameInput");
    s.input().typeText("demo");
    EXPECT_EQ(tab(), "LoginPasswordInput");
    s.input().typeText("secret");
    h.frame();
    s.input().pressKey(engine::Key::Enter);
    h.frame();
    ASSERT_NE(h.transport.last(), nullptr);
    EXPECT_EQ(h.transport.last()->url, url("/connexion/login?pseudo=demo&password=secret"));
}

}  // namespace
}  // namespace startup_test
