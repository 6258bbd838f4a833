#pragma once
// A scenario: the routes the stand-in answers, read from the route files of a
// scenario folder (<folder>/routes/*.json; the format is in standin/README.md),
// and the responder that picks the answer to one request from them, the
// scenario's flags and the failures set at run time.
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standin/documents.hpp"

namespace standin {

enum class FailureMode {
    None,
    Close,        // the connection is closed without a reply
    Http500,      // "500 Internal Server Error"
    InvalidJson,  // a 200 reply whose body is not JSON
};

struct Answer {
    int status = 200;
    std::string contentType;
    std::string body;
    FailureMode failure = FailureMode::None;
    int delayMs = 0;
    std::vector<std::string> set;    // flags raised when this answer is chosen
    std::vector<std::string> clear;  // flags lowered when this answer is chosen
    // A reply with markers, filled in from the documents at each answer
    // (`body` is then written afresh).
    std::optional<Json> templ;
    std::vector<Change> changes;  // applied to the documents when chosen, before the reply is filled
};

struct Case {
    // Query values (or form fields) the request must carry; nullopt: the key
    // must be present, with any value or none.
    std::vector<std::pair<std::string, std::optional<std::string>>> when;
    // Flags that must be raised; a name written "!name" must be lowered.
    std::vector<std::string> requiredFlags;
    // What the documents must hold ("if" and "atLeast"), and the counts the
    // request must ask for ("asksAtLeast").
    std::vector<Condition> conditions;
    Answer answer;
};

struct Route {
    std::string source;  // the route file, for messages
    std::string path;
    std::optional<std::string> method;  // nullopt: any method
    std::vector<Case> cases;
    Answer fallback;
};

class Scenario {
  public:
    // Reads every <folder>/routes/*.json in file-name order. On failure returns
    // nullopt and names the file and the fault in `error`.
    static std::optional<Scenario> load(const std::filesystem::path& folder, std::string& error);
    // Adds the routes of one route file's text; `source` names it in messages.
    bool addRoutes(std::string_view text, const std::string& source, std::string& error);

    const std::vector<Route>& routes() const { return routes_; }
    const Route* find(std::string_view method, std::string_view path) const;
    // The documents as the route files declare them.
    const Documents::Initial& documents() const { return documents_; }
    // The changes the route files' "start" lists make when a run begins, in
    // file order (a construction already under way, its row in a list).
    const std::vector<Change>& start() const { return start_; }
    // Who the documents and flags belong to (a route file's "players").
    const PlayerRule& players() const { return players_; }

  private:
    bool add(std::string_view text, const std::string& source, std::string& error);
    // Every document an answer refers to is declared.
    bool checkReferences(std::string& error) const;

    std::vector<Route> routes_;
    Documents::Initial documents_;
    std::vector<Change> start_;
    std::vector<std::string> startSources_;
    std::map<std::string, std::string, std::less<>> documentSources_;
    PlayerRule players_;
    std::string playersSource_;  // the file that declares them; empty: none does
};

// One request as it came in.
struct Incoming {
    std::string method;
    std::string target;  // the raw request target: path and query, as sent
    std::string body;
    std::string contentType;
};

// Percent-decodes %XX sequences; "+" stays "+" (the client encodes spaces as
// %20); a malformed sequence is kept as it is.
std::string percentDecode(std::string_view text);
// The key/value pairs of a query or form text, decoded, in order; a key
// without "=" has no value.
std::vector<std::pair<std::string, std::optional<std::string>>> parsePairs(std::string_view text);
// The values of secret keys (common/cles_secretes.hpp) replaced by "***" in
// a query or form text, its pairs split at "&" or ";"; the rest unchanged.
std::string maskSecrets(std::string_view text);
// The same in a request's target: its query, its path as it stands.
std::string maskTarget(std::string_view target);
// The same in a request's body, whatever its type: a JSON object or array
// has the values of its secret members masked at any depth (and is then
// written compact); any other body is read as a form text.
std::string maskBody(std::string_view body);

// A failure set at run time for one path, over whatever its route says.
struct FailureOverride {
    FailureMode mode = FailureMode::None;
    int delayMs = 0;  // 0: the route's own delay
};

// Answers requests from a scenario. Safe to call from the server's threads.
class Responder {
  public:
    explicit Responder(Scenario scenario);

    // Chooses the answer (the first matching case whose changes can all be
    // made, else the route's default), applies its document changes and then
    // its flags, and fills its reply from the documents, all as the player the
    // request names. A run-time failure changes only how the answer goes out,
    // not the flags and documents it changes. An unknown path answers 404.
    Answer answer(const Incoming& request);

    size_t routeCount() const { return scenario_.routes().size(); }
    // A flag of a player (by default the scenario's first; one not met yet is
    // made from the starting documents, as a request of theirs would make
    // them), or a shared one.
    void setFlag(const std::string& name, bool raised, const std::string& player = {});
    // A flag of a player that exists, or a shared one.
    bool flag(const std::string& name, const std::string& player = {});
    void setFailure(const std::string& path, FailureOverride failure);
    void clearFailure(const std::string& path);
    void clearFailures();

    // A copy of the document value at `path` ("ville/24/emplacement") of a
    // player that exists (by default the scenario's first), its countdowns
    // brought up to date; null when there is none.
    Json document(const std::string& path, const std::string& player = {});
    size_t playerCount();
    // Moves the documents' clock on: countdowns run on the steady clock plus
    // this, so that a test need not wait for them.
    void advanceClock(std::chrono::milliseconds by);

  private:
    Documents::Clock::time_point now() const { return Documents::Clock::now() + offset_; }

    Scenario scenario_;
    mutable std::mutex mutex_;
    Documents documents_;
    std::chrono::milliseconds offset_{0};
    std::map<std::string, FailureOverride, std::less<>> failures_;
};

}  // namespace standin
