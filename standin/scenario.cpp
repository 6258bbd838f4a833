// Sections: reading routes; loading a scenario; answering a request.
#include "standin/scenario.hpp"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "common/cles_secretes.hpp"
#include "standin/json.hpp"

namespace standin {

// ---- reading routes ----

namespace {

// Turns the JSON route files of a scenario into checked routes, then answers requests from them.
// Loading reads each file into temporary values, stores them once the whole file has passed, and
// checks document names after the last file. Responder owns the loaded scenario and the changing
// documents, and one mutex guards that state. A request is split into path and values, its player
// is selected, and the first case that matches and whose changes can be made gives the answer, or
// else the route's own. Masking helpers hide secret values in targets and bodies.
constexpr const char* kJsonType = "application/json";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kHtmlType = "text/html; charset=utf-8";
// A reply cut short, as a server that fails half-way through writing sends it.
constexpr const char* kInvalidJsonBody = "{\"login\": {\"empire\": 1,";
// A delay past ten minutes is a typing mistake, not a slow server.
constexpr long long kMaxDelayMs = 600000;

// Backs the checks for unknown members: a misspelt name is reported instead of being ignored. A
// new member has to be added to the list of the place that reads it.
bool known(std::string_view key, std::initializer_list<std::string_view> allowed) {
    return std::find(allowed.begin(), allowed.end(), key) != allowed.end();
}

// Checks and converts the parts of one route file. It keeps references to the source name and to
// the caller's error string, so both must outlive it. Its methods return false after fail has
// written the message, and may leave their output partly filled, so callers drop that output on
// failure.
class RouteReader {
  public:
    RouteReader(const std::string& source, std::string& error) : source_(source), error_(error) {}

    bool fail(const std::string& where, const std::string& what) {
        // Overwrites any earlier message, so when a caller reports again after a nested failure,
        // the caller's wording is what remains.
        error_ = source_ + ": " + where + ": " + what;
        return false;
    }

    bool flagList(const Json& value, const std::string& where, bool allowNegation,
                  std::vector<std::string>& out) {
        if (!value.isArray()) return fail(where, "must be an array of flag names");
        for (const auto& e : value.elements()) {
            if (!e.isString()) return fail(where, "must be an array of flag names");
            std::string name = e.text();
            // The mark is stripped just for the check; the name is stored with it, and caseMatches
            // reads it again. With negation allowed, "!a" passes, while "!" leaves nothing and
            // "!!a" leaves "!a", so both are refused. Without it, "!a" itself is refused.
            std::string bare =
                (allowNegation && !name.empty() && name[0] == '!') ? name.substr(1) : name;
            if (bare.empty() || bare[0] == '!')
                return fail(where, "invalid flag name \"" + name + "\"");
            out.push_back(std::move(name));
        }
        return true;
    }

