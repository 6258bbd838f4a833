// The platform services' own contracts: the data folder, the text resources,
// the scripted transport that every screen test drives, the form encoding, the
// seeded random source and the browser's refusal of what is not a web page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/browser.hpp"
#include "engine/services/files.hpp"
#include "engine/services/http_transport.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scripted_transport.hpp"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as they are on disk, so a line break that was added or
// translated shows up in a comparison. A file that cannot be opened gives an empty string, the
// same as an empty file, so existence has to be checked separately.
std::string rawText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Passing an error code makes a missing folder give an empty list instead of an exception. The
// order of directory entries is unspecified, so a caller that expects more than one name has to
// sort first.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        out.push_back(e.path().filename().string());
    return out;
}

// ---- files ----

TEST(FilesTest, WritesReadsAndDeletesAWholeText) {
    engine::TempFiles files;
    EXPECT_FALSE(files.exists("login.txt"));
    // A missing file gives no value at all, which stays distinct from the empty string that an
    // existing but empty file gives in the table below.
    EXPECT_EQ(files.readFirstLine("login.txt"), std::nullopt);

    ASSERT_TRUE(files.writeText("login.txt", "Koumba Diallo é"));
    EXPECT_TRUE(files.exists("login.txt"));
    EXPECT_EQ(rawText(files.pathOf("login.txt")), "Koumba Diallo é") << "no line break added";
    EXPECT_EQ(files.readFirstLine("login.txt"), "Koumba Diallo é");
    // Comparing the whole listing also catches a temporary file that a write might leave behind.
    EXPECT_EQ(namesIn(files.dataFolder()), (std::vector<std::string>{"login.txt"}))
        << "nothing left beside it";

    struct Case {
        const char* text;
        const char* firstLine;
    };
    // Each write replaces the text of the one before. For "a\r\nb" the carriage return goes along
    // with the line feed, leaving "a". The last two cases give an empty line rather than no value,
    // because the file exists.
    for (const Case& c :
         {Case{"a\r\nb", "a"}, Case{"a\nb\n", "a"}, Case{"\nb", ""}, Case{"", ""}}) {
        ASSERT_TRUE(files.writeText("login.txt", c.text));
        EXPECT_EQ(files.readFirstLine("login.txt"), c.firstLine) << c.text;
    }

    EXPECT_TRUE(files.remove("login.txt"));
    EXPECT_FALSE(files.exists("login.txt"));
    EXPECT_FALSE(files.remove("login.txt"));
}

TEST(FilesTest, RefusesNamesThatLeaveTheDataFolder) {
    engine::TempFiles outer;
    // The data folder sits one level below the outer one, so "../secret.txt" points at the file
    // planted there.
    const fs::path inner = outer.dataFolder() / "data";
    engine::Files files(inner);
    ASSERT_TRUE(outer.writeText("secret.txt", "x"));
    // The explicit length on the last name keeps its zero byte inside the string. Built from the
    // pointer alone it would stop at "login.txt", a plain name that the other tests accept.
    for (const std::string& name :
         {std::string(""), std::string("."), std::string(".."), std::string("../secret.txt"),
          std::string("sub/login.txt"), std::string("/etc/hostname"), std::string("a\\b"),
          std::string("login.txt\0.x", 11)}) {
        EXPECT_FALSE(files.writeText(name, "y")) << name;
        EXPECT_FALSE(files.exists(name)) << name;
        EXPECT_EQ(files.readFirstLine(name), std::nullopt) << name;
        EXPECT_FALSE(files.remove(name)) << name;
    }
    EXPECT_EQ(outer.readFirstLine("secret.txt"), "x");
    // A refused write must not even create the inner "data" folder, which would appear in this
    // listing.
    EXPECT_EQ(namesIn(outer.dataFolder()), (std::vector<std::string>{"secret.txt"}));
}

TEST(FilesTest, WritingCreatesAMissingDataFolder) {
    engine::TempFiles outer;
    // Two levels are missing here, so creating just the last folder would not be enough.
    engine::Files files(outer.dataFolder() / "a" / "b");
    ASSERT_TRUE(files.writeText("login.txt", "p"));
    EXPECT_EQ(files.readFirstLine("login.txt"), "p");
}

TEST(FilesTest, ATemporaryFolderGoesWithItsObject) {
    fs::path folder;
    {
        engine::TempFiles files;
        // The path is copied out because the object that knows it is gone by the time the folder
        // is checked. The file written next makes the folder non-empty, so its removal has to
        // include the contents.
        folder = files.dataFolder();
        ASSERT_TRUE(files.writeText("login.txt", "p"));
        EXPECT_TRUE(fs::is_directory(folder));
    }
    EXPECT_FALSE(fs::exists(folder));
}

