// Sections: the value scan and the pieces the mutations are made of (values
// of a kind, replacements, odd bytes, names, whole-reply stand-ins); the
// mutator: mutate, remember, apply.
#include "fuzz/mutator.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace fuzz {

namespace {

bool isNumberChar(char c) {
    return std::strchr("+-.eE0123456789", c) != nullptr && c != '\0';
}

// Every value but the keys, or only those of one kind.
std::vector<const Span*> values(const std::vector<Span>& spans) {
    std::vector<const Span*> out;
    for (const Span& s : spans)
        if (s.kind != Span::Kind::Key) out.push_back(&s);
    return out;
}
std::vector<const Span*> ofKind(const std::vector<Span>& spans, Span::Kind kind) {
    std::vector<const Span*> out;
    for (const Span& s : spans)
        if (s.kind == kind) out.push_back(&s);
    return out;
}

std::string replaced(std::string_view text, const Span& s, std::string_view by) {
    std::string out;
    out.reserve(text.size() - (s.end - s.begin) + by.size());
    out.append(text.substr(0, s.begin));
    out.append(by);
    out.append(text.substr(s.end));
    return out;
}

constexpr std::array<const char*, 12> kOtherTypes = {
    "\"texte\"", "\"\"", "0",  "12", "-3.5",       "true",
    "false",     "null", "{}", "[]", "{\"1\":{}}", "[0,\"1\",null]"};

constexpr std::array<const char*, 26> kOddNumbers = {"1e308",
                                                     "-1e308",
                                                     "1.8e308",
                                                     "1e400",
                                                     "-1e400",
                                                     "1e-320",
                                                     "4.9e-324",
                                                     "-0",
                                                     "-0.0",
                                                     "0e38",
                                                     "9223372036854775807",
                                                     "9223372036854775808",
                                                     "-9223372036854775809",
                                                     "18446744073709551616",
                                                     "2147483648",
                                                     "-2147483649",
                                                     "4294967296",
                                                     "3.4028236e38",
                                                     "1e19",
                                                     "-1",
                                                     "0.5",
                                                     "123456789012345678901234567890",
                                                     "\"NaN\"",
                                                     "\"Infinity\"",
                                                     "\"-inf\"",
                                                     "\"1e999\""};

// Bytes that are no valid UTF-8 (a lone continuation byte, overlong forms, an
// encoded surrogate, a code point past U+10FFFF, a sequence cut short), and
// escapes that decode to a lone surrogate or a NUL.
constexpr std::array<const char*, 11> kBadUtf8 = {
    "\xff",     "\xfe", "\x80",    "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
    "\xe2\x82", "\xc3", "\\ud800", "\\u0000"};

// A long value reduced to its first member (an object), its first element
// (an array), or 0.
std::string shortRow(std::string_view text, const std::vector<Span>& spans, const Span& row) {
    const char open = text[row.begin];
    const Span* key = nullptr;
    for (const Span& e : spans) {
        if (e.begin <= row.begin || e.end >= row.end) continue;
        if (open == '{' && !key && e.kind == Span::Kind::Key) {
            key = &e;
        } else if (e.kind != Span::Kind::Key && e.end - e.begin <= 60) {
            std::string value(text.substr(e.begin, e.end - e.begin));
            if (open == '{' && key)
                return "{" + std::string(text.substr(key->begin, key->end - key->begin)) + ":" +
                       value + "}";
            if (open == '[') return "[" + value + "]";
            break;
        } else {
            break;
        }
    }
    return "0";
}

// The members of a text: each key with the value after it.
struct Member {
    const Span* key;
    const Span* value;
};
std::vector<Member> members(const std::vector<Span>& spans) {
    std::vector<Member> out;
    for (size_t i = 0; i + 1 < spans.size(); ++i)
        if (spans[i].kind == Span::Kind::Key && spans[i + 1].kind != Span::Kind::Key &&
            spans[i + 1].begin >= spans[i].end)
            out.push_back({&spans[i], &spans[i + 1]});
    return out;
}

std::string_view textOf(std::string_view text, const Span& s) {
    return text.substr(s.begin, s.end - s.begin);
}

// Names no demo reply uses, or ones that read oddly: the empty name, a
// number, a name of the language runtimes' objects.
constexpr std::array<const char*, 5> kOtherNames = {"\"inconnu\"", "\"\"", "\"0\"",
                                                    "\"__proto__\"", "\"constructor\""};

// What a broken server or a proxy on the way sends in place of the reply.
constexpr const char* kHtmlPage =
    "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>\n<body><h1>Bad "
    "Gateway</h1><p>The proxy server received an invalid response from an upstream "
    "server.</p></body></html>\n";
constexpr const char* kByteOrderMark = "\xef\xbb\xbf";

// The patterns of a long string: plain letters, two-byte letters, digits
// (a number written as text), and words that wrap.
constexpr std::array<const char*, 4> kLongPatterns = {"a", "\xc3\xa9", "9", "mot "};

}  // namespace