    // The answer members of a route (its default) or of a case.
    bool answer(const Json& j, const std::string& where, Answer& out) {
        const Json* reply = j.find("reply");
        const Json* text = j.find("text");
        const Json* html = j.find("html");
        const Json* failure = j.find("failure");
        // Counts presence, not content: "reply": null counts as given and answers with the text
        // null.
        const int given = (reply ? 1 : 0) + (text ? 1 : 0) + (html ? 1 : 0) + (failure ? 1 : 0);
        if (given != 1)
            return fail(where, "needs exactly one of \"reply\", \"text\", \"html\" or \"failure\"");
        if (reply) {
            out.contentType = kJsonType;
            out.body = reply->dump();
            std::string what;
            if (!checkMarkers(*reply, where + ".reply", what))
                return fail(what.substr(0, what.find(": ")), what.substr(what.find(": ") + 2));
            // The tree is kept when the reply has to be rendered for each request; otherwise the
            // body dumped above is sent as it stands. Responder::answer prefers templ when it is
            // set.
            if (isTemplate(*reply)) out.templ = *reply;
        } else if (text || html) {
            const Json& corps = text ? *text : *html;
            if (!corps.isString()) return fail(where, text ? "\"text\" must be a string" : "\"html\" must be a string");
            out.contentType = text ? kTextType : kHtmlType;
            out.body = corps.text();
        } else {
            if (!failure->isString()) return fail(where, "\"failure\" must be a string");
            const std::string& mode = failure->text();
            if (mode == "close")
                out.failure = FailureMode::Close;
            else if (mode == "http500")
                out.failure = FailureMode::Http500;
            else if (mode == "invalid-json")
                out.failure = FailureMode::InvalidJson;
            else
                return fail(where,
                            "unknown failure \"" + mode + "\" (close, http500, invalid-json)");
        }
        if (const Json* status = j.find("status")) {
            auto code = status->asInteger();
            // http500 and invalid-json bring their own status in Responder::answer, so a status
            // given beside a failure would be lost for them. The pair is refused for close as
            // well.
            if (failure) return fail(where, "\"status\" cannot go with \"failure\"");
            if (!code || *code < 200 || *code > 599)
                return fail(where, "\"status\" must be a whole number from 200 to 599");
            out.status = static_cast<int>(*code);
        }
        if (const Json* delay = j.find("delayMs")) {
            auto ms = delay->asInteger();
            // asInteger gives nullopt for text such as 1.5 or 1e3, so those are refused like
            // values out of range.
            if (!ms || *ms < 0 || *ms > kMaxDelayMs)
                return fail(where, "\"delayMs\" must be a whole number from 0 to 600000");
            out.delayMs = static_cast<int>(*ms);
        }
        // Negation is off here: lowering a flag is written under "clear", not as "!name" under
        // "set".
        if (const Json* set = j.find("set"))
            if (!flagList(*set, where + ".set", false, out.set)) return false;
        if (const Json* clear = j.find("clear"))
            if (!flagList(*clear, where + ".clear", false, out.clear)) return false;
        if (const Json* changes = j.find("changes")) {
            std::string what;
            if (!parseChanges(*changes, where + ".changes", out.changes, what))
                return fail(what.substr(0, what.find(": ")), what.substr(what.find(": ") + 2));
        }
        return true;
    }

    // Reads the conditions first and the answer last. A case without conditions is accepted;
    // caseMatches then finds nothing to refuse in its when and requires lists.
    bool caseOf(const Json& j, const std::string& where, Case& out) {
        if (!j.isObject()) return fail(where, "must be an object");
        for (const auto& [key, value] : j.members()) {
            if (!known(key, {"when", "requires", "if", "atLeast", "asksAtLeast", "reply", "text", "html",
                             "failure", "status", "delayMs", "set", "clear", "changes", "comment"}))
                return fail(where, "unknown member \"" + key + "\"");
        }
        if (const Json* when = j.find("when")) {
            if (!when->isObject()) return fail(where + ".when", "must be an object");
            for (const auto& [key, value] : when->members()) {
                // A string asks for that exact value. The value true is stored as nullopt and asks
                // just for the key to be there; false is refused, so a case cannot ask for a key
                // to be absent this way.
                if (value.isString())
                    out.when.emplace_back(key, value.text());
                else if (value.isBool() && value.asBool())
                    out.when.emplace_back(key, std::nullopt);
                else
                    return fail(where + ".when." + key,
                                "must be a string, or true for \"present\"");
            }
        }
        if (const Json* req = j.find("requires"))
            if (!flagList(*req, where + ".requires", true, out.requiredFlags)) return false;
        // The three members share one parser and add to the same list, so caseMatches can hand
        // them over in a single holds call. The two comparisons tell the parser which member it is
        // reading.
        for (const char* name : {"if", "atLeast", "asksAtLeast"}) {
            const Json* conditions = j.find(name);
            const std::string kind = name;
            std::string what;
            if (conditions && !parseConditions(*conditions, kind == "atLeast", where + "." + name,
                                               out.conditions, what, kind == "asksAtLeast"))
                return fail(what.substr(0, what.find(": ")), what.substr(what.find(": ") + 2));
        }
        return answer(j, where, out.answer);
    }

