#include "standin/documents.hpp"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <system_error>

namespace standin {

namespace {

// Ten years: a countdown longer than that is a typing mistake.
constexpr long long kMaxSeconds = 10LL * 365 * 24 * 3600;

Path splitPath(const std::string& text) {
    Path out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

const std::optional<std::string>* valueOf(const Values& values, std::string_view key) {
    // The first occurrence of a key counts, as in the cases' "when".
    for (const auto& [k, v] : values)
        if (k == key) return &v;
    return nullptr;
}

// The segments with every "{key}" replaced by the request's value; nullopt
// when a key is absent or has no value. A value is one segment whatever it
// holds: "1/2" does not reach another member.
std::optional<Path> resolve(const Path& path, const Values& values) {
    Path out;
    out.reserve(path.size());
    for (const std::string& segment : path) {
        std::string filled;
        size_t pos = 0;
        while (pos < segment.size()) {
            const size_t open = segment.find('{', pos);
            const size_t close =
                open == std::string::npos ? std::string::npos : segment.find('}', open);
            if (close == std::string::npos) {
                filled.append(segment, pos, std::string::npos);
                break;
            }
            filled.append(segment, pos, open - pos);
            const auto* v = valueOf(values, std::string_view(segment).substr(open + 1, close - open - 1));
            if (!v || !*v) return std::nullopt;
            filled += **v;
            pos = close + 1;
        }
        out.push_back(std::move(filled));
    }
    return out;
}

bool wholeNumber(std::string_view text, long long& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The marker an object stands for, if it is one: {"$document": "..."} or
// {"$request": "..."} and nothing else.
const std::pair<std::string, Json>* marker(const Json& j) {
    if (!j.isObject() || j.members().size() != 1) return nullptr;
    const auto& m = j.members().front();
    if ((m.first == "$document" || m.first == "$request") && m.second.isString()) return &m;
    return nullptr;
}

bool fail(std::string& error, const std::string& where, const std::string& what) {
    error = where + ": " + what;
    return false;
}

bool known(const Json& j, std::initializer_list<std::string_view> allowed, const std::string& where,
           std::string& error) {
    for (const auto& [key, value] : j.members())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            return fail(error, where, "unknown member \"" + key + "\"");
    return true;
}

bool readPath(const Json* text, const std::string& where, Path& out, std::string& error) {
    if (!text || !text->isString() || text->text().empty())
        return fail(error, where, "needs a path such as \"document/member\"");
    out = splitPath(text->text());
    for (const auto& segment : out)
        if (segment.empty()) return fail(error, where, "empty step in \"" + text->text() + "\"");
    return true;
}

bool readSeconds(const Json* value, const std::string& where, long long& out, std::string& error) {
    const auto n = value ? value->asInteger() : std::nullopt;
    if (!n || *n < 0 || *n > kMaxSeconds)
        return fail(error, where, "\"seconds\" must be a whole number from 0 to " +
                                      std::to_string(kMaxSeconds));
    out = *n;
    return true;
}

}  // namespace

bool parseChanges(const Json& list, const std::string& where, std::vector<Change>& out,
                  std::string& error) {
    if (!list.isArray()) return fail(error, where, "must be an array of changes");
    for (size_t i = 0; i < list.elements().size(); ++i) {
        const Json& j = list.elements()[i];
        const std::string here = where + "[" + std::to_string(i) + "]";
        if (!j.isObject()) return fail(error, here, "must be an object");
        Change c;
        if (j.find("set")) {
            c.kind = Change::Kind::Set;
            if (!known(j, {"set", "to", "comment"}, here, error)) return false;
            if (!readPath(j.find("set"), here, c.path, error)) return false;
            const Json* to = j.find("to");
            if (!to) return fail(error, here, "\"set\" needs \"to\"");
            c.value = *to;
        } else if (j.find("add")) {
            c.kind = Change::Kind::Add;
            if (!known(j, {"add", "by", "comment"}, here, error)) return false;
            if (!readPath(j.find("add"), here, c.path, error)) return false;
            const Json* by = j.find("by");
            const auto n = by ? by->asInteger() : std::nullopt;
            if (!n) return fail(error, here, "\"add\" needs \"by\", a whole number");
            c.amount = *n;
        } else if (j.find("countdown") || j.find("after")) {
            const bool countdown = j.find("countdown") != nullptr;
            c.kind = countdown ? Change::Kind::Countdown : Change::Kind::After;
            if (countdown) {
                if (!known(j, {"countdown", "seconds", "then", "comment"}, here, error))
                    return false;
                if (!readPath(j.find("countdown"), here, c.path, error)) return false;
                if (!readSeconds(j.find("seconds"), here, c.seconds, error)) return false;
            } else {
                if (!known(j, {"after", "then", "comment"}, here, error)) return false;
                if (!readSeconds(j.find("after"), here, c.seconds, error)) return false;
            }
            if (const Json* then = j.find("then")) {
                if (!parseChanges(*then, here + ".then", c.then, error)) return false;
            } else if (!countdown) {
                return fail(error, here, "\"after\" needs \"then\"");
            }
        } else {
            return fail(error, here, "needs one of \"set\", \"add\", \"countdown\" or \"after\"");
        }
        out.push_back(std::move(c));
    }
    return true;
}

bool isTemplate(const Json& reply) {
    if (marker(reply)) return true;
    for (const auto& e : reply.elements())
        if (isTemplate(e)) return true;
    for (const auto& [k, v] : reply.members())
        if (isTemplate(v)) return true;
    return false;
}

void documentNames(const Json& reply, std::vector<std::string>& out) {
    if (const auto* m = marker(reply)) {
        if (m->first == "$document") out.push_back(splitPath(m->second.text()).front());
        return;
    }
    for (const auto& e : reply.elements()) documentNames(e, out);
    for (const auto& [k, v] : reply.members()) documentNames(v, out);
}

void documentNames(const std::vector<Change>& changes, std::vector<std::string>& out) {
    for (const Change& c : changes) {
        if (!c.path.empty()) out.push_back(c.path.front());
        documentNames(c.value, out);
        documentNames(c.then, out);
    }
}

Json* Documents::locate(const Path& resolved) {
    if (resolved.empty()) return nullptr;
    auto doc = docs_.find(resolved.front());
    if (doc == docs_.end()) return nullptr;
    Json* at = &doc->second;
    for (size_t i = 1; at && i < resolved.size(); ++i) {
        if (at->isArray()) {
            long long index = -1;
            at = wholeNumber(resolved[i], index) && index >= 0 ? at->at(static_cast<size_t>(index))
                                                                 : nullptr;
        } else {
            at = at->find(resolved[i]);
        }
    }
    return at;
}

const Json* Documents::find(const std::string& path) const {
    return const_cast<Documents*>(this)->locate(splitPath(path));
}

void Documents::stopUnder(const Path& resolved) {
    std::erase_if(timers_, [&](const Timer& t) {
        return !t.place.empty() && t.place.size() >= resolved.size() &&
               std::equal(resolved.begin(), resolved.end(), t.place.begin());
    });
}

void Documents::applyOne(const Change& c, const Values& values, Clock::time_point now) {
    if (c.kind == Change::Kind::After) {
        timers_.push_back({{}, now + std::chrono::seconds(c.seconds), c.then, values});
        return;
    }
    const auto place = resolve(c.path, values);
    if (!place) return;
    Json* target = locate(*place);
    if (!target) return;
    switch (c.kind) {
        case Change::Kind::Set: {
            Json value = render(c.value, values);
            stopUnder(*place);
            // `render` may have read the documents; the place is found again.
            if ((target = locate(*place))) *target = std::move(value);
            break;
        }
        case Change::Kind::Add: {
            long long n = 0;
            if (target->isNumber()) {
                if (auto i = target->asInteger()) n = *i; else return;
            } else if (!target->isString() || !wholeNumber(target->text(), n)) {
                return;
            }
            long long sum = 0;
            if (__builtin_add_overflow(n, c.amount, &sum)) return;
            stopUnder(*place);
            *target = target->isString() ? Json::string(std::to_string(sum)) : Json::number(sum);
            break;
        }
        case Change::Kind::Countdown:
            stopUnder(*place);
            *target = Json::number(c.seconds);
            if (c.seconds == 0)
                apply(c.then, values, now);
            else
                timers_.push_back({*place, now + std::chrono::seconds(c.seconds), c.then, values});
            break;
        case Change::Kind::After:
            break;
    }
}

void Documents::apply(const std::vector<Change>& changes, const Values& values,
                      Clock::time_point now) {
    for (const Change& c : changes) applyOne(c, values, now);
}

void Documents::settle(Clock::time_point now) {
    // The earliest first, so that a follow-up that starts a new countdown
    // counts from the moment the first one ended.
    for (;;) {
        auto due = std::min_element(timers_.begin(), timers_.end(),
                                    [](const Timer& a, const Timer& b) { return a.end < b.end; });
        if (due == timers_.end() || due->end > now) break;
        Timer done = std::move(*due);
        timers_.erase(due);
        if (!done.place.empty())
            if (Json* target = locate(done.place)) *target = Json::number(0);
        apply(done.then, done.values, done.end);
    }
    for (const Timer& t : timers_) {
        if (t.place.empty()) continue;
        const auto left = std::chrono::ceil<std::chrono::seconds>(t.end - now).count();
        if (Json* target = locate(t.place)) *target = Json::number(static_cast<long long>(left));
    }
}

Json Documents::render(const Json& reply, const Values& values) const {
    if (const auto* m = marker(reply)) {
        if (m->first == "$request") {
            const auto* v = valueOf(values, m->second.text());
            return v && *v ? Json::string(**v) : Json::null();
        }
        const auto place = resolve(splitPath(m->second.text()), values);
        const Json* found = place ? const_cast<Documents*>(this)->locate(*place) : nullptr;
        return found ? *found : Json::null();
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
    return reply;
}

}  // namespace standin