std::vector<Span> valueSpans(std::string_view t) {
    constexpr size_t kOpen = static_cast<size_t>(-1);
    std::vector<Span> out;
    std::vector<size_t> open;
    const size_t n = t.size();
    size_t i = 0;
    while (i < n) {
        const char c = t[i];
        if (c == '"') {
            size_t j = i + 1;
            while (j < n && t[j] != '"') j += t[j] == '\\' ? 2 : 1;
            if (j >= n) break;
            size_t k = j + 1;
            while (k < n && std::isspace(static_cast<unsigned char>(t[k]))) ++k;
            out.push_back({i, j + 1, k < n && t[k] == ':' ? Span::Kind::Key : Span::Kind::String});
            i = j + 1;
        } else if (c == '{' || c == '[') {
            out.push_back({i, kOpen, c == '{' ? Span::Kind::Object : Span::Kind::Array});
            open.push_back(out.size() - 1);
            ++i;
        } else if (c == '}' || c == ']') {
            if (!open.empty()) {
                out[open.back()].end = i + 1;
                open.pop_back();
            }
            ++i;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < n && isNumberChar(t[j])) ++j;
            out.push_back({i, j, Span::Kind::Number});
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < n && std::isalpha(static_cast<unsigned char>(t[j]))) ++j;
            out.push_back({i, j, Span::Kind::Literal});
            i = j;
        } else {
            ++i;
        }
    }
    std::erase_if(out, [](const Span& s) { return s.end == kOpen; });
    return out;
}

std::string Mutator::mutate(std::string_view reply) {
    // Weights per mutation: the big ones are rare, since one of them costs
    // as much as hundreds of ordinary replies.
    struct Weighted {
        Kind kind;
        int weight;
    };
    static constexpr std::array<Weighted, 13> kWeights = {{{Kind::TypeSwap, 1200},
                                                           {Kind::OddNumber, 900},
                                                           {Kind::InvalidUtf8, 500},
                                                           {Kind::Cut, 300},
                                                           {Kind::Flip, 600},
                                                           {Kind::DropMember, 800},
                                                           {Kind::ExtraMember, 300},
                                                           {Kind::DuplicateMember, 300},
                                                           {Kind::WholeSwap, 120},
                                                           {Kind::LongString, 12},
                                                           {Kind::MoreRows, 150},
                                                           {Kind::HugeArray, 1},
                                                           {Kind::DeepNesting, 1}}};
    int total = 0;
    for (const auto& w : kWeights) total += w.weight;
    std::string text;
    const size_t count = 1 + below(3);
    for (size_t m = 0; m < count; ++m) {
        int pick = static_cast<int>(below(static_cast<size_t>(total)));
        Kind kind = Kind::Flip;
        for (const auto& w : kWeights) {
            if (pick < w.weight) {
                kind = w.kind;
                break;
            }
            pick -= w.weight;
        }
        // The first mutation reads the reply itself, whose values may be known.
        text = apply(kind, m == 0 ? reply : std::string_view(text));
        // A reply made big is not scanned again: one is enough to cost as
        // much as hundreds of ordinary replies. A reply swapped whole is no
        // longer the reply: what it became is the test.
        if (kind == Kind::HugeArray || kind == Kind::DeepNesting || kind == Kind::LongString ||
            kind == Kind::WholeSwap)
            break;
    }
    return text;
}

void Mutator::remember(std::string_view text) {
    remembered_[Key{text.data(), text.size()}] = valueSpans(text);
}