    bool route(const Json& j, const std::string& where, Route& out) {
        if (!j.isObject()) return fail(where, "must be an object");
        for (const auto& [key, value] : j.members()) {
            if (!known(key, {"path", "method", "cases", "reply", "text", "html", "failure", "status",
                             "delayMs", "set", "clear", "changes", "comment"}))
                return fail(where, "unknown member \"" + key + "\"");
        }
        out.source = source_;
        const Json* path = j.find("path");
        // Responder::answer cuts the target at "?" before it looks for a route, so a path that
        // holds a query could never match. The test for empty text comes before the look at its
        // first character.
        if (!path || !path->isString() || path->text().empty() || path->text()[0] != '/' ||
            path->text().find('?') != std::string::npos)
            return fail(where, "needs a \"path\" that starts with \"/\" and holds no query");
        out.path = path->text();
        // Later messages carry the path beside the index, which makes a route easier to find in a
        // long file.
        const std::string named = where + " (" + out.path + ")";
        if (const Json* method = j.find("method")) {
            if (!method->isString() || (method->text() != "GET" && method->text() != "POST"))
                return fail(named, "\"method\" must be \"GET\" or \"POST\"");
            out.method = method->text();
        }
        if (const Json* cases = j.find("cases")) {
            if (!cases->isArray()) return fail(named, "\"cases\" must be an array");
            // File order is kept because the first usable case wins; specific cases belong before
            // general ones.
            for (size_t i = 0; i < cases->elements().size(); ++i) {
                Case c;
                if (!caseOf(cases->elements()[i], named + ".cases[" + std::to_string(i) + "]", c))
                    return false;
                out.cases.push_back(std::move(c));
            }
        }
        // The route itself must hold an answer even when it has cases. This guarantees that there
        // is one to fall back on when no case is picked.
        return answer(j, named, out.fallback);
    }

