#pragma once
// The documents of a scenario: JSON values declared in its route files (the
// demo player's town, stocks and colonies) that answers read from and change
// with the request's own values. Each responder holds its own copies, in
// memory, for its whole life: a new run starts from the files again, and
// nothing is written to disk. The format is in standin/README.md.
//
// Memory stays bounded whatever the requests carry: a request changes only
// members that exist, a list grows only up to the bound its change sets, and
// a timed change keeps only the request values it uses, within kMaxTimers
// timers of at most kMaxKeptBytes of values each.
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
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
// least the one `value` reads.
struct Condition {
    Path path;
    Json value;
    bool atLeast = false;
};

// Reads a "changes" array; on failure sets `error` to what is wrong, with the
// place below `where`.
bool parseChanges(const Json& list, const std::string& where, std::vector<Change>& out,
                  std::string& error);
// Reads a case's "if" or "atLeast" object.
bool parseConditions(const Json& object, bool atLeast, const std::string& where,
                     std::vector<Condition>& out, std::string& error);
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

    static constexpr size_t kMaxTimers = 1000;
    static constexpr size_t kMaxKeptBytes = 4096;

    explicit Documents(Initial initial = {}) : docs_(std::move(initial)) {}

    // Brings the countdowns to `now`: a running one reads its whole seconds
    // left, rounded up; one whose time is up reads 0 and applies its follow-up
    // changes, as of the moment it ran out. `now` is also the time the
    // {"$clock"} markers read, on the wall clock.
    void settle(Clock::time_point now);
    // Applies the changes in order. A change whose place is missing (an
    // unknown plot, a key the request lacks) does nothing: requests never add
    // members. Writing a member stops a countdown running on it or below it.
    // The changes must outlive the documents: a timer keeps its follow-up by
    // reference (the scenario's routes, which the responder holds).
    void apply(const std::vector<Change>& changes, const Values& values, Clock::time_point now);
    // True when every condition holds.
    bool holds(const std::vector<Condition>& conditions, const Values& values) const;
    // A copy of `reply` with each marker filled in from the documents and the
    // request's values.
    Json render(const Json& reply, const Values& values) const;
    // The value at a path without placeholders ("ville/24/emplacement");
    // nullptr when there is none. Valid until the next change.
    const Json* find(const std::string& path) const;
    size_t timerCount() const { return timers_.size(); }

  private:
    struct Timer {
        // Resolved to names and indices, so that it stays on its row when the
        // rows before it go; empty: no member counts.
        Path place;
        Clock::time_point end;
        const std::vector<Change>* then;
        Values values;  // only the keys `then` reads
        bool clock = false;
        bool removeRow = false;
    };
    // The place with its picks replaced by the indices they find; nullopt
    // when one finds nothing.
    std::optional<Path> canonical(const Path& resolved) const;
    Json* locate(const Path& resolved);
    const Json* locate(const Path& resolved) const;
    // True when the way to `place` goes through `node` (or ends there).
    bool reaches(const Path& place, const Json* node) const;
    void stopUnder(const Json* node);
    // Drops row `index` of `list`, with the countdowns in it; the countdowns
    // of later rows, reached by their index, follow their row.
    void dropRow(Json& list, size_t index);
    bool startTimer(Path place, Clock::time_point end, const Change& change, const Values& values);
    void applyOne(const Change& change, const Values& values, Clock::time_point now);
    std::optional<long long> amountOf(const Json& amount, const Values& values) const;

    Initial docs_;
    std::vector<Timer> timers_;
    Clock::time_point now_ = Clock::now();
};

}  // namespace standin