// The environment belongs to the whole process, so both variables are saved first and put back at
// the end. The checks in between use EXPECT, since a failing ASSERT would return early and leave
// the changed values to later tests.
TEST(FilesTest, TheDesktopDataFolderFollowsXdgThenHome) {
    // The value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. No value means unset, which is kept apart from set but empty.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");

    setenv("XDG_DATA_HOME", "/srv/donnees", 1);
    setenv("HOME", "/home/joueur", 1);
    EXPECT_EQ(engine::Files::desktopDataFolder("empire"), fs::path("/srv/donnees/empire"));
    // An empty XDG_DATA_HOME counts as unset and falls back to the folder under HOME.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(engine::Files::desktopDataFolder("empire"),
              fs::path("/home/joueur/.local/share/empire"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::Files::desktopDataFolder("empire"),
              fs::path("/home/joueur/.local/share/empire"));

    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// ---- resources ----

TEST(ResourcesTest, ReadsWholeTextsFromTheFolderAndOverridesWin) {
    engine::TempFiles folder;
    ASSERT_TRUE(folder.writeText("paramettre.txt", "http://jeu.example/api \n"));
    // With both "titre" and "titre.txt" present the exact name wins. "paramettre" exists only with
    // the extension, so it is found by adding ".txt".
    ASSERT_TRUE(folder.writeText("titre", "exact"));
    ASSERT_TRUE(folder.writeText("titre.txt", "with extension"));
    engine::Resources resources(folder.dataFolder());

    EXPECT_EQ(resources.text("paramettre"), "http://jeu.example/api \n") << "taken unchanged";
    EXPECT_EQ(resources.text("titre"), "exact");
    EXPECT_EQ(resources.text("absent"), std::nullopt);

    // The file is still in the folder and has already been read once, yet the value set here
    // replaces it.
    resources.set("paramettre", "http://127.0.0.1:8080");
    EXPECT_EQ(resources.text("paramettre"), "http://127.0.0.1:8080");

    engine::Resources memoryOnly;
    EXPECT_EQ(memoryOnly.text("paramettre"), std::nullopt);
    memoryOnly.set("paramettre", "");
    EXPECT_EQ(memoryOnly.text("paramettre"), "") << "an empty resource is still there";
}

TEST(ResourcesTest, RefusesNamesOutsideTheFolder) {
    engine::TempFiles outer;
    ASSERT_TRUE(outer.writeText("secret.txt", "x"));
    engine::Resources resources(outer.dataFolder() / "resources");
    // "../secret" is listed beside "../secret.txt" because adding the extension would turn it into
    // the name of the planted file.
    for (const char* name : {"", "../secret", "../secret.txt", "a/b", "/etc/hostname"})
        EXPECT_EQ(resources.text(name), std::nullopt) << name;
}

// ---- scripted transport ----

engine::HttpRequest post(std::string url) {
    // The method stays at its default, which the first transport test below finds to be Post, so a
    // GET has to set it explicitly.
    engine::HttpRequest r;
    r.url = std::move(url);
    return r;
}

// A fresh vector for each call means the result holds just what this one poll delivered.
std::vector<engine::HttpTransport::Finished> pollAll(engine::ScriptedTransport& t) {
    std::vector<engine::HttpTransport::Finished> out;
    t.poll(out);
    return out;
}

TEST(ScriptedTransportTest, RecordsEveryRequestAsSent) {
    engine::ScriptedTransport t;
    engine::HttpRequest get;
    get.method = engine::HttpMethod::Get;
    get.url = "http://jeu.test/liste?id=p";
    engine::HttpRequest form = post("http://jeu.test/resultat");
    form.form = {{"a", "1 2"}, {"b", "x&y"}};
    t.begin(post("http://jeu.test/connexion"), {"Canvas/Login", 3});
    t.begin(get, {"Liste", 4});
    t.begin(form, {"Combat", 5});

    const auto& sent = t.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].method, engine::HttpMethod::Post);
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[0].owner, "Canvas/Login");
    EXPECT_EQ(sent[0].frame, 3u);
    EXPECT_EQ(sent[1].method, engine::HttpMethod::Get);
    // The body is built from the form pairs, with "x&y" becoming "x%26y" so that a bare &
    // separates pairs only. The record keeps the unencoded pairs as well.
    EXPECT_EQ(sent[2].body, "a=1%202&b=x%26y");
    EXPECT_EQ(sent[2].form, form.form);
    EXPECT_EQ(t.urls(),
              (std::vector<std::string>{"http://jeu.test/connexion", "http://jeu.test/liste?id=p",
                                        "http://jeu.test/resultat"}));
    // Counting goes by URL prefix: "/li" matches "/liste?id=p" and neither of the other two.
    EXPECT_EQ(t.countTo("http://jeu.test/li"), 1u);
    EXPECT_EQ(t.last()->url, "http://jeu.test/resultat");
}