  private:
    const std::string& source_;
    std::string& error_;
};

// A route file's "players": who the documents and flags belong to.
bool readPlayers(const Json& j, RouteReader& reader, std::optional<PlayerRule>& out) {
    if (!j.isObject()) return reader.fail("players", "must be an object");
    for (const auto& [key, value] : j.members()) {
        if (!known(key, {"keys", "first", "max", "shared", "sharedFlags", "comment"}))
            return reader.fail("players", "unknown member \"" + key + "\"");
    }
    // Filled locally and moved to the output at the end, so a rule that fails a check never
    // reaches the caller.
    PlayerRule rule;
    const Json* keys = j.find("keys");
    const Json* first = j.find("first");
    const Json* max = j.find("max");
    // If flagList fails, its detailed message is replaced by this one. The empty list needs its
    // own test because flagList accepts it.
    if (!keys || !reader.flagList(*keys, "players.keys", false, rule.keys) || rule.keys.empty())
        return reader.fail("players", "needs \"keys\", the request keys that name the player, in order");
    if (!first || !first->isString() || first->text().empty())
        return reader.fail("players", "needs \"first\", the player the run begins with");
    // A missing "max" and one that is not a whole number both end as nullopt, so one message
    // serves both.
    const auto n = max ? max->asInteger() : std::nullopt;
    if (!n || *n < 2 || *n > static_cast<long long>(PlayerRule::kMaxPlayers))
        return reader.fail("players", "needs \"max\", a whole number from 2 to " +
                                          std::to_string(PlayerRule::kMaxPlayers));
    rule.first = first->text();
    rule.max = static_cast<size_t>(*n);
    // Pairs each optional member with the set it fills, so both lists get the same name checks. An
    // absent member leaves its set as it was.
    for (auto [name, into] : {std::pair{"shared", &rule.sharedDocuments}, std::pair{"sharedFlags", &rule.sharedFlags}}) {
        const Json* list = j.find(name);
        if (!list) continue;
        std::vector<std::string> names;
        if (!reader.flagList(*list, std::string("players.") + name, false, names)) return false;
        into->insert(names.begin(), names.end());
    }
    out = std::move(rule);
    return true;
}

// A route without a method takes any method. GET /a therefore overlaps a plain /a but not POST /a.
// Scenario::add relies on this to keep at most one route per request.
bool overlaps(const Route& a, const Route& b) {
    return a.path == b.path && (!a.method || !b.method || *a.method == *b.method);
}

// Requires all parts of the case to hold and changes nothing, so cases can be tried in turn. The
// values hold the query pairs before the form pairs, so a key present in both is judged by its
// query value.
bool caseMatches(const Case& c, const Values& values, const Documents& documents) {
    for (const auto& [key, wanted] : c.when) {
        // The first occurrence of a key is the one that counts.
        // (A named reference: clang 14 cannot capture a structured binding.)
        const std::string& cle = key;
        auto it = std::find_if(values.begin(), values.end(),
                               [&](const auto& kv) { return kv.first == cle; });
        if (it == values.end()) return false;
        // A key sent without "=" has no value and is compared as empty text, so "a" and "a=" both
        // satisfy a wanted "". A presence condition has no wanted value and skips the comparison.
        if (wanted && it->second.value_or("") != *wanted) return false;
    }
    for (const auto& name : c.requiredFlags) {
        const bool negated = name[0] == '!';
        const bool raised = documents.flag(negated ? name.substr(1) : name);
        // Equality means refusal: "!x" with x raised compares true with true, and "x" with x
        // lowered compares false with false. flagList has ruled out empty names, so name[0] above
        // is a real character.
        if (raised == negated) return false;
    }
    return documents.holds(c.conditions, values);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // The digits give 0 to 15, so a negative result cannot be mistaken for one and percentDecode
    // can test the sign.
    return -1;
}

}  // namespace

// ---- loading a scenario ----

std::optional<Scenario> Scenario::load(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path routes = folder / "routes";
    std::error_code ec;
    // The error code overload turns a missing or unreachable folder into a message instead of an
    // exception.
    if (!std::filesystem::is_directory(routes, ec)) {
        error = routes.string() + ": no such folder";
        return std::nullopt;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(routes, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (ec) {
        error = routes.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified. Sorting fixes the order of the start changes across files,
    // and which file is named when two declare the same thing.
    std::sort(files.begin(), files.end());
    Scenario scenario;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that could not be opened leaves the stream failed, and this test catches it after
        // the copy. An empty file gets past it and is reported by the parser as an unexpected end
        // of text.
        if (!in) {
            error = file.string() + ": cannot be read";
            return std::nullopt;
        }
        if (!scenario.add(text.str(), file.filename().string(), error)) return std::nullopt;
    }
    // A file may answer from a document that a later file declares.
    if (!scenario.checkReferences(error)) return std::nullopt;
    return scenario;
}

bool Scenario::addRoutes(std::string_view text, const std::string& source, std::string& error) {
    // The order matters: add stores the routes, then the references are checked. A document used
    // by this text must be in it or in a text added before.
    return add(text, source, error) && checkReferences(error);
}

// Kept apart from add because a name can be judged only once the files are in. It looks at shared
// documents, then start changes, then the template, changes and conditions of each answer.
bool Scenario::checkReferences(std::string& error) const {
    for (const std::string& name : players_.sharedDocuments) {
        if (!documents_.count(name)) {
            error = playersSource_ + ": \"players\" shares the document \"" + name +
                    "\", which no route file declares";
            return false;
        }
    }
    for (size_t i = 0; i < start_.size(); ++i) {
        std::vector<std::string> names;
        // One change is wrapped in its own list so that a bad name can be traced to the file at
        // the same index of startSources_.
        documentNames(std::vector<Change>{start_[i]}, names);
        for (const std::string& name : names) {
            if (!documents_.count(name)) {
                error = startSources_[i] + ": its \"start\" changes use the document \"" + name +
                        "\", which no route file declares";
                return false;
            }
            // Each player begins with the start changes, made afresh.
            if (players_.sharedDocuments.count(name)) {
                error = startSources_[i] + ": its \"start\" changes use the shared document \"" + name +
                        "\": they are made for each player";
                return false;
            }
        }
    }
    for (const Route& r : routes_) {
        // Collects the route's own answer and those of its cases, so one loop checks them alike.
        // The route's own answer has no conditions, hence the null pointer.
        std::vector<std::pair<const Answer*, const std::vector<Condition>*>> answers{{&r.fallback, nullptr}};
        for (const Case& c : r.cases) answers.emplace_back(&c.answer, &c.conditions);
        for (const auto& [a, conditions] : answers) {
            std::vector<std::string> names;
            if (a->templ) documentNames(*a->templ, names);
            documentNames(a->changes, names);
            if (conditions) documentNames(*conditions, names);
            for (const std::string& name : names) {
                if (!documents_.count(name)) {
                    error = r.source + ": route " + r.path + " uses the document \"" + name +
                            "\", which no route file declares";
                    return false;
                }
            }
        }
    }
    return true;
}

// Builds everything in local values and stores nothing until the last check has passed, so a
// rejected text leaves the scenario as it was. A new check belongs before the first push into
// routes_.
bool Scenario::add(std::string_view text, const std::string& source, std::string& error) {
    std::string parseError;
    auto doc = Json::parse(text, parseError);
    if (!doc) {
        error = source + ": " + parseError;
        return false;
    }
    RouteReader reader(source, error);
    if (!doc->isObject()) return reader.fail("file", "must be an object with \"routes\"");
    for (const auto& [key, value] : doc->members()) {
        if (!known(key, {"routes", "documents", "start", "players", "comment"}))
            return reader.fail("file", "unknown member \"" + key + "\"");
    }
    std::optional<PlayerRule> players;
    if (const Json* rule = doc->find("players")) {
        // The source name doubles as the mark that a rule exists. One rule serves the whole
        // scenario, so a second file may not bring another.
        if (!playersSource_.empty()) {
            error = source + ": \"players\" is already declared in " + playersSource_;
            return false;
        }
        if (!readPlayers(*rule, reader, players)) return false;
    }
    Documents::Initial declared;
    if (const Json* documents = doc->find("documents")) {
        if (!documents->isObject()) return reader.fail("documents", "must be an object");
        for (const auto& [name, value] : documents->members()) {
            if (name.empty() || name.find('/') != std::string::npos)
                return reader.fail("documents", "invalid document name \"" + name + "\"");
            if (auto other = documentSources_.find(name); other != documentSources_.end()) {
                error = source + ": document " + name + " is already declared in " + other->second;
                return false;
            }
            // The lookup above covers other files; this covers the same one. Json keeps duplicate
            // members, so a name written twice does arrive here twice.
            if (!declared.emplace(name, value).second)
                return reader.fail("documents", "document " + name + " is declared twice");
        }
    }
    std::vector<Change> start;
    if (const Json* changes = doc->find("start")) {
        std::string what;
        if (!parseChanges(*changes, "start", start, what))
            return reader.fail(what.substr(0, what.find(": ")), what.substr(what.find(": ") + 2));
    }
    const Json* list = doc->find("routes");
    if (!list || !list->isArray()) return reader.fail("file", "needs an array \"routes\"");
    std::vector<Route> added;
    for (size_t i = 0; i < list->elements().size(); ++i) {
        Route r;
        if (!reader.route(list->elements()[i], "routes[" + std::to_string(i) + "]", r))
            return false;
        // Many files add routes side by side; two answers for one request would
        // make one file silently shadow the other.
        for (const auto* existing : {&routes_, &added}) {
            // Looks through the stored routes and those already read from this text, so a clash
            // inside one file is found too.
            for (const auto& other : *existing) {
                if (overlaps(r, other)) {
                    error =
                        source + ": route " + r.path + " is already declared in " + other.source;
                    return false;
                }
            }
        }
        added.push_back(std::move(r));
    }
    for (auto& r : added) routes_.push_back(std::move(r));
    for (auto& c : start) {
        start_.push_back(std::move(c));
        // Pushed together with its change: start_ and startSources_ must keep equal lengths for
        // checkReferences to name the right file.
        startSources_.push_back(source);
    }
    for (auto& [name, value] : declared) {
        documentSources_.emplace(name, source);
        documents_.emplace(name, std::move(value));
    }
    if (players) {
        players_ = std::move(*players);
        playersSource_ = source;
    }
    return true;
}

// At most one route can match because add refuses overlaps, so the order of the scan does not
// affect the result. The pointer leads into routes_ and must not be kept while routes are added.
const Route* Scenario::find(std::string_view method, std::string_view path) const {
    for (const auto& r : routes_) {
        if (r.path == path && (!r.method || *r.method == method)) return &r;
    }
    return nullptr;
}

// ---- answering a request ----

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the "%". "a%20b" becomes "a b", while "%4" at the end and
        // "%zz" are copied as they are. Decoded text is not read again, so "%2541" gives "%41".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                // Skips the two digits; the loop's own step then passes the "%".
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::vector<std::pair<std::string, std::optional<std::string>>> parsePairs(std::string_view text) {
    std::vector<std::pair<std::string, std::optional<std::string>>> out;
    size_t start = 0;
    // Splitting comes before decoding, so "%26" inside a value does not start a new pair.
    // "a=1&b&&c=" gives a with "1", b with no value and c with empty text; the empty part is
    // dropped.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        if (!part.empty()) {
            const size_t eq = part.find('=');
            if (eq == std::string_view::npos) {
                out.emplace_back(percentDecode(part), std::nullopt);
            } else {
                out.emplace_back(percentDecode(part.substr(0, eq)),
                                 percentDecode(part.substr(eq + 1)));
            }
        }
        // When no separator is left, end is the text's size, so this step moves start past it and
        // ends the loop. Empty text takes one pass and gives no pair.
        start = end + 1;
    }
    return out;
}

std::string maskSecrets(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        // Some servers also split pairs at ";": a secret after one is masked too.
        size_t end = text.find_first_of("&;", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        const size_t eq = part.find('=');
        // The key is decoded just for the test, so one written with percent escapes is recognised
        // too; the output keeps its original spelling. If k is a secret key, "k=abc&x=1" becomes
        // "k=***&x=1".
        if (eq != std::string_view::npos && common::cleSecrete(percentDecode(part.substr(0, eq)))) {
            out.append(part.substr(0, eq + 1));
            out += "***";
        } else {
            out.append(part);
        }
        // Puts back the separator that was found, so apart from masked values the text keeps its
        // exact form.
        if (end < text.size()) out += text[end];
        start = end + 1;
    }
    return out;
}

std::string maskTarget(std::string_view target) {
    const size_t q = target.find('?');
    if (q == std::string_view::npos) return std::string(target);
    // The path is copied up to and including the "?", so a "=" in the path is not taken for a
    // pair.
    return std::string(target.substr(0, q + 1)) + maskSecrets(target.substr(q + 1));
}

namespace {

// Masks the values of the secret members at any depth; whether it masked one.
bool maskMembers(Json& j) {
    bool masked = false;
    if (j.isArray()) {
        // The |= form calls maskMembers for each element even after one was masked. A
        // short-circuit || would leave later secrets readable.
        for (Json& e : j.elements()) masked |= maskMembers(e);
    } else if (j.isObject()) {
        for (auto& [key, value] : j.members()) {
            if (common::cleSecrete(key)) {
                // Replaces the whole value, whatever its type, so an object or array under a
                // secret key disappears with its contents and need not be searched.
                value = Json::string("***");
                masked = true;
            } else {
                masked |= maskMembers(value);
            }
        }
    }
    return masked;
}

}  // namespace

std::string maskBody(std::string_view body) {
    const size_t first = body.find_first_not_of(" \t\r\n");
    // The first visible character decides whether JSON is tried. A body that looks like JSON but
    // does not parse falls through to the pair masking below, as form text does.
    if (first != std::string_view::npos && (body[first] == '{' || body[first] == '[')) {
        std::string error;
        if (auto json = Json::parse(body, error)) {
            // Sent as it came unless a member was masked.
            if (!maskMembers(*json)) return std::string(body);
            // The printed tree loses the original spacing but keeps member order, duplicates and
            // the spelling of numbers.
            return json->dump();
        }
    }
    return maskSecrets(body);
}

Responder::Responder(Scenario scenario)
    : scenario_(std::move(scenario)),
      documents_(scenario_.documents(), scenario_.players(), &scenario_.start(), Documents::Clock::now()) {}

// Works out one complete answer, including the effects of the request on documents and flags. The
// request is parsed before the lock is taken because that touches no shared state; from there on
// the lock is held, so two requests cannot mix their changes.
Answer Responder::answer(const Incoming& request) {
    // Without a "?", q is npos and the substr below returns the whole target.
    const size_t q = request.target.find('?');
    const std::string path = request.target.substr(0, q);
    auto values =
        parsePairs(q == std::string::npos ? std::string_view()
                                          : std::string_view(request.target).substr(q + 1));
    // A prefix test, so a charset parameter after the type is accepted. Form pairs are appended
    // after the query pairs, which gives the query precedence for repeated keys.
    if (request.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) {
        for (auto& kv : parsePairs(request.body)) values.push_back(std::move(kv));
    }

    std::lock_guard<std::mutex> lock(mutex_);
    // Read once, so settling, selecting and applying use the same moment.
    const auto at = now();
    documents_.settle(at);
    documents_.select(values, at);
    // The scenario's own answer, not a copy: a countdown keeps its follow-up
    // changes by reference.
    Answer chosen;
    if (const Route* route = scenario_.find(request.method, path)) {
        const Answer* picked = nullptr;
        // A case whose changes cannot all be made is refused, as if it did
        // not match: a later case, or the route's own answer, says so.
        for (const auto& c : route->cases) {
            // The order of the two tests matters: apply makes changes, so it may run only for a
            // case that already matches.
            if (caseMatches(c, values, documents_) && documents_.apply(c.answer.changes, values, at)) {
                picked = &c.answer;
                break;
            }
        }
        bool made = true;
        if (!picked) {
            picked = &route->fallback;
            // If these changes are refused, the route still answers. Then made is false, and the
            // flags below stay as they are.
            made = documents_.apply(picked->changes, values, at);
        }
        // A refused answer raises and lowers no flag either.
        if (made) {
            for (const auto& name : picked->set) documents_.setFlag(name, true);
            for (const auto& name : picked->clear) documents_.setFlag(name, false);
        }
        const bool changed = made && (!picked->changes.empty() || !picked->set.empty() || !picked->clear.empty());
        chosen.status = picked->status;
        chosen.contentType = picked->contentType;
        chosen.failure = picked->failure;
        chosen.delayMs = picked->delayMs;
        chosen.set = picked->set;
        chosen.clear = picked->clear;
        // Rendered after the changes and flags, so a template can show what this request has just
        // altered.
        chosen.body = picked->templ ? documents_.render(*picked->templ, values).dump() : picked->body;
        documents_.keepSelected(changed);
    } else {
        chosen.status = 404;
        chosen.contentType = kTextType;
        chosen.body = "no route for " + request.method + " " + path;
        documents_.keepSelected(false);
    }
    // Looked up by the path without its query, after the changes were made. A forced failure
    // therefore does not undo them, and it also applies to a path that has no route.
    if (auto it = failures_.find(path); it != failures_.end()) {
        // Each part overrides on its own: a mode of None keeps the route's failure, and a delay of
        // 0 keeps the route's delay.
        if (it->second.mode != FailureMode::None) chosen.failure = it->second.mode;
        if (it->second.delayMs > 0) chosen.delayMs = it->second.delayMs;
    }
    // Two modes are turned into ordinary replies here. Close leaves the reply as it is and travels
    // in chosen.failure, for the caller to act on.
    switch (chosen.failure) {
        case FailureMode::None:
        case FailureMode::Close:
            break;
        case FailureMode::Http500:
            chosen.status = 500;
            chosen.contentType = kTextType;
            chosen.body = "Internal Server Error";
            break;
        case FailureMode::InvalidJson:
            chosen.status = 200;
            chosen.contentType = kJsonType;
            chosen.body = kInvalidJsonBody;
            break;
    }
    return chosen;
}

Json Responder::document(const std::string& path, const std::string& player) {
    std::lock_guard<std::mutex> lock(mutex_);
    documents_.settle(now());
    // Empty text stands for the player the run begins with. An unknown player gives null and is
    // not created, unlike in setFlag.
    if (!documents_.selectExisting(player.empty() ? scenario_.players().first : player)) return Json::null();
    const Json* found = documents_.find(path);
    // Returns a copy made under the lock, so the caller can read it while requests go on. A
    // missing document and one whose value is null look the same.
    return found ? *found : Json::null();
}

size_t Responder::playerCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return documents_.playerCount();
}

