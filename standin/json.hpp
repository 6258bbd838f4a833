#pragma once
// A small JSON tree for the stand-in's scenario files and request log. It keeps
// what the client is sensitive to: members in file order, duplicate keys, and
// numbers exactly as written (3 and 3.0 are different replies to the client).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

class Json {
  public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Json() = default;
    static Json null() { return Json(); }
    static Json boolean(bool b);
    // `text` must be a valid JSON number; it is written back unchanged.
    static Json number(std::string text);
    static Json number(long long value);
    static Json string(std::string text);
    static Json array();
    static Json object();

    // Parses one whole document; on failure returns nullopt and sets `error`
    // to a message with the line and column.
    static std::optional<Json> parse(std::string_view text, std::string& error);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool asBool() const { return bool_; }
    // The number's text, or the string's decoded text.
    const std::string& text() const { return text_; }
    // A number written as a whole number that fits; nullopt otherwise.
    std::optional<long long> asInteger() const;

    const std::vector<Json>& elements() const { return elements_; }
    const std::vector<std::pair<std::string, Json>>& members() const { return members_; }
    // The first member of that name; nullptr when absent or not an object.
    // The pointer stays valid until the object gains or loses a member.
    const Json* find(std::string_view key) const;
    Json* find(std::string_view key);
    // The element at that place; nullptr past the end or when not an array.
    Json* at(size_t index);

    void push(Json value);
    void add(std::string key, Json value);
    // Removes the element at that place of an array; false when there is none.
    bool eraseAt(size_t index);
    // The elements of an array, for changes that add or drop rows.
    std::vector<Json>& elements() { return elements_; }
    // The members of an object, for changes of their values in place.
    std::vector<std::pair<std::string, Json>>& members() { return members_; }

    // Compact JSON text.
    std::string dump() const;

  private:
    Type type_ = Type::Null;
    bool bool_ = false;
    std::string text_;
    std::vector<Json> elements_;
    std::vector<std::pair<std::string, Json>> members_;
};

}  // namespace standin