std::string Mutator::apply(Kind kind, std::string_view text) {
    // A cut and flipped bytes need no values: the scan, most of a
    // mutation's cost on a long reply, is left out for them.
    if (kind == Kind::Cut) return std::string(text.substr(0, below(text.size() + 1)));
    if (kind == Kind::Flip) {
        std::string out(text);
        if (out.empty()) return out;
        const size_t flips = 1 + below(4);
        for (size_t f = 0; f < flips; ++f) {
            const size_t at = below(out.size());
            if (below(2) == 0)
                out[at] = static_cast<char>(out[at] ^ (1 << below(8)));
            else
                out[at] = static_cast<char>(below(256));
        }
        return out;
    }
    if (kind == Kind::WholeSwap) {
        switch (below(4)) {
            case 0:
                return kHtmlPage;
            case 1:
                return "null";
            case 2:
                return kByteOrderMark + std::string(text);
            default:
                return "";
        }
    }
    std::vector<Span> found;
    auto known = remembered_.find(Key{text.data(), text.size()});
    if (known == remembered_.end()) found = valueSpans(text);
    const std::vector<Span>& spans = known == remembered_.end() ? found : known->second;
    const std::vector<const Span*> vals = values(spans);
    switch (kind) {
        case Kind::TypeSwap: {
            if (vals.empty()) break;
            const Span& s = *vals[below(vals.size())];
            std::string_view original = text.substr(s.begin, s.end - s.begin);
            // Numbers that arrive as text and text that arrives as numbers
            // are what a server most often gets wrong, so they come first.
            if (s.kind == Span::Kind::Number && below(2) == 0)
                return replaced(text, s, "\"" + std::string(original) + "\"");
            if (s.kind == Span::Kind::String && original.size() > 2 && below(2) == 0) {
                std::string_view inner = original.substr(1, original.size() - 2);
                bool numeric = std::all_of(inner.begin(), inner.end(), isNumberChar);
                if (numeric) return replaced(text, s, inner);
            }
            // Another value of this reply in its place: a real shape where
            // another was expected.
            if (below(3) == 0) {
                const Span& o = *vals[below(vals.size())];
                std::string_view other = text.substr(o.begin, o.end - o.begin);
                if (other != original) return replaced(text, s, other);
            }
            size_t pick = below(kOtherTypes.size());
            if (original == kOtherTypes[pick]) pick = (pick + 1) % kOtherTypes.size();
            return replaced(text, s, kOtherTypes[pick]);
        }
        case Kind::OddNumber: {
            std::vector<const Span*> numbers = ofKind(spans, Span::Kind::Number);
            const std::vector<const Span*>& pool =
                numbers.empty() || below(4) == 0 ? vals : numbers;
            if (pool.empty()) break;
            return replaced(text, *pool[below(pool.size())],
                            kOddNumbers[below(kOddNumbers.size())]);
        }
        case Kind::HugeArray: {
            std::vector<const Span*> arrays = ofKind(spans, Span::Kind::Array);
            const std::vector<const Span*>& pool = arrays.empty() ? vals : arrays;
            if (pool.empty()) break;
            const Span& s = *pool[below(pool.size())];
            // The rows repeat the array's first element (the value itself
            // when it is no array, or an empty object for an empty array).
            // A long row is cut to its first member, so that the reply stays
            // a few megabytes: the rows, not the bytes, are what is tried.
            const Span* first = s.kind == Span::Kind::Array ? nullptr : &s;
            for (const Span& e : spans)
                if (!first && e.begin > s.begin && e.end < s.end) first = &e;
            std::string row =
                first ? std::string(text.substr(first->begin, first->end - first->begin)) : "{}";
            if (row.size() > kLongRow) row = shortRow(text, spans, *first);
            std::string rows;
            rows.reserve((row.size() + 1) * kHugeRows + 2);
            rows += '[';
            for (size_t r = 0; r < kHugeRows; ++r) {
                if (r) rows += ',';
                rows += row;
            }
            rows += ']';
            return replaced(text, s, rows);
        }
        case Kind::DeepNesting: {
            if (vals.empty()) break;
            const bool objects = below(2) == 0;
            std::string deep;
            deep.reserve(kDeepLevels * (objects ? 6 : 2) + 1);
            for (size_t d = 0; d < kDeepLevels; ++d) deep += objects ? "{\"1\":" : "[";
            deep += '1';
            deep.append(kDeepLevels, objects ? '}' : ']');
            return replaced(text, *vals[below(vals.size())], deep);
        }
        case Kind::InvalidUtf8: {
            std::vector<const Span*> strings = ofKind(spans, Span::Kind::String);
            for (const Span* k : ofKind(spans, Span::Kind::Key)) strings.push_back(k);
            if (strings.empty()) break;
            const Span& s = *strings[below(strings.size())];
            std::string out(text);
            out.insert(s.begin + 1 + below(s.end - s.begin - 1), kBadUtf8[below(kBadUtf8.size())]);
            return out;
        }
        case Kind::DropMember: {
            const std::vector<Member> ms = members(spans);
            if (ms.empty()) break;
            const Member& m = ms[below(ms.size())];
            size_t b = m.key->begin, e = m.value->end;
            // Its comma goes with it: the one after it, or for the last
            // member the one before.
            size_t after = e;
            while (after < text.size() && std::isspace(static_cast<unsigned char>(text[after])))
                ++after;
            if (after < text.size() && text[after] == ',') {
                e = after + 1;
            } else {
                size_t before = b;
                while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1])))
                    --before;
                if (before > 0 && text[before - 1] == ',') b = before - 1;
            }
            std::string out(text.substr(0, b));
            out.append(text.substr(e));
            return out;
        }
        case Kind::ExtraMember: {
            const std::vector<const Span*> objects = ofKind(spans, Span::Kind::Object);
            if (objects.empty()) break;
            const Span& o = *objects[below(objects.size())];
            const std::vector<const Span*> keys = ofKind(spans, Span::Kind::Key);
            const std::string key(keys.empty() || below(2) == 0
                                      ? std::string_view(kOtherNames[below(kOtherNames.size())])
                                      : textOf(text, *keys[below(keys.size())]));
            std::string value(below(2) == 0 || vals.empty()
                                  ? std::string_view(kOtherTypes[below(kOtherTypes.size())])
                                  : textOf(text, *vals[below(vals.size())]));
            size_t inner = o.begin + 1;
            while (inner < o.end && std::isspace(static_cast<unsigned char>(text[inner]))) ++inner;
            const bool empty = text[inner] == '}';
            // First (read before a member of the same name) or last (ignored then).
            std::string out(text);
            if (empty || below(2) == 0)
                out.insert(o.begin + 1, key + ":" + value + (empty ? "" : ","));
            else
                out.insert(o.end - 1, "," + key + ":" + value);
            return out;
        }
        case Kind::DuplicateMember: {
            const std::vector<Member> ms = members(spans);
            if (ms.empty()) break;
            const Member& m = ms[below(ms.size())];
            const std::string_view key = textOf(text, *m.key);
            std::string value;
            switch (below(3)) {
                case 0:
                    value = textOf(text, *m.value);  // the same member twice
                    break;
                case 1:
                    value = textOf(text, *vals[below(vals.size())]);
                    break;
                default:
                    value = kOtherTypes[below(kOtherTypes.size())];
            }
            std::string out(text);
            if (below(2) == 0)
                out.insert(m.key->begin, std::string(key) + ":" + value + ",");
            else
                out.insert(m.value->end, "," + std::string(key) + ":" + value);
            return out;
        }
        case Kind::LongString: {
            std::vector<const Span*> strings = ofKind(spans, Span::Kind::String);
            if (below(8) == 0)
                for (const Span* k : ofKind(spans, Span::Kind::Key)) strings.push_back(k);
            const std::vector<const Span*>& pool = strings.empty() ? vals : strings;
            if (pool.empty()) break;
            const std::string_view pattern = kLongPatterns[below(kLongPatterns.size())];
            std::string long_;
            long_.reserve(kLongString * 2 + 2);
            long_ += '"';
            // A pattern of one character or one two-byte letter repeats to
            // kLongString characters; the words, to as many bytes.
            for (size_t written = 0; written < kLongString;
                 written += pattern.size() > 2 ? pattern.size() : 1)
                long_.append(pattern);
            long_ += '"';
            return replaced(text, *pool[below(pool.size())], long_);
        }
        case Kind::MoreRows: {
            std::vector<const Span*> arrays = ofKind(spans, Span::Kind::Array);
            std::erase_if(arrays, [&](const Span* a) {
                return text.find_first_not_of(" \t\r\n", a->begin + 1) == a->end - 1;
            });
            if (arrays.empty()) break;
            const Span& a = *arrays[below(arrays.size())];
            const std::string_view inner = text.substr(a.begin + 1, a.end - a.begin - 2);
            // Kept to about a megabyte: the rows, not the bytes, are tried.
            const size_t times =
                std::min<size_t>(2 + below(kMoreRows - 1), 1 + (1u << 20) / (inner.size() + 1));
            std::string rows = "[";
            for (size_t t = 0; t < times; ++t) {
                if (t) rows += ',';
                rows.append(inner);
            }
            rows += ']';
            return replaced(text, a, rows);
        }
        case Kind::Cut:
        case Kind::Flip:
        case Kind::WholeSwap:
            break;  // done above
    }
    return std::string(text);
}

}  // namespace fuzz