void Responder::advanceClock(std::chrono::milliseconds by) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Steps add up: two calls with 1000 ms make an offset of 2000 ms.
    offset_ += by;
}

void Responder::setFlag(const std::string& name, bool raised, const std::string& player) {
    std::lock_guard<std::mutex> lock(mutex_);
    const PlayerRule& rule = scenario_.players();
    const std::string& who = player.empty() ? rule.first : player;
    // Selection comes first because the flag is then set without naming a player. A new player can
    // be made only when the rule has keys; the first of them is enough to carry the name.
    if (!documents_.selectExisting(who) && !rule.keys.empty()) {
        // A player not met yet, made as their first request would make them.
        documents_.select({{rule.keys.front(), who}}, now());
        documents_.keepSelected(true);
    }
    documents_.setFlag(name, raised);
}

bool Responder::flag(const std::string& name, const std::string& player) {
    std::lock_guard<std::mutex> lock(mutex_);
    documents_.selectExisting(player.empty() ? scenario_.players().first : player);
    return documents_.flag(name);
}

void Responder::setFailure(const std::string& path, FailureOverride failure) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces an earlier override for the path as a whole; the two do not merge. It stays in
    // force for later requests until it is cleared.
    failures_[path] = failure;
}

void Responder::clearFailure(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Erasing a path that has no override does nothing, so it can be cleared without a check.
    failures_.erase(path);
}

void Responder::clearFailures() {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.clear();
}

}  // namespace standin
