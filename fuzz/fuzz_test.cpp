// The fuzz targets themselves: the mutations do what they say, every screen
// of the registry has a target, every target starts from valid replies, and
// a screen target's input reaches the screen's reply handling.
#include <gtest/gtest.h>

#include <set>

#include "app/screens.hpp"
#include "common/reponse_serveur.hpp"
#include "fuzz/mutator.hpp"
#include "fuzz/targets.hpp"

namespace {

using fuzz::Mutator;
using fuzz::Span;

size_t deepest(std::string_view text) {
    size_t depth = 0, most = 0;
    for (char c : text) {
        if (c == '[' || c == '{') most = std::max(most, ++depth);
        if ((c == ']' || c == '}') && depth) --depth;
    }
    return most;
}

long long largestArray(const common::Valeur& v) {
    long long most = v.estTableau() ? v.taille() : 0;
    if (v.estObjet())
        for (long long i = 0; i < v.taille(); ++i) most = std::max(most, largestArray(v.membre(i)));
    return most;
}

TEST(FuzzMutations, EachKindChangesTheReplyAsItSays) {
    const std::string reply =
        R"({"liste":[{"id":3,"nom":"Kéla"},{"id":4,"nom":"Sira"}],"niveau":12,"ok":true})";
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Mutator m(seed);
        const std::string swapped = m.apply(Mutator::Kind::TypeSwap, reply);
        EXPECT_NE(swapped, reply);
        EXPECT_TRUE(common::ReponseServeur(swapped).valide()) << swapped;
        const std::string odd = m.apply(Mutator::Kind::OddNumber, reply);
        EXPECT_TRUE(common::ReponseServeur(odd).valide()) << odd;
        const std::string bad = m.apply(Mutator::Kind::InvalidUtf8, reply);
        EXPECT_GT(bad.size(), reply.size());
        const std::string cut = m.apply(Mutator::Kind::Cut, reply);
        EXPECT_EQ(reply.substr(0, cut.size()), cut);
        const std::string flipped = m.apply(Mutator::Kind::Flip, reply);
        EXPECT_EQ(flipped.size(), reply.size());
    }
    Mutator m(7);
    const std::string huge = m.apply(Mutator::Kind::HugeArray, reply);
    common::ReponseServeur rows(huge);
    ASSERT_TRUE(rows.valide());
    EXPECT_EQ(largestArray(rows.racine()), static_cast<long long>(Mutator::kHugeRows));
    const std::string deep = m.apply(Mutator::Kind::DeepNesting, reply);
    EXPECT_GE(deepest(deep), Mutator::kDeepLevels);
    EXPECT_TRUE(common::ReponseServeur(deep).valide());
}

size_t keys(std::string_view text) {
    size_t n = 0;
    for (const Span& s : fuzz::valueSpans(text)) n += s.kind == Span::Kind::Key;
    return n;
}

// Whether `shorter` is `longer` with one stretch of it taken out.
bool oneStretchLess(std::string_view longer, std::string_view shorter) {
    if (shorter.size() >= longer.size()) return false;
    size_t prefix = 0;
    while (prefix < shorter.size() && longer[prefix] == shorter[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter.size() - prefix &&
           longer[longer.size() - 1 - suffix] == shorter[shorter.size() - 1 - suffix])
        ++suffix;
    return prefix + suffix == shorter.size();
}

size_t longestString(const common::Valeur& v) {
    size_t most = v.estTexte() ? v.texte().size() : 0;
    for (long long i = 0; i < v.taille(); ++i) {
        const auto at = static_cast<size_t>(i);
        if (v.estObjet()) most = std::max(most, v.cle(at).size());
        most = std::max(most, longestString(v.estObjet() ? v.membre(at) : v[i]));
    }
    return most;
}

TEST(FuzzMutations, MembersAreDroppedAddedAndRepeatedRowsAndStringsGrowAndRepliesAreSwapped) {
    const std::string reply =
        R"({"liste":[{"id":3,"nom":"Kéla"},{"id":4,"nom":"Sira"}],"niveau":12,"vide":{},"ok":true})";
    const size_t before = keys(reply);
    std::set<std::string> swaps;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        Mutator m(seed);
        const std::string dropped = m.apply(Mutator::Kind::DropMember, reply);
        EXPECT_TRUE(common::ReponseServeur(dropped).valide()) << dropped;
        EXPECT_LT(keys(dropped), before) << dropped;
        EXPECT_TRUE(oneStretchLess(reply, dropped)) << dropped;
        const std::string extra = m.apply(Mutator::Kind::ExtraMember, reply);
        EXPECT_TRUE(common::ReponseServeur(extra).valide()) << extra;
        EXPECT_GT(keys(extra), before) << extra;
        EXPECT_TRUE(oneStretchLess(extra, reply)) << extra;
        const std::string twice = m.apply(Mutator::Kind::DuplicateMember, reply);
        EXPECT_TRUE(common::ReponseServeur(twice).valide()) << twice;
        EXPECT_GT(keys(twice), before) << twice;
        EXPECT_TRUE(oneStretchLess(twice, reply)) << twice;
        const std::string longer = m.apply(Mutator::Kind::LongString, reply);
        common::ReponseServeur parsed(longer);
        ASSERT_TRUE(parsed.valide());
        EXPECT_GE(longestString(parsed.racine()), Mutator::kLongString);
        const std::string more = m.apply(Mutator::Kind::MoreRows, reply);
        common::ReponseServeur rows(more);
        ASSERT_TRUE(rows.valide()) << more;
        EXPECT_GE(rows["liste"].taille(), 4) << more;
        EXPECT_LE(rows["liste"].taille(), static_cast<long long>(2 * Mutator::kMoreRows)) << more;
        const std::string swapped = m.apply(Mutator::Kind::WholeSwap, reply);
        if (swapped.starts_with("\xef\xbb\xbf"))
            EXPECT_EQ(swapped.substr(3), reply);
        else
            swaps.insert(swapped.starts_with("<!DOCTYPE html>") ? "html" : swapped);
    }
    // Over the seeds, every swap shows: the page, null and the empty body
    // (the byte-order mark checked above).
    EXPECT_EQ(swaps, (std::set<std::string>{"html", "null", ""}));
}