TEST(ScriptedTransportTest, RulesAnswerAtTheNextPollAndTheNewestMatchingRuleWins) {
    engine::ScriptedTransport t;
    // Rules match by URL prefix and the newest match answers, so the broadest one goes first.
    // Registered last, it would answer everything under this host.
    t.on("http://jeu.test/", "general");
    t.on("http://jeu.test/globals", "first");
    t.on("http://jeu.test/globals", "second");
    // This address also starts with ".../globals", so the failure wins over "second" only because
    // it is registered later.
    t.onFail("http://jeu.test/globals/delocalisation", "HTTP/1.1 404 Not Found");
    t.onCall("http://jeu.test/echo", [](const engine::ScriptedTransport::Record& r) {
        return engine::HttpResult{true, r.url + " " + r.owner, "", 200};
    });

    auto a = t.begin(post("http://jeu.test/globals?id=p"), {});
    auto b = t.begin(post("http://jeu.test/membres"), {});
    auto c = t.begin(post("http://jeu.test/globals/delocalisation?id=p"), {});
    auto d = t.begin(post("http://jeu.test/echo"), {"Popup", 0});
    auto e = t.begin(post("http://autre.test/"), {});
    // Exchanges that a rule answers still count as in flight until a poll delivers them.
    EXPECT_EQ(t.inFlight(), 5u);

    auto done = pollAll(t);
    // Four answers arrive in the order the requests began. The fifth request matches no rule and
    // stays held until it is answered by hand.
    ASSERT_EQ(done.size(), 4u);
    EXPECT_EQ(done[0].id, a);
    EXPECT_EQ(done[0].result.text, "second");
    EXPECT_TRUE(done[0].result.ok);
    EXPECT_EQ(done[1].id, b);
    EXPECT_EQ(done[1].result.text, "general");
    EXPECT_EQ(done[2].id, c);
    EXPECT_FALSE(done[2].result.ok);
    EXPECT_EQ(done[2].result.error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(done[3].id, d);
    EXPECT_EQ(done[3].result.text, "http://jeu.test/echo Popup");
    EXPECT_TRUE(pollAll(t).empty()) << "each answer is delivered once";
    EXPECT_EQ(t.inFlight(), 1u);
    ASSERT_EQ(t.held().size(), 1u);
    EXPECT_EQ(t.held()[0]->id, e);
}

TEST(ScriptedTransportTest, AnAnswerMayChangeTheScriptForLaterRequests) {
    engine::ScriptedTransport t;
    // The callback adds rules while one is being run, and fifty are enough to make growing storage
    // move, so the transport must not rely on a reference into its rules across the call. The
    // second request has to be matched after this callback has run, since it expects "later".
    t.onCall("http://jeu.test/connexion", [&t](const engine::ScriptedTransport::Record&) {
        for (int i = 0; i < 50; ++i) t.on("http://jeu.test/autre" + std::to_string(i), "");
        t.on("http://jeu.test/connexion", "later");
        return engine::HttpResult{true, "first", "", 200};
    });
    t.begin(post("http://jeu.test/connexion"), {});
    t.begin(post("http://jeu.test/connexion"), {});
    auto done = pollAll(t);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].result.text, "first");
    EXPECT_EQ(done[1].result.text, "later");
}

TEST(ScriptedTransportTest, HeldExchangesAreReleasedOldestFirstByPrefix) {
    // With no rules set, each exchange is held until the test answers it.
    engine::ScriptedTransport t;
    auto a = t.begin(post("http://jeu.test/tchat?id=1"), {});
    auto b = t.begin(post("http://jeu.test/alliance?id=1"), {});
    auto c = t.begin(post("http://jeu.test/tchat?id=2"), {});
    auto d = t.begin(post("http://jeu.test/marche"), {});
    EXPECT_TRUE(pollAll(t).empty());

    // The first call answers a and the second fails c, the next oldest with that prefix. The third
    // finds nothing: an answered exchange is no longer held, even before it is polled.
    EXPECT_TRUE(t.reply("http://jeu.test/tchat", "T1"));
    EXPECT_TRUE(t.fail("http://jeu.test/tchat", "timeout"));
    EXPECT_FALSE(t.reply("http://jeu.test/tchat", "none left"));
    // The empty prefix matches any URL, so this takes the oldest exchange still held, which is b.
    EXPECT_TRUE(t.reply("", "oldest"));
    EXPECT_TRUE(t.replyId(d, {true, "D", "", 200}));
    EXPECT_FALSE(t.replyId(d, {true, "again", "", 200}));
    EXPECT_FALSE(t.replyId(999, {true, "unknown", "", 200}));
    EXPECT_EQ(t.inFlight(), 4u) << "answered but not yet polled";

    // Delivery follows the order in which the answers were given, a, c, b, d, and not the order in
    // which the requests began.
    auto done = pollAll(t);
    ASSERT_EQ(done.size(), 4u);
    EXPECT_EQ(done[0].id, a);
    EXPECT_EQ(done[0].result.text, "T1");
    EXPECT_EQ(done[1].id, c);
    EXPECT_EQ(done[1].result.error, "timeout");
    EXPECT_EQ(done[2].id, b);
    EXPECT_EQ(done[2].result.text, "oldest");
    EXPECT_EQ(done[3].id, d);
    EXPECT_EQ(t.inFlight(), 0u);
}

