// What the executable makes of its command line and of a script's lines: every
// value read by one rule, every bad one refused with one clear message and a
// non-zero exit before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/client.hpp"
#include "app/script.hpp"
#include "engine/core/log.hpp"

namespace app_test {
namespace {

// Checks option parsing, script parsing and console logging through what a user would see: the
// error text, the exit code and what lands on stderr. Two parameterized suites draw on tables of
// BadFlags and BadLine, whose rows pair an input with the exact message expected. Both tables
// build their messages from the same limit texts, so an option and a script step with the same
// limits must word them alike. The tests that need folders on disk make their own under the
// temporary folder and remove them at the end.
struct BadFlags {
    std::vector<std::string> args;
    std::string error;
};

class CommandLineRefused : public ::testing::TestWithParam<BadFlags> {};

// A parse error does not throw: it travels in the options, and run must print it and return 2.
// Running with the refused options is therefore part of the check.
TEST_P(CommandLineRefused, WithOneMessageAndExitCode2) {
    app::Options o = app::parseOptions(GetParam().args);
    EXPECT_EQ(o.error, GetParam().error);
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(o), 2);
    const std::string printed = testing::internal::GetCapturedStderr();
    // With a start position of 0, rfind can match only at the very beginning, so this tests a
    // prefix. Further output after the message's line is allowed.
    EXPECT_EQ(printed.rfind("empire: " + GetParam().error + "\n", 0), 0u) << printed;
}

const std::string kFrames = "a whole number from 0 to 100000000";
const std::string kSeconds = "a number from 0 to 1000000";

// Some rows are refused for their form, not their size: 1e3 is 1000, well within the seconds
// range, and 0x10, inf and nan are spellings that strtod would accept. A flag with nothing after
// it gets the message without its "not" part, while an empty value is quoted back as "".
INSTANTIATE_TEST_SUITE_P(
    Flags, CommandLineRefused,
    ::testing::Values(
        BadFlags{{"--frames", "3000000000"}, "--frames needs " + kFrames + ", not \"3000000000\""},
        BadFlags{{"--frames", "1e30"}, "--frames needs " + kFrames + ", not \"1e30\""},
        BadFlags{{"--frames", "2.5"}, "--frames needs " + kFrames + ", not \"2.5\""},
        BadFlags{{"--frames", "-1"}, "--frames needs " + kFrames + ", not \"-1\""},
        BadFlags{{"--frames", "+3"}, "--frames needs " + kFrames + ", not \"+3\""},
        BadFlags{{"--frames", ""}, "--frames needs " + kFrames + ", not \"\""},
        BadFlags{{"--frames"}, "--frames needs " + kFrames},
        BadFlags{{"--seconds", "0x10"}, "--seconds needs " + kSeconds + ", not \"0x10\""},
        BadFlags{{"--seconds", "-1"}, "--seconds needs " + kSeconds + ", not \"-1\""},
        BadFlags{{"--seconds", "inf"}, "--seconds needs " + kSeconds + ", not \"inf\""},
        BadFlags{{"--seconds", "nan"}, "--seconds needs " + kSeconds + ", not \"nan\""},
        BadFlags{{"--seconds", "1e3"}, "--seconds needs " + kSeconds + ", not \"1e3\""},
        BadFlags{{"--seconds", "2000000"}, "--seconds needs " + kSeconds + ", not \"2000000\""},
        BadFlags{{"--seconds", "1..2"}, "--seconds needs " + kSeconds + ", not \"1..2\""},
        BadFlags{{"--server"}, "--server needs an address"},
        BadFlags{{"--headless", "--bogus"}, "unknown option --bogus"}));

// Both ends of the frames range are inclusive, and a fraction may omit its leading zero.
TEST(CommandLine, GoodValuesAreTakenAsWritten) {
    app::Options o = app::parseOptions({"--frames", "0", "--seconds", "2.5"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(*o.frames, 0);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    o = app::parseOptions({"--frames", "100000000", "--seconds", ".5"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(*o.frames, 100000000);
    EXPECT_DOUBLE_EQ(*o.seconds, 0.5);
}

TEST(CommandLine,
     TheResourcesAreFoundBesideTheExecutableOrInItsInstallPrefixWhateverTheWorkingFolder) {
    namespace fs = std::filesystem;
    const fs::path racine = fs::path(::testing::TempDir()) / "empire_ressources";
    // A folder left by an interrupted run would make the first expectation find resources that
    // should not exist yet.
    fs::remove_all(racine);
    const fs::path bin = racine / "bin";
    // Only the bin folder is created: the executable's path is passed in without any such file on
    // disk.
    fs::create_directories(bin);
    // Nothing there: beside the executable, where the warning will say it is missing.
    EXPECT_EQ(app::defaultResources(bin / "empire"), bin / "resources");
    // An install: bin/empire and share/empire/resources.
    fs::create_directories(racine / "share" / "empire" / "resources");
    // This has to be checked before bin/resources exists, since that folder takes precedence. The
    // path goes up from bin to the prefix, then down into share.
    EXPECT_EQ(app::defaultResources(bin / "empire"), racine / "share" / "empire" / "resources");
    // A build: the folder beside the executable wins.
    fs::create_directories(bin / "resources");
    EXPECT_EQ(app::defaultResources(bin / "empire"), bin / "resources");
    // The options leave the folder to that rule unless one is named.
    EXPECT_FALSE(app::parseOptions({}).resources.has_value());
    EXPECT_EQ(*app::parseOptions({"--resources", "ailleurs"}).resources, "ailleurs");
    fs::remove_all(racine);
}

TEST(CommandLine, AFolderGivenAsScriptOrAMissingScreenshotFolderStopsBeforeTheRun) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("empire-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // In the screenshot case the message names the missing parent folder, not the f.png file that
    // was to be written there.
    const std::vector<Case> cases = {
        {{"--headless", "--script", folder.string()},
         "empire: the script " + folder.string() + " is a folder, not a file\n"},
        {{"--headless", "--script", (folder / "absent.txt").string()},
         "empire: cannot read the script " + (folder / "absent.txt").string() + "\n"},
        {{"--headless", "--screenshot", (folder / "absent" / "f.png").string()},
         "empire: --screenshot: the folder " + (folder / "absent").string() + " does not exist\n"},
    };
    for (const Case& c : cases) {
        app::Options o = app::parseOptions(c.args);
        // Parsing accepts these arguments because their form is right; the refusal comes from run,
        // which looks at the disk.
        ASSERT_EQ(o.error, "");
        testing::internal::CaptureStderr();
        EXPECT_EQ(app::run(o), 2) << c.message;
        // Here the whole of stderr is compared, so nothing else may be printed before or after the
        // message.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
    std::filesystem::remove_all(folder);
}

struct BadLine {
    std::string line;
    std::string error;
};

class ScriptLineRefused : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptLineRefused, NamingTheLineAndWhatWasExpected) {
    std::string error;
    // The valid first line shows that lines count from 1 and that the reported number is the bad
    // line's own. One bad line is enough for the whole script to be refused.
    auto script = app::Script::parse("frames 1\n" + GetParam().line + "\n", error);
    EXPECT_FALSE(script);
    EXPECT_EQ(error, "script line 2: " + GetParam().error);
}

const std::string kCoordinate = "a number from -1000000 to 1000000";

// An unquoted press path ends at its first space: the path is Canvas/Liste/Table, and "View
// Content" is reported as left over. When a step takes several numbers, the message quotes only
// the one refused, as 1e9 in the drag row. With too few numbers there is nothing to quote, so the
// "not" part is absent.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptLineRefused,
    ::testing::Values(
        BadLine{"frames 3000000000", "frames needs " + kFrames + ", not \"3000000000\""},
        BadLine{"frames 1e30", "frames needs " + kFrames + ", not \"1e30\""},
        BadLine{"frames 2.5", "frames needs " + kFrames + ", not \"2.5\""},
        BadLine{"frames", "frames needs " + kFrames},
        BadLine{"wait -1", "wait needs 1 number, " + kSeconds + ", not \"-1\""},
        BadLine{"wait 0x10", "wait needs 1 number, " + kSeconds + ", not \"0x10\""},
        BadLine{"tap 10 nan", "tap needs 2 numbers, each " + kCoordinate + ", not \"nan\""},
        BadLine{"tap 10", "tap needs 2 numbers, each " + kCoordinate},
        BadLine{"drag 1 2 3 1e9", "drag needs 4 numbers, each " + kCoordinate + ", not \"1e9\""},
        BadLine{"wheel inf", "wheel needs 1 number, " + kCoordinate + ", not \"inf\""},
        BadLine{"tap 1 2 3", "unexpected text after the step: \"3\""},
        BadLine{"press Canvas/Liste/Table View Content",
                "unexpected text after the step: \"View Content\""},
        BadLine{"press \"Canvas/Liste/Table View", "a quote is not closed"},
        BadLine{"press", "press needs an object path"},
        BadLine{"key return", "key needs one of space, enter, escape, backspace, tab, not \"return\""},
        BadLine{"jump 3", "unknown step \"jump\""}));

TEST(ScriptLines, AQuotedPathHoldsSpacesQuotesAndBackslashes) {
    std::string error;
    auto script = app::Script::parse(
        "press \"Canvas/Liste/Table View Content/Cell 0\"\n"
        "log \"A/\\\"dit\\\"/B\\\\C\"\n"
        "type \"Canvas/Champ nom\" zoé et moi\n"
        "screenshot build/une capture.png\n"
        "frames 3\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& steps = script->steps();
    // The count must stop the test if wrong, because the lines below index the steps directly.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].path, "Canvas/Liste/Table View Content/Cell 0");
    EXPECT_EQ(steps[1].path, "A/\"dit\"/B\\C");
    EXPECT_EQ(steps[2].path, "Canvas/Champ nom");
    EXPECT_EQ(steps[2].text, "zoé et moi");
    EXPECT_EQ(steps[3].path, "build/une capture.png");
    EXPECT_EQ(steps[4].count, 3);
}

TEST(ConsoleLog, DebugLinesShowOnlyWhenVerbose) {
    // Only the debug line depends on the setting. Info is printed without a prefix, and the quotes
    // inside the debug text come out unescaped.
    for (bool verbose : {false, true}) {
        engine::StreamLog log(verbose);
        testing::internal::CaptureStderr();
        log.debug("{\"login\":1}");
        log.info("empire: ran 3 frames");
        log.warning("Error downloading: refused");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string(verbose ? "debug: {\"login\":1}\n" : "") +
                      "empire: ran 3 frames\nwarning: Error downloading: refused\n");
    }
    EXPECT_TRUE(app::parseOptions({"--verbose"}).verbose);
    EXPECT_FALSE(app::parseOptions({}).verbose);
}

TEST(ConsoleLog, ControlCharactersOfOutsideTextAreWrittenEscaped) {
    struct Case {
        std::string line;
        std::string printed;
    };
    // The explicit length 11 counts avant, the zero byte and apres; without it the string would
    // end at the zero. A backslash is doubled so that a real escape byte, printed as \x1b, can be
    // told from those four characters typed as text, printed as \\x1b. The bytes of é are not
    // control characters and pass unchanged.
    const std::vector<Case> cases = {
        {"plain é texte", "plain é texte"},
        {std::string("avant\0apres", 11), "avant\\x00apres"},
        {"\x1b[31mrouge\x1b[0m", "\\x1b[31mrouge\\x1b[0m"},
        {"deux\nlignes\r\tfin\x7f", "deux\\nlignes\\r\\tfin\\x7f"},
        {"a\\b", "a\\\\b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::escapeControls(c.line), c.printed);
        engine::StreamLog log;
        testing::internal::CaptureStderr();
        log.warning(c.line);
        // The log escapes the text it is given but not its own final newline, so one warning stays
        // on one line even when its text holds line breaks.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: " + c.printed + "\n");
    }
}

}  // namespace
}  // namespace app_test
