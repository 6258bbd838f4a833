// Sections: building values; printing and parsing.
#include "standin/json.hpp"

#include "engine/core/json_text.hpp"

#include <charconv>
#include <cstdint>

namespace standin {

// ---- building values ----

Json Json::boolean(bool b) {
    Json j;
    j.type_ = Type::Bool;
    j.bool_ = b;
    return j;
}

Json Json::number(std::string text) {
    Json j;
    j.type_ = Type::Number;
    j.text_ = std::move(text);
    return j;
}

// Passes the decimal text on to the string overload, so a built number is stored the way a parsed
// one is and asInteger and dump need no second case.
Json Json::number(long long value) {
    return number(std::to_string(value));
}

Json Json::string(std::string text) {
    Json j;
    j.type_ = Type::String;
    j.text_ = std::move(text);
    return j;
}

Json Json::array() {
    Json j;
    j.type_ = Type::Array;
    return j;
}

Json Json::object() {
    Json j;
    j.type_ = Type::Object;
    return j;
}

// Works from the stored text on demand. The whole text has to be consumed: "42" gives 42, while
// "3.0" stops at the point and "1e3" at the e, so both give nullopt.
std::optional<long long> Json::asInteger() const {
    if (type_ != Type::Number) return std::nullopt;
    long long value = 0;
    const char* first = text_.data();
    const char* last = first + text_.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // A value beyond long long sets ec, and leftover characters leave end short of last. Testing
    // just one of the two would let an overflow or a fraction through.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

// Scans in insertion order, so with {"a":1,"a":2} a lookup of "a" gives the 1. The later duplicate
// stays reachable through members().
const Json* Json::find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    for (const auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

Json* Json::find(std::string_view key) {
    // The scan lives in the const overload. Dropping const from its result is well defined because
    // this overload runs on a non-const object.
    return const_cast<Json*>(static_cast<const Json&>(*this).find(key));
}

Json* Json::at(size_t index) {
    if (type_ != Type::Array || index >= elements_.size()) return nullptr;
    return &elements_[index];
}

// Call it on an array: dump prints elements_ for that type alone. Growing the vector can move its
// storage, so a pointer taken earlier from at() must not be used afterwards.
void Json::push(Json value) {
    elements_.push_back(std::move(value));
}

// Appends without looking for an equal key, which is how duplicates survive a parse and a dump. A
// caller that wants to replace a value has to change it through find() or members().
void Json::add(std::string key, Json value) {
    members_.emplace_back(std::move(key), std::move(value));
}

bool Json::eraseAt(size_t index) {
    if (type_ != Type::Array || index >= elements_.size()) return false;
    // Later elements move down one place, so a loop that erases must look at the same index again.
    // The cast is there because iterator offsets are signed.
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// ---- printing and parsing ----

namespace {

void dumpString(std::string& out, const std::string& s) { engine::appendJsonString(out, s); }

// Appends to one shared buffer while it recurses, so nested values need no temporary strings. Its
// recursion is as deep as the tree; the parser's depth limit does not cover trees built by hand.
void dumpValue(std::string& out, const Json& j) {
    switch (j.type()) {
        case Json::Type::Null:
            out += "null";
            break;
        case Json::Type::Bool:
            out += j.asBool() ? "true" : "false";
            break;
        case Json::Type::Number:
            // The text goes out unquoted and unchecked, so 3.0 stays 3.0. Text that is no JSON
            // number would make the whole output invalid.
            out += j.text();
            break;
        case Json::Type::String:
            dumpString(out, j.text());
            break;
        case Json::Type::Array: {
            out += '[';
            bool first = true;
            for (const auto& e : j.elements()) {
                // The comma goes before each element but the first, so neither an empty array nor
                // the last element leaves a stray one.
                if (!first) out += ',';
                first = false;
                dumpValue(out, e);
            }
            out += ']';
            break;
        }
        case Json::Type::Object: {
            out += '{';
            bool first = true;
            for (const auto& [k, v] : j.members()) {
                if (!first) out += ',';
                first = false;
                dumpString(out, k);
                out += ':';
                dumpValue(out, v);
            }
            out += '}';
            break;
        }
    }
}

// A recursive-descent parser with a single cursor, pos_. Each parse method starts at the first
// character of its construct, leaves pos_ just past it on success, and returns false once fail has
// recorded the error. It views the text without copying it, so the text must outlive the parser;
// one instance reads one document.
class Parser {
  public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<Json> document(std::string& error) {
        Json value;
        if (!parseValue(value, 0)) {
            error = error_;
            return std::nullopt;
        }
        skipSpace();
        // parseValue stops at the end of the first value, so without this test "1 2" would be
        // accepted as 1.
        if (pos_ != s_.size()) {
            fail("unexpected text after the document");
            error = error_;
            return std::nullopt;
        }
        return value;
    }

  private:
    // Scenario files are written by hand; a runaway nesting is a mistake.
    static constexpr int kMaxDepth = 256;

    bool fail(const std::string& what) {
        if (!error_.empty()) return false;
        size_t line = 1, column = 1;
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
            if (s_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error_ =
            "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }

    void skipSpace() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    bool literal(std::string_view word) {
        // substr shortens its result near the end of the text, so a cut-off "tru" compares unequal
        // instead of reading past the end.
        if (s_.substr(pos_, word.size()) != word) return fail("invalid literal");
        pos_ += word.size();
        return true;
    }

    bool parseValue(Json& out, int depth) {
        // The outermost value has depth 0, so 257 levels pass and the next is refused. The limit
        // bounds the recursion through parseArray and parseObject, and with it the stack used.
        if (depth > kMaxDepth) return fail("nested too deeply");
        skipSpace();
        if (pos_ >= s_.size()) return fail("unexpected end of text");
        const char c = s_[pos_];
        if (c == '{') return parseObject(out, depth);
        if (c == '[') return parseArray(out, depth);
        if (c == '"') {
            std::string text;
            if (!parseString(text)) return false;
            out = Json::string(std::move(text));
            return true;
        }
        if (c == 't') {
            if (!literal("true")) return false;
            out = Json::boolean(true);
            return true;
        }
        if (c == 'f') {
            if (!literal("false")) return false;
            out = Json::boolean(false);
            return true;
        }
        if (c == 'n') {
            if (!literal("null")) return false;
            out = Json::null();
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return parseNumber(out);
        return fail(std::string("unexpected character '") + c + "'");
    }

    // Returns whether at least one digit was read, which is what rejects "-", "1." and "1e".
    bool digits() {
        const size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        return pos_ > start;
    }

    bool parseNumber(Json& out) {
        const size_t start = pos_;
        if (s_[pos_] == '-') ++pos_;
        // A leading zero ends the integer part. For "01" the number is 0, and the caller then
        // meets the 1 where it expects a separator or the end of the text.
        if (pos_ < s_.size() && s_[pos_] == '0') {
            ++pos_;
        } else if (!digits()) {
            return fail("invalid number");
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (!digits()) return fail("invalid number");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (!digits()) return fail("invalid number");
        }
        // The exact slice is stored rather than a converted value, so precision and spelling are
        // kept whatever the size of the number.
        out = Json::number(std::string(s_.substr(start, pos_ - start)));
        return true;
    }

    // Reads exactly four digits, shifting in four bits for each: "00e9" becomes 0xE9. The length
    // is tested first, so the loop can index without further checks.
    bool hex4(uint32_t& out) {
        if (pos_ + 4 > s_.size()) return fail("invalid \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return fail("invalid \\u escape");
        }
        return true;
    }

    // Picks the shortest UTF-8 form: the lead byte carries the top bits and each following byte
    // six more. 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC. Surrogates must be dealt with
    // beforehand, as parseString does.
    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool parseString(std::string& out) {
        ++pos_;  // the opening quote
        while (true) {
            if (pos_ >= s_.size()) return fail("unterminated string");
            // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be
            // negative and fail the control character test below.
            const unsigned char c = static_cast<unsigned char>(s_[pos_++]);
            if (c == '"') return true;
            if (c < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= s_.size()) return fail("unterminated string");
            const char e = s_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        uint32_t low = 0;
                        if (s_.substr(pos_, 2) != "\\u") return fail("lone surrogate");
                        pos_ += 2;
                        if (!hex4(low)) return false;
                        if (low < 0xDC00 || low >= 0xE000) return fail("lone surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        return fail("lone surrogate");
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return fail("invalid escape");
            }
        }
    }

    bool parseArray(Json& out, int depth) {
        ++pos_;
        out = Json::array();
        skipSpace();
        // The empty array is handled before the loop because the loop demands a value. That is
        // also why "[1,]" fails: after the comma, parseValue meets the bracket.
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            Json element;
            if (!parseValue(element, depth + 1)) return false;
            out.push(std::move(element));
            skipSpace();
            if (pos_ >= s_.size()) return fail("unterminated array");
            if (s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (s_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    bool parseObject(Json& out, int depth) {
        ++pos_;
        out = Json::object();
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            skipSpace();
            // Reached at the start and again after each comma, so a trailing comma as in {"a":1,}
            // is refused here.
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a member name");
            std::string key;
            if (!parseString(key)) return false;
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            Json value;
            if (!parseValue(value, depth + 1)) return false;
            // Added without a duplicate check, so repeated names stay in file order for callers
            // that need to detect them.
            out.add(std::move(key), std::move(value));
            skipSpace();
            if (pos_ >= s_.size()) return fail("unterminated object");
            if (s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (s_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::optional<Json> Json::parse(std::string_view text, std::string& error) {
    Parser parser(text);
    return parser.document(error);
}

std::string Json::dump() const {
    std::string out;
    dumpValue(out, *this);
    return out;
}

}  // namespace standin