TEST(ScriptedTransportTest, ClearingTheRecordsKeepsWhatIsStillHeld) {
    engine::ScriptedTransport t;
    t.on("http://jeu.test/a", "A");
    t.begin(post("http://jeu.test/a"), {});
    auto held = t.begin(post("http://jeu.test/b"), {});
    // The record of "/a" goes because a rule has answered it, although no poll has delivered that
    // answer yet. Delivery therefore cannot depend on the records.
    t.clearRecords();
    ASSERT_EQ(t.requests().size(), 1u);
    EXPECT_EQ(t.requests()[0].id, held);
    EXPECT_TRUE(t.reply("http://jeu.test/b", "B"));
    auto done = pollAll(t);
    ASSERT_EQ(done.size(), 2u) << "the answer already given is still delivered";
    EXPECT_EQ(done[1].result.text, "B");
}

TEST(FormBodyTest, EncodesEveryByteButTheUnreservedOnes) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> form;
        const char* body;
    };
    // A pair with an empty name or value keeps its equals sign. A space becomes %20, so a literal
    // plus must become %2B. Encoding works on UTF-8 bytes, which is why the single letter é gives
    // %C3%A9.
    const Case cases[] = {
        {{}, ""},
        {{{"a", "b"}}, "a=b"},
        {{{"k", ""}, {"", "v"}}, "k=&=v"},
        {{{"nom", "a b&c=d+e%f#g"}}, "nom=a%20b%26c%3Dd%2Be%25f%23g"},
        {{{"ville", "Ségou"}}, "ville=S%C3%A9gou"},
        {{{"AZaz09", "-._~"}}, "AZaz09=-._~"},
        {{{"x/y", "?"}}, "x%2Fy=%3F"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::encodeFormBody(c.form), c.body);
}

// ---- random ----

TEST(RandomTest, ASeedRepeatsItsSequence) {
    // The draws below are interleaved, so the equal sequences of a and b also show that generators
    // share no state.
    engine::Random a(7), b(7), c(8);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 20; ++i) {
        sa.push_back(a.range(0, 1000));
        sb.push_back(b.range(0, 1000));
        sc.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Seeding again after twenty draws restarts the sequence, so the next draw equals the very
    // first.
    a.seed(7);
    EXPECT_EQ(a.range(0, 1000), sa[0]);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    engine::Random r(1);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The whole-number range excludes its upper bound, giving -2 to 2 here, while the float
        // range below may reach its own. The argument types choose between the two.
        int v = r.range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        sawLow |= v == -2;
        sawHigh |= v == 2;
        float f = r.range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        float u = r.value();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends of a whole range come up";
    // An empty or reversed whole-number range gives its first bound: both (5, 5) and (5, 3) return
    // 5.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

// ---- browser ----

TEST(BrowserTest, OnlyWebAddressesAreHandedToTheDesktop) {
    engine::DesktopBrowser browser;
    for (const char* url : {"", "file:///etc/passwd", "--help", "-x http://a", "javascript:alert(1)",
                            "/usr/bin/xterm", "ftp://jeu.test/", "http://", "https:///etc/passwd",
                            "http://jeu.test/a b", "http://jeu.test/\n--help", "HTTP://jeu.test/"}) {
        EXPECT_FALSE(engine::isWebAddress(url)) << url;
        EXPECT_FALSE(browser.open(url)) << url;
    }
    // Only the check is called here, because open would hand an accepted address to the desktop. A
    // port, a query and a fragment are all allowed.
    for (const char* url : {"http://127.0.0.1:8765/paiement", "https://paiement.test/payer?offre=1#haut"})
        EXPECT_TRUE(engine::isWebAddress(url)) << url;
}

}  // namespace
