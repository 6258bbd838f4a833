#pragma once
// The documents of a scenario: JSON values declared in its route files (the
// demo player's town, stocks and colonies) that answers read from and change
// with the request's own values. Each responder holds its own copies, in
// memory, for its whole life: a new run starts from the files again, and
// nothing is written to disk. The format is in standin/README.md.
#include <chrono>
#include <functional>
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

// A place in the documents, as written in a route file: the document's name,
// then member names or array indices, separated by "/". A segment may hold
// "{key}", the request's value of that key; a request without that key
// changes nothing there.
using Path = std::vector<std::string>;

struct Change {
    enum class Kind {
        Set,        // the member takes `value`, markers filled in
        Add,        // a whole number, or a text holding one, grows by `amount`
        Countdown,  // the member counts `seconds` down to 0, then `then` applies
        After,      // `then` applies `seconds` from now
    };
    Kind kind = Kind::Set;
    Path path;  // empty for After
    Json value;
    long long amount = 0;
    long long seconds = 0;
    std::vector<Change> then;
};

// Reads a "changes" array; on failure sets `error` to what is wrong, with the
// place below `where`.
bool parseChanges(const Json& list, const std::string& where, std::vector<Change>& out,
                  std::string& error);
// True when a reply holds a marker ({"$document": path} or {"$request": key})
// anywhere, so that it is filled in at each answer.
bool isTemplate(const Json& reply);
// The document names a reply's markers or a change list refer to.
void documentNames(const Json& reply, std::vector<std::string>& out);
void documentNames(const std::vector<Change>& changes, std::vector<std::string>& out);

class Documents {
  public:
    using Clock = std::chrono::steady_clock;
    using Initial = std::map<std::string, Json, std::less<>>;

    explicit Documents(Initial initial = {}) : docs_(std::move(initial)) {}

    // Brings the countdowns to `now`: a running one reads its whole seconds
    // left, rounded up; one whose time is up reads 0 and applies its follow-up
    // changes, as of the moment it ran out.
    void settle(Clock::time_point now);
    // Applies the changes in order. A change whose place is missing (an
    // unknown plot, a key the request lacks) does nothing: requests never add
    // members. Writing a member stops a countdown running on it or below it.
    void apply(const std::vector<Change>& changes, const Values& values, Clock::time_point now);
    // A copy of `reply` with each {"$document": path} replaced by the value
    // there (null when there is none) and each {"$request": key} by the
    // request's value of that key as text (null when absent).
    Json render(const Json& reply, const Values& values) const;
    // The value at a path without placeholders ("ville/24/emplacement");
    // nullptr when there is none. Valid until the next change.
    const Json* find(const std::string& path) const;

  private:
    struct Timer {
        Path place;  // resolved; empty: no member counts
        Clock::time_point end;
        std::vector<Change> then;
        Values values;
    };
    Json* locate(const Path& resolved);
    void stopUnder(const Path& resolved);
    void applyOne(const Change& change, const Values& values, Clock::time_point now);

    Initial docs_;
    std::vector<Timer> timers_;
};

}  // namespace standin
