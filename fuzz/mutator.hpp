#pragma once
// Mutations of a server reply, for the fuzz targets. Each one starts from a
// valid reply and changes it the ways a faulty or hostile server could: a
// value of another type, an odd number (huge, tiny, negative zero, the texts
// of NaN and infinity, integers past 64 bits), an array of 10^5 rows, 100,000
// levels of nesting, an array's rows repeated a few times over (a list longer
// than its view), invalid UTF-8 inside a string, a reply cut short,
// flipped bytes, a member dropped, a member added (a name the reply uses
// elsewhere or one it never uses), a member repeated with another value
// (before its first: the repeat is the one read; after it: ignored), a string
// of 10^5 characters, and the whole reply swapped for what a broken server or
// a proxy sends instead (an HTML page, `null`, the reply behind a byte-order
// mark, an empty body). The same seed gives the same mutations.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fuzz {

// Where one JSON value lies in a text: [begin, end), and what it is.
struct Span {
    enum class Kind { String, Key, Number, Literal, Object, Array };
    size_t begin = 0;
    size_t end = 0;
    Kind kind = Kind::String;
};

// The values of a JSON text, found by one pass that tolerates broken text: a
// value cut off by the end of the text is left out. Keys are listed as Key.
std::vector<Span> valueSpans(std::string_view text);

class Mutator {
  public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    // One to three mutations of `reply`.
    std::string mutate(std::string_view reply);
    // Keeps the values of a text that stays alive and unchanged for as long
    // as this mutator (a starting reply), so that its mutations need not
    // find them again.
    void remember(std::string_view text);

    enum class Kind {
        TypeSwap,
        OddNumber,
        HugeArray,
        DeepNesting,
        InvalidUtf8,
        Cut,
        Flip,
        DropMember,
        ExtraMember,
        DuplicateMember,
        LongString,
        WholeSwap,
        MoreRows,
    };
    // One mutation of that kind (for tests of the mutations themselves).
    std::string apply(Kind kind, std::string_view reply);

    // A whole number in [0, n); 0 when n is 0.
    size_t below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }

    // The sizes of the big mutations.
    static constexpr size_t kHugeRows = 100000;
    static constexpr size_t kDeepLevels = 100000;
    static constexpr size_t kLongRow = 80;  // bytes
    static constexpr size_t kLongString = 100000;  // characters
    static constexpr size_t kMoreRows = 30;         // times at most

  private:
    struct Key {
        const char* data;
        size_t size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<const char*>{}(k.data) ^ k.size; }
    };
    std::mt19937_64 rng_;
    std::unordered_map<Key, std::vector<Span>, KeyHash> remembered_;
};

}  // namespace fuzz
