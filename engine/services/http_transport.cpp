/*
 * Builds a form body in one pass, escaping keys and values alike so that a '&' or '=' inside them
 * cannot be taken for a separator.
 */
#include "engine/services/http_transport.hpp"

namespace engine {

namespace {
void appendEncoded(std::string& out, const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    // Unsigned, so bytes from 0x80 up index the table correctly: 0xE9 gives "%E9". A space becomes
    // "%20", not '+'.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}
}  // namespace

std::string encodeFormBody(const std::vector<std::pair<std::string, std::string>>& form) {
    std::string out;
    for (const auto& [key, value] : form) {
        if (!out.empty()) out += '&';
        appendEncoded(out, key);
        out += '=';
        appendEncoded(out, value);
    }
    return out;
}

}  // namespace engine
