#pragma once
// Writing a text as a JSON string literal: quotes, backslashes and control
// characters escaped, every other byte (UTF-8 included) as it is.
#include <string>
#include <string_view>

namespace engine {

inline void appendJsonString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

inline std::string jsonString(std::string_view s) {
    std::string out;
    appendJsonString(out, s);
    return out;
}

}  // namespace engine