TEST(FuzzMutations, ValuesAreFoundInBrokenTextAndKeysAreToldApart) {
    const std::string text = R"({"a" : [1, "b"], "c": {"d": nul)";
    std::vector<Span> spans = fuzz::valueSpans(text);
    std::vector<std::pair<std::string, Span::Kind>> found;
    for (const Span& s : spans) found.emplace_back(text.substr(s.begin, s.end - s.begin), s.kind);
    const std::vector<std::pair<std::string, Span::Kind>> expected = {
        {R"("a")", Span::Kind::Key}, {R"([1, "b"])", Span::Kind::Array},
        {"1", Span::Kind::Number},   {R"("b")", Span::Kind::String},
        {R"("c")", Span::Kind::Key}, {R"("d")", Span::Kind::Key},
        {"nul", Span::Kind::Literal}};
    EXPECT_EQ(found, expected);  // the object and the outer one, never closed, are left out
}

TEST(FuzzTargets, EveryScreenHasATargetAndEveryTargetStartsFromValidReplies) {
    EXPECT_EQ(fuzz::unassignedRows(), std::vector<std::string>{});
    std::set<std::string> seen;
    for (const fuzz::Family& f : fuzz::families())
        for (const std::string& s : f.screens) {
            EXPECT_TRUE(seen.insert(s).second) << s << " is in two families";
            EXPECT_NO_THROW(app::ecran(s)) << s;
        }
    for (const std::string& name : fuzz::targetNames()) {
        SCOPED_TRACE(name);
        const std::vector<std::string> inputs = fuzz::startingInputs(name);
        ASSERT_FALSE(inputs.empty());
        for (const std::string& input : inputs) {
            std::string_view screen, reply = input;
            if (name != "document") {
                ASSERT_TRUE(fuzz::splitInput(input, screen, reply));
            }
            EXPECT_TRUE(common::ReponseServeur(reply).valide()) << input.substr(0, 80);
        }
    }
}

TEST(FuzzTargets, AScreensRepliesReachItAndItIsKeptBetweenInputs) {
    // The market screen asks for its figures as it shows; each input answers
    // what is in flight, and the screen, kept, asks again by its poll.
    std::unique_ptr<fuzz::Target> market = fuzz::makeTarget("market");
    ASSERT_TRUE(market);
    for (int i = 0; i < 3; ++i) {
        fuzz::Outcome o = market->run("Marche\n{\"marche\":{}}");
        EXPECT_TRUE(o.known);
        EXPECT_EQ(o.screen, "Marche");
        EXPECT_GE(o.delivered, 1u) << "input " << i;
    }
    // A failed exchange reaches it too, the reply its error text.
    size_t failed = 0;
    for (int i = 0; i < 3; ++i) failed += market->run("Marche !503\nService Unavailable").delivered;
    EXPECT_GT(failed, 0u);
    EXPECT_FALSE(market->run("Tchat\n{}").known);  // another family's screen
    EXPECT_FALSE(market->run("no header").known);
}

