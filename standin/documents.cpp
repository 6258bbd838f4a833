// Sections: places; markers; reading changes; players; applying changes; timers.
#include "standin/documents.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <set>
#include <system_error>
#include <utility>

namespace standin {

namespace {

// Ten years: a countdown longer than that is a typing mistake.
constexpr long long kMaxSeconds = 10LL * 365 * 24 * 3600;
// The largest list a change may keep.
constexpr long long kMaxRows = 10000;

// ---- places ----

Step stepOf(std::string text) {
    // Reads one step of a path: "[last]" is a list's last row, "[id=7]" the row whose `id` reads
    // 7, and anything else a plain member name or index.
    Step s;
    if (text == "[last]") {
        s.last = true;
        return s;
    }
    // For "[id=7]" the "=" is at 3, so the member is "id" and the text "7". The first "=" splits,
    // so "[a=b=c]" looks for "b=c" in `a`. Without a member name, as in "[=7]", the brackets are
    // ordinary text.
    if (text.size() >= 3 && text.front() == '[' && text.back() == ']') {
        const size_t eq = text.find('=');
        if (eq != std::string::npos && eq > 1) {
            s.pick = true;
            s.member = text.substr(1, eq - 1);
            s.text = text.substr(eq + 1, text.size() - eq - 2);
            return s;
        }
    }
    s.text = std::move(text);
    return s;
}

// Cuts at each "/", even inside brackets, so a "/" cannot be written in a pick's text. The loop
// runs up to and including the text's size: "a/" gives "a" and an empty step, and an empty text
// gives one empty step, so the result is never empty and `front()` may be called on it.
Path splitPath(const std::string& text) {
    Path out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(stepOf(text.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

// Two levels of absence: a null pointer means the request lacks the key, a pointer to an empty
// optional means the key came without a value.
const std::optional<std::string>* valueOf(const Values& values, std::string_view key) {
    // The first occurrence of a key counts, as in the cases' "when".
    for (const auto& [k, v] : values)
        if (k == key) return &v;
    return nullptr;
}

// Calls `f` with each key a text names as "{key}".
template <class F>
void eachKey(const std::string& text, F&& f) {
    // The key handed to `f` is a view into `text`, to be copied if it must outlive the call. An
    // opening brace that is never closed ends the search, in line with `fill`, which keeps it as
    // ordinary text.
    size_t pos = 0;
    for (;;) {
        const size_t open = text.find('{', pos);
        if (open == std::string::npos) return;
        const size_t close = text.find('}', open);
        if (close == std::string::npos) return;
        f(std::string_view(text).substr(open + 1, close - open - 1));
        pos = close + 1;
    }
}

// The text with every "{key}" replaced by the request's value; nullopt when
// a key is absent or has no value.
std::optional<std::string> fill(const std::string& text, const Values& values) {
    // "row{n}" with n = 4 gives "row4". Values are appended and not scanned again, so braces
    // inside a value are not expanded.
    std::string filled;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('{', pos);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
        if (close == std::string::npos) {
            filled.append(text, pos, std::string::npos);
            break;
        }
        filled.append(text, pos, open - pos);
        const auto* v = valueOf(values, std::string_view(text).substr(open + 1, close - open - 1));
        if (!v || !*v) return std::nullopt;
        filled += **v;
        pos = close + 1;
    }
    return filled;
}

// The steps with their keys filled in. A value stays one step whatever it
// holds: "1/2" reaches no other member, and "[a=b]" picks nothing.
std::optional<Path> resolve(const Path& path, const Values& values) {
    // Only a step's text is filled, not the member name of a pick: "[id={who}]" with who = 7 looks
    // for 7 in `id`, while "[{who}=7]" looks for a member literally called "{who}".
    Path out;
    out.reserve(path.size());
    for (const Step& step : path) {
        auto text = fill(step.text, values);
        if (!text) return std::nullopt;
        out.push_back({std::move(*text), step.member, step.pick, step.last});
    }
    return out;
}

// The whole text must be the number: "12x", " 12", "+12" and values beyond `long long` are
// refused, while "-12" is read. `out` may have been changed by a refused text such as "12x", so
// use it only after true.
bool wholeNumber(std::string_view text, long long& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A whole number, or a text holding one.
std::optional<long long> readsWhole(const Json& j) {
    if (j.isNumber()) return j.asInteger();
    long long n = 0;
    if (j.isString() && wholeNumber(j.text(), n)) return n;
    return std::nullopt;
}

// Takes one step down, or gives null when there is nothing there. "[last]" and picks work on lists
// alone; on anything but a list the step's text is a member name.
Json* child(Json& at, const Step& step) {
    if (!at.isArray()) return step.pick || step.last ? nullptr : at.find(step.text);
    if (step.last) return at.elements().empty() ? nullptr : &at.elements().back();
    if (step.pick) {
        // The first matching row wins. The comparison is made on text, so a row's `id` matches "7"
        // whether it is stored as the number 7 or as the string "7".
        for (Json& e : at.elements()) {
            const Json* m = e.find(step.member);
            if (m && (m->isString() || m->isNumber()) && m->text() == step.text) return &e;
        }
        return nullptr;
    }
    long long index = -1;
    return wholeNumber(step.text, index) && index >= 0 ? at.at(static_cast<size_t>(index)) : nullptr;
}

// 3725 gives "01:02:05". Hours are not wrapped into days, so 90000 gives "25:00:00", and a
// negative time shows as zero.
std::string clockText(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// ---- markers ----

enum class Marker { None, Document, Request, Count, Clock, Join, Sum };

// The names `checkMarkers` refuses when they appear outside a well-formed marker. A new marker
// needs its name here as well as a case in `markerOf`; otherwise its misspelt forms would pass as
// plain data.
constexpr std::string_view kMarkerNames[] = {"$document", "$request", "$count", "$clock", "$join", "$sum"};

// Recognises a marker by its exact shape. "$document" must come first, with "else" as its sole
// possible companion; the others stand alone in their object. Anything malformed, such as a clock
// offset beyond ten years, counts as None here and is reported by `checkMarkers`.
Marker markerOf(const Json& j) {
    if (!j.isObject() || j.members().empty()) return Marker::None;
    const auto& members = j.members();
    const auto& [name, value] = members.front();
    const size_t n = members.size();
    if (name == "$document" && value.isString() && (n == 1 || (n == 2 && members[1].first == "else")))
        return Marker::Document;
    // From here on a second member rules a marker out.
    if (n != 1) return Marker::None;
    if (name == "$request" && value.isString()) return Marker::Request;
    if (name == "$count" && value.isString()) return Marker::Count;
    if (name == "$clock" && value.asInteger() && *value.asInteger() >= -kMaxSeconds &&
        *value.asInteger() <= kMaxSeconds)
        return Marker::Clock;
    if (name == "$join" && value.isArray()) return Marker::Join;
    if (name == "$sum" && value.isArray()) return Marker::Sum;
    return Marker::None;
}

// Valid once `markerOf` has found a marker, since it takes the first member unchecked. `elseOf`
// gives null for a marker of one member, which lets "$count" share the code paths of "$document".
const Json& markerValue(const Json& j) { return j.members().front().second; }
const Json* elseOf(const Json& j) { return j.members().size() == 2 ? &j.members()[1].second : nullptr; }

// Returns false in all cases, so that a caller can set the error and leave in one statement.
bool fail(std::string& error, const std::string& where, const std::string& what) {
    error = where + ": " + what;
    return false;
}

// Refuses at parse time what could never resolve: "a//b" has an empty step, and "[last]/x" has no
// document to start from. A pick with empty text, "[id=]", is allowed and looks for an empty
// member.
bool checkPathText(const std::string& text, const std::string& where, std::string& error) {
    if (text.empty()) return fail(error, where, "needs a path such as \"document/member\"");
    for (const Step& s : splitPath(text))
        if (s.text.empty() && !s.pick && !s.last) return fail(error, where, "empty step in \"" + text + "\"");
    const Step first = splitPath(text).front();
    if (first.pick || first.last) return fail(error, where, "a path starts with a document name");
    return true;
}

// The request keys a value's markers read.
void keysOf(const Json& j, std::set<std::string>& out) {
    // Collects both the keys read by "$request" and those written as "{key}" in paths.
    // `startTimer` keeps just these values for a follow-up, so a key missed here would be absent
    // when the follow-up runs.
    switch (markerOf(j)) {
        case Marker::Request:
            out.insert(markerValue(j).text());
            return;
        case Marker::Document:
        case Marker::Count:
            eachKey(markerValue(j).text(), [&](std::string_view k) { out.emplace(k); });
            if (const Json* e = elseOf(j)) keysOf(*e, out);
            return;
        case Marker::Clock:
            return;
        case Marker::Join:
        case Marker::Sum:
        case Marker::None:
            break;
    }
    // "$join" and "$sum" also arrive here: their parts are reached as the members of the marker
    // object, then as elements of the list.
    for (const auto& e : j.elements()) keysOf(e, out);
    for (const auto& [k, v] : j.members()) keysOf(v, out);
}

// Goes into nested `then` lists too, because a follow-up that starts another timer must still hold
// the values that the later one needs.
void keysOf(const std::vector<Change>& changes, std::set<std::string>& out) {
    for (const Change& c : changes) {
        for (const Step& s : c.path) eachKey(s.text, [&](std::string_view k) { out.emplace(k); });
        keysOf(c.value, out);
        keysOf(c.amount, out);
        keysOf(c.then, out);
    }
}

// ---- reading changes ----

bool known(const Json& j, std::initializer_list<std::string_view> allowed, const std::string& where,
           std::string& error) {
    // Reports the first member outside the allowed list, so a misspelt option is an error and not
    // silently ignored.
    for (const auto& [key, value] : j.members())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            return fail(error, where, "unknown member \"" + key + "\"");
    return true;
}

// `text` may be null, which is how a missing member reaches this check. `out` is set only on
// success.
bool readPath(const Json* text, const std::string& where, Path& out, std::string& error) {
    if (!text || !text->isString() || text->text().empty())
        return fail(error, where, "needs a path such as \"document/member\"");
    if (!checkPathText(text->text(), where, error)) return false;
    out = splitPath(text->text());
    return true;
}

// The upper bound also keeps the later addition to a clock time small.
bool readSeconds(const Json* value, const std::string& where, long long& out, std::string& error) {
    const auto n = value ? value->asInteger() : std::nullopt;
    if (!n || *n < 0 || *n > kMaxSeconds)
        return fail(error, where, "\"seconds\" must be a whole number from 0 to " +
                                      std::to_string(kMaxSeconds));
    out = *n;
    return true;
}

// A whole number as written, or a marker that reads one.
bool readAmount(const Json* value, const std::string& where, const char* what, Json& out,
                std::string& error) {
    // "$clock" and "$join" are refused because they produce text made for display. A literal may
    // be negative; values read through a marker are checked later, in `amountOf`.
    const Marker m = value ? markerOf(*value) : Marker::None;
    if (!value || !(value->asInteger() || m == Marker::Document || m == Marker::Request ||
                    m == Marker::Count || m == Marker::Sum))
        return fail(error, where,
                    std::string(what) +
                        " a whole number, or {\"$document\": path}, {\"$request\": key}, "
                        "{\"$count\": path} or {\"$sum\": parts}");
    if (!checkMarkers(*value, where, error)) return false;
    out = *value;
    return true;
}

}  // namespace

// Walks the whole value. {"$count": "a", "x": 1} is not a marker for `markerOf`, but it holds a
// marker's name, so it is refused here; otherwise `render` would copy it into the reply as plain
// data.
bool checkMarkers(const Json& j, const std::string& where, std::string& error) {
    const Marker m = markerOf(j);
    if (m == Marker::None && j.isObject()) {
        for (const auto& [k, v] : j.members())
            if (std::find(std::begin(kMarkerNames), std::end(kMarkerNames), k) != std::end(kMarkerNames))
                return fail(error, where,
                            "\"" + k + "\" is a marker: {\"$document\": path[, \"else\": value]}, "
                            "{\"$request\": key}, {\"$count\": path}, {\"$clock\": seconds}, "
                            "{\"$join\": [parts]} or {\"$sum\": [parts]}, alone in its object");
    }
    // The path is checked on its own, and the `else` value as a value that may hold markers
    // itself.
    if (m == Marker::Document || m == Marker::Count) {
        if (!checkPathText(markerValue(j).text(), where, error)) return false;
        if (const Json* e = elseOf(j)) return checkMarkers(*e, where, error);
        return true;
    }
    if (m == Marker::Request || m == Marker::Clock) return true;
    for (const auto& e : j.elements())
        if (!checkMarkers(e, where, error)) return false;
    for (const auto& [k, v] : j.members())
        if (!checkMarkers(v, where, error)) return false;
    return true;
}

// Parsed changes are appended to `out` one by one, so after a failure it still holds those that
// came before the bad one. Nested `then` lists go through this same function, with a longer
// `where` to locate the error.
bool parseChanges(const Json& list, const std::string& where, std::vector<Change>& out,
                  std::string& error) {
    if (!list.isArray()) return fail(error, where, "must be an array of changes");
    for (size_t i = 0; i < list.elements().size(); ++i) {
        const Json& j = list.elements()[i];
        const std::string here = where + "[" + std::to_string(i) + "]";
        if (!j.isObject()) return fail(error, here, "must be an object");
        Change c;
        // The first verb found decides the kind, and `known` then refuses the others: an object
        // with both "set" and "add" fails on "add".
        if (j.find("set")) {
            c.kind = Change::Kind::Set;
            if (!known(j, {"set", "to", "comment"}, here, error)) return false;
            if (!readPath(j.find("set"), here, c.path, error)) return false;
            const Json* to = j.find("to");
            if (!to) return fail(error, here, "\"set\" needs \"to\"");
            if (!checkMarkers(*to, here, error)) return false;
            c.value = *to;
        } else if (j.find("add") || j.find("subtract")) {
            c.kind = Change::Kind::Add;
            // With both verbs present this reads as "add", and `known` below reports "subtract" as
            // unknown.
            c.subtract = j.find("add") == nullptr;
            const char* name = c.subtract ? "subtract" : "add";
            if (!known(j, {name, "by", "comment"}, here, error)) return false;
            if (!readPath(j.find(name), here, c.path, error)) return false;
            if (!readAmount(j.find("by"), here, c.subtract ? "\"subtract\" needs \"by\"," : "\"add\" needs \"by\",",
                            c.amount, error))
                return false;
        } else if (j.find("countdown") || j.find("after")) {
            const bool countdown = j.find("countdown") != nullptr;
            c.kind = countdown ? Change::Kind::Countdown : Change::Kind::After;
            if (countdown) {
                if (!known(j, {"countdown", "seconds", "then", "clock", "removeRow", "comment"}, here,
                           error))
                    return false;
                if (!readPath(j.find("countdown"), here, c.path, error)) return false;
                if (!readSeconds(j.find("seconds"), here, c.seconds, error)) return false;
                // The flags are pointers into `c`, which is why they are set before `c` is moved
                // into `out`.
                for (auto [name, flag] : {std::pair{"clock", &c.clock}, std::pair{"removeRow", &c.removeRow}}) {
                    if (const Json* b = j.find(name)) {
                        if (!b->isBool())
                            return fail(error, here, "\"" + std::string(name) + "\" must be true or false");
                        *flag = b->asBool();
                    }
                }
                // Three steps are the least that name a list, its row and a member, as in
                // "queue/0/left". `settle` cuts the last two to find the list again.
                if (c.removeRow && c.path.size() < 3)
                    return fail(error, here, "\"removeRow\" counts a member of a list's row");
            } else {
                if (!known(j, {"after", "then", "comment"}, here, error)) return false;
                if (!readSeconds(j.find("after"), here, c.seconds, error)) return false;
            }
            // A countdown may end without a follow-up, but an "after" has no other effect and so
            // must have one.
            if (const Json* then = j.find("then")) {
                if (!parseChanges(*then, here + ".then", c.then, error)) return false;
            } else if (!countdown) {
                return fail(error, here, "\"after\" needs \"then\"");
            }
            // The set removes duplicates, so each value is stored once per timer.
            std::set<std::string> keys;
            keysOf(c.then, keys);
            c.keys.assign(keys.begin(), keys.end());
        } else if (j.find("append")) {
            c.kind = Change::Kind::Append;
            if (!known(j, {"append", "row", "max", "comment"}, here, error)) return false;
            if (!readPath(j.find("append"), here, c.path, error)) return false;
            const Json* row = j.find("row");
            if (!row) return fail(error, here, "\"append\" needs \"row\"");
            if (!checkMarkers(*row, here, error)) return false;
            c.value = *row;
            const Json* max = j.find("max");
            const auto n = max ? max->asInteger() : std::nullopt;
            // "max" is compulsory, so a list that grows by this change has a bound.
            if (!n || *n < 1 || *n > kMaxRows)
                return fail(error, here, "\"append\" needs \"max\", a whole number from 1 to " +
                                             std::to_string(kMaxRows));
            c.max = *n;
        } else if (j.find("remove")) {
            c.kind = Change::Kind::Remove;
            if (!known(j, {"remove", "comment"}, here, error)) return false;
            if (!readPath(j.find("remove"), here, c.path, error)) return false;
            // One step for the list and one for the row: "queue/0" is the shortest form, and
            // `applyOne` cuts the last step to reach the list.
            if (c.path.size() < 2) return fail(error, here, "\"remove\" names a row of a list");
        } else {
            return fail(error, here,
                        "needs one of \"set\", \"add\", \"subtract\", \"countdown\", \"after\", "
                        "\"append\" or \"remove\"");
        }
        out.push_back(std::move(c));
    }
    return true;
}

// Reads three forms: an equality on a path, a minimum on a path with `atLeast`, and a minimum on a
// request key with `asked`. In the last form the member name is the key itself and `path` stays
// empty, which `documentNames` relies on.
bool parseConditions(const Json& object, bool atLeast, const std::string& where,
                     std::vector<Condition>& out, std::string& error, bool asked) {
    if (!object.isObject())
        return fail(error, where, asked ? "must be an object of request keys and counts"
                                        : "must be an object of paths and values");
    for (const auto& [path, value] : object.members()) {
        Condition c;
        c.atLeast = atLeast || asked;
        if (asked) {
            if (path.empty()) return fail(error, where, "needs request keys");
            c.asked = path;
            if (!readAmount(&value, where + "." + path, "needs", c.value, error)) return false;
            out.push_back(std::move(c));
            continue;
        }
        // Wrapped as a string value so that the member name goes through the same checks as a
        // written path.
        const Json text = Json::string(path);
        if (!readPath(&text, where, c.path, error)) return false;
        if (atLeast) {
            if (!readAmount(&value, where + "." + path, "needs", c.value, error)) return false;
        } else {
            if (!checkMarkers(value, where + "." + path, error)) return false;
            c.value = value;
        }
        out.push_back(std::move(c));
    }
    return true;
}

// True as soon as one marker is found at any depth. Without one, `render` would only reproduce the
// value.
bool isTemplate(const Json& reply) {
    if (markerOf(reply) != Marker::None) return true;
    for (const auto& e : reply.elements())
        if (isTemplate(e)) return true;
    for (const auto& [k, v] : reply.members())
        if (isTemplate(v)) return true;
    return false;
}

// Lists the documents a value reads, by the first step of each path. Names are given as written:
// duplicates are kept and a "{key}" in a name is not filled in.
void documentNames(const Json& reply, std::vector<std::string>& out) {
    switch (markerOf(reply)) {
        case Marker::Document:
        case Marker::Count:
            out.push_back(splitPath(markerValue(reply).text()).front().text);
            if (const Json* e = elseOf(reply)) documentNames(*e, out);
            return;
        case Marker::Request:
        case Marker::Clock:
            return;
        case Marker::Join:
        case Marker::Sum:
        case Marker::None:
            break;
    }
    for (const auto& e : reply.elements()) documentNames(e, out);
    for (const auto& [k, v] : reply.members()) documentNames(v, out);
}

void documentNames(const std::vector<Change>& changes, std::vector<std::string>& out) {
    for (const Change& c : changes) {
        // An "after" has no path of its own, hence the test; its follow-ups are visited below.
        if (!c.path.empty()) out.push_back(c.path.front().text);
        documentNames(c.value, out);
        documentNames(c.amount, out);
        documentNames(c.then, out);
    }
}

void documentNames(const std::vector<Condition>& conditions, std::vector<std::string>& out) {
    for (const Condition& c : conditions) {
        // A condition on a request key has no path, but its threshold may still read a document.
        if (!c.path.empty()) out.push_back(c.path.front().text);
        documentNames(c.value, out);
    }
}

// ---- players ----

Documents::Documents(Initial initial, PlayerRule rule, const std::vector<Change>* start,
                     Clock::time_point now)
    : rule_(std::move(rule)), start_(start), now_(now) {
    // Shared documents have one copy for all players. The others are kept as starting values, to
    // which each player first points without copying them. Both maps must be filled before `make`
    // runs, since it copies `initial_` and applies the start changes.
    for (auto& [name, value] : initial) {
        auto doc = std::make_shared<Json>(std::move(value));
        if (rule_.sharedDocuments.count(name))
            shared_.emplace(name, std::move(doc));
        else
            initial_.emplace(name, std::move(doc));
    }
    // Without keys there is a single player, stored under the empty name; `selectExisting` looks
    // it up by that name.
    if (rule_.keys.empty()) rule_.first.clear();
    rule_.max = std::clamp<size_t>(rule_.max, 1, PlayerRule::kMaxPlayers);
    current_ = make(rule_.first, now);
}

// Gives the new player pointers to the starting documents, not copies; `document` copies one at
// its first change. The start changes run with no request values, so one that needs a key fails
// and undoes them all.
Documents::Player* Documents::make(const std::string& name, Clock::time_point now) {
    Player& p = players_[name];
    p.docs = initial_;
    p.used = ++uses_;
    Player* before = current_;
    // `apply` works on the selected player, so the new one is selected for the start changes and
    // the earlier selection restored. Keeping such pointers works because entries of a `std::map`
    // do not move when others are added or erased.
    current_ = &p;
    if (start_) apply(*start_, {}, now);
    current_ = before;
    return &p;
}

// Timers and the two selections hold plain pointers to the player, so they are cleared before the
// entry is erased.
void Documents::forget(std::map<std::string, Player, std::less<>>::iterator player) {
    Player* gone = &player->second;
    std::erase_if(timers_, [&](const Timer& t) { return t.owner == gone; });
    if (current_ == gone) current_ = nullptr;
    if (fresh_ == gone) fresh_ = nullptr;
    players_.erase(player);
}

// Picks the player named by the first key, in the rule's order, that has a non-empty value, and
// makes one if the name is new. With no such value no player is selected, and just the shared
// documents can be reached.
void Documents::select(const Values& values, Clock::time_point now) {
    fresh_ = nullptr;
    if (rule_.keys.empty()) {
        current_ = &players_.begin()->second;
        return;
    }
    current_ = nullptr;
    for (const std::string& key : rule_.keys) {
        const auto* v = valueOf(values, key);
        if (!v || !*v || (*v)->empty()) continue;
        auto it = players_.find(**v);
        if (it != players_.end()) {
            current_ = &it->second;
        } else {
            current_ = fresh_ = make(**v, now);
        }
        // A running count takes the place of a time: the lowest is the player unused longest.
        current_->used = ++uses_;
        return;
    }
}

// Settles the fate of a player just made by `select`: kept if the request changed something,
// dropped otherwise, so that names which merely read leave no trace. Dropping it also clears the
// selection.
void Documents::keepSelected(bool changed) {
    if (!fresh_) return;
    Player* kept = fresh_;
    fresh_ = nullptr;
    if (!changed) {
        for (auto it = players_.begin(); it != players_.end(); ++it)
            if (&it->second == kept) return forget(it);
    }
    // Past the bound, the player unused longest goes, with its timers; the
    // first one stays, and so does the one just made.
    while (players_.size() > rule_.max) {
        // With a maximum of 1, the first player and the new one both stay: neither may be chosen,
        // no `oldest` is found and the loop ends with two.
        auto oldest = players_.end();
        for (auto it = players_.begin(); it != players_.end(); ++it)
            if (it->first != rule_.first && &it->second != kept &&
                (oldest == players_.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest == players_.end()) return;
        forget(oldest);
    }
}

// Unlike `select`, it makes no player and does not count as a use. Without keys the name given is
// ignored.
bool Documents::selectExisting(const std::string& name) {
    auto it = players_.find(rule_.keys.empty() ? std::string() : name);
    current_ = it != players_.end() ? &it->second : nullptr;
    return current_ != nullptr;
}

bool Documents::flag(const std::string& name) const {
    if (rule_.sharedFlags.count(name)) return sharedFlags_.count(name) > 0;
    return current_ && current_->flags.count(name) > 0;
}

// A shared flag needs no player; any other is dropped when none is selected.
void Documents::setFlag(const std::string& name, bool raised) {
    auto* flags = rule_.sharedFlags.count(name) ? &sharedFlags_ : current_ ? &current_->flags : nullptr;
    if (!flags) return;
    if (raised)
        flags->insert(name);
    else
        flags->erase(name);
}

// ---- applying changes ----

Json* Documents::document(std::string_view name, Player* owner, bool write) {
    // Shared documents are looked up first, so their names hide the same names in a player.
    DocMap* docs = &shared_;
    auto it = shared_.find(name);
    if (it == shared_.end()) {
        if (!owner) return nullptr;
        docs = &owner->docs;
        it = docs->find(name);
        if (it == docs->end()) return nullptr;
    }
    // A document that another player or the starting ones still hold is
    // copied before its first change; the journal of an answer keeps the
    // values it replaced, not the documents.
    if (write && it->second.use_count() > 1) it->second = std::make_shared<Json>(*it->second);
    return it->second.get();
}

const Json* Documents::document(std::string_view name, const Player* owner) const {
    if (auto it = shared_.find(name); it != shared_.end()) return it->second.get();
    if (!owner) return nullptr;
    auto it = owner->docs.find(name);
    return it == owner->docs.end() ? nullptr : it->second.get();
}

// For writing: it may copy the document on the way, even when a later step turns out to be
// missing. The const form below suits plain reads and can look at any player's documents.
Json* Documents::locate(const Path& resolved) {
    if (resolved.empty() || resolved.front().pick || resolved.front().last) return nullptr;
    Json* at = document(resolved.front().text, current_, true);
    for (size_t i = 1; at && i < resolved.size(); ++i) at = child(*at, resolved[i]);
    return at;
}

const Json* Documents::locate(const Path& resolved, const Player* owner) const {
    if (resolved.empty() || resolved.front().pick || resolved.front().last) return nullptr;
    // Read only: `child` takes no copy and changes nothing.
    Json* at = const_cast<Json*>(document(resolved.front().text, owner));
    for (size_t i = 1; at && i < resolved.size(); ++i) at = child(*at, resolved[i]);
    return at;
}

const Json* Documents::find(const std::string& path) const {
    return locate(splitPath(path), current_);
}

// Replaces picks and "[last]" by indices: "queue/[id=7]/left" becomes "queue/1/left" when that row
// is the second. Timers and undo entries need this, because a pick may match another row, or none,
// once the contents have changed.
std::optional<Path> Documents::canonical(const Path& resolved) const {
    if (resolved.empty() || resolved.front().pick || resolved.front().last) return std::nullopt;
    Json* at = const_cast<Json*>(document(resolved.front().text, current_));
    if (!at) return std::nullopt;
    Path out{resolved.front()};
    for (size_t i = 1; i < resolved.size(); ++i) {
        Json* next = child(*at, resolved[i]);
        if (!next) return std::nullopt;
        // These two forms succeed on lists alone, so `next` lies among the elements and the
        // pointer difference is its index.
        if (resolved[i].pick || resolved[i].last)
            out.push_back({std::to_string(next - at->elements().data()), "", false, false});
        else
            out.push_back(resolved[i]);
        at = next;
    }
    return out;
}

// Tells whether `node` is the place itself or something above it. Nodes are compared by address,
// so `node` must come from the document as it stands now, after any copy. Two players' separate
// copies do not match, while in a shared document the timers of all players do.
bool Documents::reaches(const Path& place, const Player* owner, const Json* node) const {
    if (place.empty() || place.front().pick || place.front().last) return false;
    Json* at = const_cast<Json*>(document(place.front().text, owner));
    for (size_t i = 1; at; ++i) {
        if (at == node) return true;
        if (i >= place.size()) return false;
        at = child(*at, place[i]);
    }
    return false;
}

// Ends the countdowns shown at `node` or beneath it: replacing "queue/1" stops the one at
// "queue/1/left" and leaves "queue/0/left" running. An "after" has no place and is not touched.
void Documents::stopUnder(const Json* node) {
    std::erase_if(timers_, [&](const Timer& t) { return !t.place.empty() && reaches(t.place, t.owner, node); });
}

// Outside `apply` there is no journal, and the old value is simply replaced. The owner is recorded
// because a countdown that settles within a change may belong to another player.
void Documents::write(const Path& place, Json& target, Json value) {
    if (journal_) journal_->push_back({Undo::Kind::Put, place, std::move(target), 0, current_});
    target = std::move(value);
}

// Relies on being run from the latest entry to the earliest: each index is then valid for the list
// as it stood at that moment. It leaves `current_` on the entry's owner, and `apply` restores the
// selection afterwards.
void Documents::undo(Undo& u) {
    current_ = u.owner;
    Json* at = locate(u.place);
    if (!at) return;
    switch (u.kind) {
        case Undo::Kind::Put:
            *at = std::move(u.value);
            break;
        case Undo::Kind::Pop:
            if (at->isArray() && !at->elements().empty()) at->elements().pop_back();
            break;
        case Undo::Kind::Insert:
            // An index equal to the size is valid: the removed row was the last.
            if (at->isArray() && u.index <= at->elements().size())
                at->elements().insert(at->elements().begin() + static_cast<std::ptrdiff_t>(u.index),
                                      std::move(u.value));
            break;
    }
}

// Countdowns in the row stop first, while it can still be found. Those in later rows are then
// renumbered: when row 0 goes, "queue/2/left" becomes "queue/1/left". Both steps walk the list as
// it was, so the row is erased at the end.
void Documents::dropRow(Json& list, const Path& listPlace, size_t index) {
    stopUnder(&list.elements()[index]);
    for (Timer& t : timers_) {
        if (t.place.empty()) continue;
        Json* at = const_cast<Json*>(document(t.place.front().text, t.owner));
        for (size_t i = 1; at && i < t.place.size(); ++i) {
            long long k = 0;
            // Address equality shows that this step is an index into the shortened list; a path
            // passes through that list once, so the walk stops here.
            if (at == &list && !t.place[i].pick && wholeNumber(t.place[i].text, k)) {
                if (k > static_cast<long long>(index)) t.place[i].text = std::to_string(k - 1);
                break;
            }
            at = child(*at, t.place[i]);
        }
    }
    // The row is moved into the journal, leaving an emptied element for `eraseAt` to take out.
    if (journal_)
        journal_->push_back({Undo::Kind::Insert, listPlace, std::move(list.elements()[index]), index, current_});
    list.eraseAt(index);
}

std::optional<long long> Documents::amountOf(const Json& amount, const Values& values) const {
    // A literal is returned as written, negative or not; the rules below apply to values read
    // through a marker. A missing document or key renders as null, which is no number, so the
    // amount fails instead of counting as 0.
    if (amount.isNumber()) return amount.asInteger();
    // A price or a count read from the documents or the request is never
    // below 0: "-500" would turn a payment into a gift. A field left empty
    // counts nothing.
    const Json v = render(amount, values);
    if (v.isString() && v.text().empty()) return 0;
    const auto n = readsWhole(v);
    if (!n || *n < 0) return std::nullopt;
    return n;
}

// All conditions must hold, and an empty list holds.
bool Documents::holds(const std::vector<Condition>& conditions, const Values& values) const {
    for (const Condition& c : conditions) {
        if (!c.asked.empty()) {
            // A count the request asks for: an empty or missing one is none.
            const auto* v = valueOf(values, c.asked);
            long long have = 0;
            const auto want = amountOf(c.value, values);
            // A count that is absent, empty or not whole fails the condition, even when the
            // threshold is 0.
            if (!v || !*v || !wholeNumber(**v, have) || !want || have < *want) return false;
            continue;
        }
        const auto place = resolve(c.path, values);
        const Json* found = place ? locate(*place, current_) : nullptr;
        if (c.atLeast) {
            const auto have = found ? readsWhole(*found) : std::nullopt;
            const auto want = amountOf(c.value, values);
            if (!have || !want || *have < *want) return false;
        } else {
            // A missing or null member never equals anything, not even an expected null.
            if (!found || found->isNull() || found->dump() != render(c.value, values).dump()) return false;
        }
    }
    return true;
}

// Makes one change for the selected player, or returns false. A false result may come after part
// of the work, so `apply` is what restores the earlier state.
bool Documents::applyOne(const Change& c, const Values& values, Clock::time_point now) {
    if (c.kind == Change::Kind::After) return startTimer({}, now + std::chrono::seconds(c.seconds), c, values);
    const auto place = resolve(c.path, values);
    if (!place) return false;
    if (c.kind == Change::Kind::Remove) {
        // A row that is not there has nothing to remove: an instant end
        // removes the running row when there is one. The list must be there.
        const auto listPath = canonical(Path(place->begin(), place->end() - 1));
        Json* list = listPath ? locate(*listPath) : nullptr;
        if (!list || !list->isArray()) return false;
        const Json* row = child(*list, place->back());
        if (!row) return true;
        dropRow(*list, *listPath, static_cast<size_t>(row - list->elements().data()));
        return true;
    }
    // Its place as names and indices, which an undo finds again.
    const auto at = canonical(*place);
    // From here the document is the player's own copy, so addresses compared by `stopUnder` agree
    // with those that `reaches` finds.
    Json* target = at ? locate(*at) : nullptr;
    if (!target) return false;
    switch (c.kind) {
        case Change::Kind::Set: {
            Json value = render(c.value, values);
            // `render` may have read the documents; the place is found again.
            if (!(target = locate(*at))) return false;
            // A countdown left running here would overwrite the new value at the next `settle`.
            stopUnder(target);
            write(*at, *target, std::move(value));
            return true;
        }
        case Change::Kind::Add: {
            auto by = amountOf(c.amount, values);
            // The lowest `long long` has no positive counterpart, so it cannot be negated for a
            // subtraction.
            if (!by || (c.subtract && *by == LLONG_MIN)) return false;
            if (!(target = locate(*at))) return false;
            const auto n = readsWhole(*target);
            long long sum = 0;
            if (!n || __builtin_add_overflow(*n, c.subtract ? -*by : *by, &sum)) return false;
            stopUnder(target);
            // The member keeps its form: "12" plus 3 becomes "15", and 12 becomes 15. Text that
            // holds no whole number was refused above.
            const bool text = target->isString();
            write(*at, *target, text ? Json::string(std::to_string(sum)) : Json::number(sum));
            return true;
        }
        // With a maximum of 3 and three rows, the fourth is pushed and row 0 dropped. An undo
        // first puts row 0 back, then pops the last row, which restores the original three.
        case Change::Kind::Append: {
            if (!target->isArray()) return false;
            Json row = render(c.value, values);
            if (!(target = locate(*at))) return false;
            target->push(std::move(row));
            if (journal_) journal_->push_back({Undo::Kind::Pop, *at, {}, 0, current_});
            while (target->elements().size() > static_cast<size_t>(c.max)) dropRow(*target, *at, 0);
            return true;
        }
        case Change::Kind::Countdown: {
            if (c.removeRow) {
                // The same length test as at parsing, now with a check that the place two steps up
                // really is a list whose row can be dropped.
                const Json* list = at->size() < 3 ? nullptr : locate(Path(at->begin(), at->end() - 2), current_);
                if (!list || !list->isArray()) return false;
            }
            // A member has at most one countdown: a new one replaces the old.
            stopUnder(target);
            if (!startTimer(*at, now + std::chrono::seconds(c.seconds), c, values)) return false;
            // The starting value is written at once, so a reply rendered straight after this
            // change shows the full duration.
            if ((target = locate(*at)))
                write(*at, *target, c.clock ? Json::string(clockText(c.seconds)) : Json::number(c.seconds));
            // One that lasts nothing ends here, as at a later request.
            if (c.seconds == 0) settle(now);
            return true;
        }
        // Both were handled before the switch.
        case Change::Kind::After:
        case Change::Kind::Remove:
            break;
    }
    return false;
}

// Makes all the changes or none. Besides the journal it saves the timers, `now_` and the
// selection, because a countdown of 0 seconds runs `settle` in the middle of a change and can
// alter all three.
bool Documents::apply(const std::vector<Change>& changes, const Values& values, Clock::time_point now) {
    if (changes.empty()) return true;
    // Each write keeps what it replaced, so that a change that cannot be
    // made undoes those before it, the latest first; the timers come back
    // as a whole.
    std::vector<Undo> journal;
    // The journal is installed through a member so that `write` and `dropRow` record into it,
    // however deep the call.
    std::vector<Undo>* const outer = std::exchange(journal_, &journal);
    const std::vector<Timer> timers = timers_;
    const Clock::time_point before = now_;
    Player* const selected = current_;
    bool made = true;
    for (const Change& c : changes) {
        if (!applyOne(c, values, now)) {
            made = false;
            break;
        }
    }
    journal_ = outer;
    if (made) return true;
    for (auto it = journal.rbegin(); it != journal.rend(); ++it) undo(*it);
    timers_ = timers;
    now_ = before;
    // After the undo loop, which moves the selection from owner to owner.
    current_ = selected;
    return false;
}

// Results are ignored on purpose: a follow-up that cannot be made does not hold back the next one.
void Documents::applyEach(const std::vector<Change>& changes, const Values& values, Clock::time_point now) {
    for (const Change& c : changes) applyOne(c, values, now);
}

// ---- timers ----

bool Documents::startTimer(Path place, Clock::time_point end, const Change& change,
                           const Values& values) {
    // A timer outlives its request, so it takes copies of the values its follow-ups read and of no
    // others. A key sent without a value is kept as such; an absent one is left out.
    auto kept = std::make_shared<Values>();
    size_t bytes = 0;
    for (const std::string& key : change.keys) {
        if (const auto* v = valueOf(values, key)) {
            bytes += key.size() + (*v ? (*v)->size() : 0);
            kept->emplace_back(key, *v);
        }
    }
    // Bounds the bytes kept by one timer and the timers of all players together; the test below
    // bounds those of one owner.
    if (bytes > kMaxKeptBytes || timers_.size() >= kMaxTimersInAll) return false;
    const Player* owner = current_;
    if (static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(),
                                          [&](const Timer& t) { return t.owner == owner; })) >= kMaxTimers)
        return false;
    // `then` is stored as a pointer, not a copy: the parsed changes must stay at the same address
    // for as long as the timer may run.
    timers_.push_back({std::move(place), end, &change.then, std::move(kept), current_, change.clock,
                       change.removeRow});
    return true;
}

void Documents::settle(Clock::time_point now) {
    // A countdown of 0 seconds started by a follow-up settles again, as of
    // the moment that follow-up ran: the clock never goes back.
    now_ = std::max(now_, now);
    Player* const selected = current_;
    // The earliest first, so that a follow-up that starts a new countdown
    // counts from the moment the first one ended.
    for (;;) {
        // If a countdown of 5 seconds starts one of 3 when it ends, and 10 have passed, the second
        // ends at 8 and is handled in this same loop. Of two that end together, the one earlier in
        // `timers_` goes first.
        auto due = std::min_element(timers_.begin(), timers_.end(),
                                    [](const Timer& a, const Timer& b) { return a.end < b.end; });
        if (due == timers_.end() || due->end > now) break;
        // Taken out before its follow-ups run, since these may add or erase timers and invalidate
        // `due`. It also keeps `dropRow` from dealing with a countdown that has already ended.
        Timer done = std::move(*due);
        timers_.erase(due);
        current_ = done.owner;
        if (!done.place.empty()) {
            if (Json* target = locate(done.place))
                write(done.place, *target, done.clock ? Json::string(clockText(0)) : Json::number(0));
            if (done.removeRow) {
                // "queue/2/left" gives the list "queue" and row 2. The index is current because
                // `dropRow` renumbers the places of running timers. The row is gone by the time
                // the follow-ups run.
                const Path listPlace(done.place.begin(), done.place.end() - 2);
                Json* list = locate(listPlace);
                long long row = -1;
                if (list && list->isArray() && wholeNumber(done.place[done.place.size() - 2].text, row) &&
                    row >= 0 && static_cast<size_t>(row) < list->elements().size())
                    dropRow(*list, listPlace, static_cast<size_t>(row));
            }
        }
        // What time brings about is not refused: each follow-up that can be
        // made is.
        applyEach(*done.then, *done.values, done.end);
    }
    // Refreshes the time shown by those still running. Timers are the source of truth and the
    // members just display them, so these writes bypass the journal.
    for (const Timer& t : timers_) {
        if (t.place.empty()) continue;
        current_ = t.owner;
        // Rounded up: 0.2 seconds left shows as 1, so a running countdown never reads 0.
        const auto left = std::chrono::ceil<std::chrono::seconds>(t.end - now).count();
        const Json* shown = locate(t.place, t.owner);
        const Json value = t.clock ? Json::string(clockText(left)) : Json::number(static_cast<long long>(left));
        // A member that already reads its time left is not copied again.
        if (shown && shown->dump() != value.dump())
            if (Json* target = locate(t.place)) *target = value;
    }
    current_ = selected;
}

// Builds the reply from its template without changing any document, reading as the selected
// player. Plain lists and objects are rebuilt member by member, so markers work at any depth.
Json Documents::render(const Json& reply, const Values& values) const {
    switch (markerOf(reply)) {
        case Marker::Request: {
            // A request value comes out as text even when it looks like a number; a missing one
            // gives null.
            const auto* v = valueOf(values, markerValue(reply).text());
            return v && *v ? Json::string(**v) : Json::null();
        }
        case Marker::Document: {
            const auto place = resolve(splitPath(markerValue(reply).text()), values);
            const Json* found = place ? locate(*place, current_) : nullptr;
            // `else` stands in for a missing member, a null, or an empty list or object. An empty
            // text or a 0 is a value and is returned as it is. Without `else`, an empty list stays
            // a list and a missing member becomes null.
            const bool empty = !found || found->isNull() || (found->isArray() && found->elements().empty()) ||
                               (found->isObject() && found->members().empty());
            if (const Json* e = elseOf(reply); e && empty) return render(*e, values);
            return found ? *found : Json::null();
        }
        case Marker::Count: {
            const auto place = resolve(splitPath(markerValue(reply).text()), values);
            const Json* found = place ? locate(*place, current_) : nullptr;
            // A place that does not exist counts 0, so a list not yet created needs no special
            // case.
            const size_t n = !found ? 0 : found->isArray() ? found->elements().size() : found->members().size();
            return Json::number(static_cast<long long>(n));
        }
        case Marker::Clock: {
            // The stand-in's own clock, moved on like its countdowns, as the
            // server's local time of day.
            const auto wall = std::chrono::system_clock::now() +
                              std::chrono::duration_cast<std::chrono::system_clock::duration>(now_ - Clock::now()) +
                              std::chrono::seconds(*markerValue(reply).asInteger());
            // {"$clock": 3600} shows the time one hour ahead and a negative offset a time in the
            // past, as day/month and hours:minutes.
            const std::time_t t = std::chrono::system_clock::to_time_t(wall);
            std::tm local{};
            localtime_r(&t, &local);
            char text[32];
            std::strftime(text, sizeof text, "%d/%m %H:%M", &local);
            return Json::string(text);
        }
        case Marker::Join: {
            std::string text;
            // ["Level ", {"$request": "n"}] with n = 3 gives "Level 3". A null part adds nothing,
            // and a list or an object is added as its JSON text.
            for (const Json& part : markerValue(reply).elements()) {
                const Json v = render(part, values);
                if (v.isString() || v.isNumber())
                    text += v.text();
                else if (!v.isNull())
                    text += v.dump();
            }
            return Json::string(std::move(text));
        }
        case Marker::Sum: {
            // Whole numbers, or texts holding one (an empty one counts 0);
            // anything else makes no sum.
            long long sum = 0;
            // ["2", 3, ""] gives 5. One part that is missing or not whole, or an overflow, turns
            // the entire sum into null, which `amountOf` then refuses.
            for (const Json& part : markerValue(reply).elements()) {
                const Json v = render(part, values);
                const auto n = v.isString() && v.text().empty() ? std::optional<long long>(0) : readsWhole(v);
                if (!n || __builtin_add_overflow(sum, *n, &sum)) return Json::null();
            }
            return Json::number(sum);
        }
        case Marker::None:
            break;
    }
    if (reply.isArray()) {
        Json out = Json::array();
        for (const auto& e : reply.elements()) out.push(render(e, values));
        return out;
    }
    if (reply.isObject()) {
        Json out = Json::object();
        for (const auto& [k, v] : reply.members()) out.add(k, render(v, values));
        return out;
    }
    // A plain value with nothing to fill in is copied unchanged.
    return reply;
}

}  // namespace standin
