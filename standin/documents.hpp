#pragma once
// The documents of a scenario: JSON values declared in its route files (the
// demo player's town, stocks and colonies) that answers read from and change
// with the request's own values. Each responder holds its own copies, in
// memory, for its whole life: a new run starts from the files again, and
// nothing is written to disk. The format is in standin/README.md.
//
// A scenario with players keeps one set of documents and flags for each
// player a request names, made from the starting documents at the first
// answer that changes them, beside the documents and flags all players share;
// at most `PlayerRule::max` players are kept, the one unused longest forgotten
// first. A player's documents share the starting ones until it changes one.
//
// An answer's changes apply all together or not at all: one that cannot be
// made (a place missing, an amount that is no count, a timer past its bound)
// leaves the documents as they were.
//
// Memory stays bounded whatever the requests carry: a request changes only
// members that exist, a list grows only up to the bound its change sets, a
// timed change keeps only the request values it uses, within kMaxTimers
// timers for each player and kMaxTimersInAll in all, of at most
// kMaxKeptBytes of values each, and players are bounded.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "standin/json.hpp"

namespace standin {

// The query values and form fields of one request, decoded, in order; a key
// without "=" has no value.
using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;

// One step of a place in the documents. A step may hold "{key}", the
// request's value of that key; a step written "[member=value]" picks the
// first element of a list that is an object whose `member` reads `value`,
// text or number as written, and "[last]" the last element of a list.
struct Step {
    std::string text;    // member name, array index, or the value a pick looks for
    std::string member;  // a pick's member; empty for a plain step
    bool pick = false;
    bool last = false;
    bool operator==(const Step&) const = default;
};
// A place, as written in a route file: the document's name, then steps,
// separated by "/". A request without a key that a step names changes nothing
// there, and a value is one step whatever it holds.
using Path = std::vector<Step>;

struct Change {
    enum class Kind {
        Set,        // the member takes `value`, markers filled in
        Add,        // a whole number, or a text holding one, grows by `amount`
        Countdown,  // the member counts `seconds` down to 0, then `then` applies
        After,      // `then` applies `seconds` from now
        Append,     // the list gains `value` as its last row, keeping at most `max` rows
        Remove,     // the list element at `path` goes
    };
    Kind kind = Kind::Set;
    Path path;  // empty for After
    Json value;
    // Add: a whole number, or a marker that reads one (then never below 0);
    // `subtract` takes it away instead.
    Json amount;
    bool subtract = false;
    long long seconds = 0;
    bool clock = false;  // Countdown: the member reads "HH:MM:SS" text
    bool removeRow = false;  // Countdown: at its end, the list row that holds the member goes
    long long max = 0;   // Append
    std::vector<Change> then;
    // The request keys that `then` reads: all a timer keeps of the request.
    std::vector<std::string> keys;
};

// A condition of a case on the documents: the value at `path` equals
// `value` (markers filled in), or with `atLeast`, holds a whole number at
// least the one `value` reads. With `asked`, the condition is on the
// request: its value of that key reads a whole number at least `value`'s.
struct Condition {
    Path path;
    Json value;
    bool atLeast = false;
    std::string asked;
};

// Who the documents and flags belong to. Without keys, to the one player of
// the run; with them, to the player that the request's value of the first
// key it carries names ("id", the pseudo), but for the shared documents and
// flags.
struct PlayerRule {
    static constexpr size_t kMaxPlayers = 10000;
    std::vector<std::string> keys;
    std::string first;  // made when the run begins, never forgotten
    size_t max = 1;     // players kept at once, the first among them
    std::set<std::string, std::less<>> sharedDocuments;
    std::set<std::string, std::less<>> sharedFlags;
};

// Reads a "changes" array; on failure sets `error` to what is wrong, with the
// place below `where`.
bool parseChanges(const Json& list, const std::string& where, std::vector<Change>& out,
                  std::string& error);
// Reads a case's "if" or "atLeast" object, or with `asked`, its
// "asksAtLeast" object of request keys and counts.
bool parseConditions(const Json& object, bool atLeast, const std::string& where,
                     std::vector<Condition>& out, std::string& error, bool asked = false);
// True when a reply holds a marker anywhere ({"$document": path},
// {"$request": key}, {"$count": path}, {"$clock": seconds}, {"$join": parts},
// {"$sum": parts}), so that it is filled in at each answer.
bool isTemplate(const Json& reply);
// Checks the markers of a reply; on failure sets `error` with the place.
bool checkMarkers(const Json& reply, const std::string& where, std::string& error);
// The document names a reply's markers, a change list or conditions refer to.
void documentNames(const Json& reply, std::vector<std::string>& out);
void documentNames(const std::vector<Change>& changes, std::vector<std::string>& out);
void documentNames(const std::vector<Condition>& conditions, std::vector<std::string>& out);

class Documents {
  public:
    using Clock = std::chrono::steady_clock;
    using Initial = std::map<std::string, Json, std::less<>>;

    static constexpr size_t kMaxTimers = 1000;       // for each player
    static constexpr size_t kMaxTimersInAll = 5000;  // for all players together
    static constexpr size_t kMaxKeptBytes = 4096;

    // `start`, the changes a player's documents begin with, must outlive the
    // documents (the scenario's, which the responder holds); they are made
    // for the first player now, and for each other one when it is made.
    explicit Documents(Initial initial = {}, PlayerRule rule = {},
                       const std::vector<Change>* start = nullptr, Clock::time_point now = Clock::now());