TEST(FuzzTargets, EveryScreenTakesItsDemoRepliesWithinAFrameBudget) {
    for (const fuzz::Family& f : fuzz::families()) {
        std::unique_ptr<fuzz::Target> t = fuzz::makeTarget(f.name);
        std::set<std::string> screens, headers;
        for (const std::string& input : fuzz::startingInputs(f.name)) {
            std::string_view header, screen, path, reply;
            ASSERT_TRUE(fuzz::splitInput(input, header, reply));
            fuzz::splitHeader(header, screen, path);
            screens.insert(std::string(screen));
            if (!headers.insert(std::string(header)).second) continue;
            SCOPED_TRACE(std::string(header));
            // Each first request, and each request a walk leads to, gets
            // its reply within a few inputs, templates' too: each is opened
            // the way its opener opens it.
            size_t delivered = 0;
            for (int i = 0; i < 12 && delivered == 0; ++i) {
                fuzz::Outcome o = t->run(input);
                EXPECT_TRUE(o.known);
                EXPECT_LT(o.slowestFrame, 1.0);
                delivered += static_cast<size_t>(std::count(o.paths.begin(), o.paths.end(), path));
            }
            if (!path.empty()) {
                EXPECT_GT(delivered, 0u);
            }
        }
        EXPECT_EQ(screens.size(), f.screens.size()) << f.name;
    }
}

TEST(FuzzTargets, TheRowsAListMakesAfterItsReplyAreAmongTheButtonsPressedAndTheirPathsAreLearned) {
    // The army list makes its rows in the frame after its reply, and their
    // buttons (attack, spy, free...) ask the server: presses that reach them
    // show as more requests answered than inputs, and their paths join the
    // screen's. An input aimed at one of these walks there on the demo's
    // answers and delivers its reply to it. Trailing spaces keep the reply
    // valid and vary the buttons chosen.
    std::unique_ptr<fuzz::Target> warfare = fuzz::makeTarget("warfare");
    ASSERT_TRUE(warfare);
    std::string input;
    for (const std::string& i : fuzz::startingInputs("warfare"))
        if (i.starts_with("TableView ")) input = i;
    ASSERT_FALSE(input.empty());
    constexpr size_t kInputs = 30;
    size_t answered = 0;
    for (size_t i = 0; i < kInputs; ++i) {
        input += ' ';
        fuzz::Outcome o = warfare->run(input);
        ASSERT_EQ(o.screen, "TableView");
        answered += o.delivered + o.demo;
    }
    EXPECT_GT(answered, kInputs);
    const std::vector<fuzz::Asked>* asked = warfare->asked("TableView");
    ASSERT_TRUE(asked);
    const std::vector<std::string>& first = app::ecran("TableView").requetes;
    std::vector<std::string> later;
    for (const fuzz::Asked& a : *asked)
        if (std::find(first.begin(), first.end(), a.path) == first.end()) later.push_back(a.path);
    ASSERT_FALSE(later.empty()) << "no request of the rows' buttons was learned";
    size_t reached = 0;
    for (const std::string& path : later)
        for (int i = 0; i < 8; ++i) {
            const fuzz::Outcome o = warfare->run("TableView " + path + "\n{}" +
                                                 std::string(static_cast<size_t>(i), ' '));
            if (std::count(o.paths.begin(), o.paths.end(), path) > 0) {
                ++reached;
                break;
            }
        }
    // Most are one press of a row away; some lie behind a popup of a row.
    EXPECT_GE(reached * 2, later.size());
}

TEST(FuzzTargets, TheHubIsFedInTheAssembledMainScene) {
    // The hub's buttons are wired by the main scene: it is fed there, and
    // the client's login canvas asks its first request beside it.
    std::unique_ptr<fuzz::Target> shell = fuzz::makeTarget("shell");
    ASSERT_TRUE(shell);
    size_t reached = 0;
    for (int i = 0; i < 3 && reached == 0; ++i) {
        const fuzz::Outcome o = shell->run("ScreenManager /connexion\n{}");
        reached += static_cast<size_t>(std::count(o.paths.begin(), o.paths.end(), "/connexion"));
    }
    EXPECT_GT(reached, 0u);
}

TEST(FuzzTargets, TheBattleTakesItsPowerReplyAndItsVerdict) {
    // The battle walks on the demo's answers from its place and attack to
    // its power request, and after the 20 seconds of the fight to its
    // verdict: inputs aimed at them deliver their replies there.
    std::unique_ptr<fuzz::Target> warfare = fuzz::makeTarget("warfare");
    ASSERT_TRUE(warfare);
    for (const char* path : {"/conquerants/Puisasances", "/conquerants/validercombat"}) {
        SCOPED_TRACE(path);
        size_t reached = 0;
        for (int i = 0; i < 3 && reached == 0; ++i) {
            const fuzz::Outcome o =
                warfare->run(std::string("Combat ") + path + "\n{\"etatAttaque\":1}");
            reached += static_cast<size_t>(std::count(o.paths.begin(), o.paths.end(), path));
        }
        EXPECT_GT(reached, 0u);
    }
}

}  // namespace