    // Brings the countdowns to `now`: a running one reads its whole seconds
    // left, rounded up; one whose time is up reads 0 and applies its follow-up
    // changes, as of the moment it ran out. `now` is also the time the
    // {"$clock"} markers read, on the wall clock.
    void settle(Clock::time_point now);
    // The player the request's values name becomes the one that the next
    // changes, conditions, replies and flags are about, made from the starting
    // documents when it is new. A request that names none reaches only the
    // shared documents and flags. Without a player rule, the run's one player.
    void select(const Values& values, Clock::time_point now);
    // After the answer: a new player is kept when the answer changed its
    // documents or flags (the one unused longest forgotten past the bound),
    // and forgotten otherwise.
    void keepSelected(bool changed);
    // The same for a player named directly, never made; false when there is
    // no such player.
    bool selectExisting(const std::string& name);
    // Applies the changes in order, all or none: when one cannot be made (a
    // place missing, an amount that is no whole number, a timer past its
    // bound) returns false and the documents, countdowns and timers are as
    // they were. Requests never add members. Writing a member stops a
    // countdown running on it or below it. The changes must outlive the
    // documents: a timer keeps its follow-up by reference (the scenario's
    // routes, which the responder holds).
    bool apply(const std::vector<Change>& changes, const Values& values, Clock::time_point now);
    // True when every condition holds.
    bool holds(const std::vector<Condition>& conditions, const Values& values) const;
    // A copy of `reply` with each marker filled in from the documents and the
    // request's values.
    Json render(const Json& reply, const Values& values) const;
    // The value at a path without placeholders ("ville/24/emplacement");
    // nullptr when there is none. Valid until the next change.
    const Json* find(const std::string& path) const;
    // The flags of the selected player, or shared ones.
    bool flag(const std::string& name) const;
    void setFlag(const std::string& name, bool raised);
    size_t timerCount() const { return timers_.size(); }
    size_t playerCount() const { return players_.size(); }

  private:
    using Doc = std::shared_ptr<Json>;
    using DocMap = std::map<std::string, Doc, std::less<>>;
    struct Player {
        DocMap docs;  // shared with the starting documents until changed
        std::set<std::string, std::less<>> flags;
        std::uint64_t used = 0;
    };
    struct Timer {
        // Resolved to names and indices, so that it stays on its row when the
        // rows before it go; empty: no member counts.
        Path place;
        Clock::time_point end;
        const std::vector<Change>* then;
        std::shared_ptr<const Values> values;  // only the keys `then` reads
        Player* owner = nullptr;  // whose documents `place` and `then` reach
        bool clock = false;
        bool removeRow = false;
    };
    // What one write of an answer replaced, to undo it: the value there
    // before, a row appended (popped), a row dropped (put back at its index).
    struct Undo {
        enum class Kind { Put, Pop, Insert };
        Kind kind;
        Path place;  // names and indices
        Json value;
        size_t index = 0;
        Player* owner = nullptr;
    };

    // The document of that name for `owner`: a shared one, or the owner's;
    // `write` makes the owner's own copy first.
    Json* document(std::string_view name, Player* owner, bool write);
    const Json* document(std::string_view name, const Player* owner) const;
    // The place with its picks replaced by the indices they find; nullopt
    // when one finds nothing.
    std::optional<Path> canonical(const Path& resolved) const;
    // For writing, in the selected player's documents.
    Json* locate(const Path& resolved);
    const Json* locate(const Path& resolved, const Player* owner) const;
    // True when the way to `place` in `owner`'s documents goes through `node`
    // (or ends there).
    bool reaches(const Path& place, const Player* owner, const Json* node) const;
    void stopUnder(const Json* node);
    // Drops row `index` of `list` (at `listPlace`, names and indices), with
    // the countdowns in it; the countdowns of later rows, reached by their
    // index, follow their row.
    void dropRow(Json& list, const Path& listPlace, size_t index);
    // Writes `value` at `target` (at `place`), kept in the journal.
    void write(const Path& place, Json& target, Json value);
    void undo(Undo& u);
    bool startTimer(Path place, Clock::time_point end, const Change& change, const Values& values);
    bool applyOne(const Change& change, const Values& values, Clock::time_point now);
    // In order; one that cannot be made is passed over (a follow-up's).
    void applyEach(const std::vector<Change>& changes, const Values& values, Clock::time_point now);
    std::optional<long long> amountOf(const Json& amount, const Values& values) const;
    // Made from the starting documents and changes.
    Player* make(const std::string& name, Clock::time_point now);
    void forget(std::map<std::string, Player, std::less<>>::iterator player);

    PlayerRule rule_;
    const std::vector<Change>* start_ = nullptr;
    DocMap initial_;  // the players' documents as the files declare them
    DocMap shared_;
    std::set<std::string, std::less<>> sharedFlags_;
    std::map<std::string, Player, std::less<>> players_;
    Player* current_ = nullptr;
    Player* fresh_ = nullptr;  // the selected player, when its request made it
    std::uint64_t uses_ = 0;
    std::vector<Timer> timers_;
    std::vector<Undo>* journal_ = nullptr;  // while an answer's changes apply
    Clock::time_point now_;
};

}  // namespace standin
