/*
 * Formats log lines and delivers them to standard error or to a list in memory. Escaping happens
 * where StreamLog prints, while CapturedLog stores the raw text and forwards it unchanged to the
 * next log.
 */
#include "engine/core/log.hpp"

#include <cstdio>

namespace engine {

std::string escapeControls(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (char ch : line) {
        // Through a signed char a UTF-8 byte such as 0xC3 would be negative and pass the c < 0x20
        // test.
        const auto c = static_cast<unsigned char>(ch);
        // Doubled, so that a backslash followed by n in the text stays distinct from an escaped
        // newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            // Two hex digits, high half first: the escape byte 0x1b becomes \x1b.
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xf]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

void StreamLog::write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Debug && !verbose_) return;
    const char* prefix = level == LogLevel::Debug     ? "debug: "
                         : level == LogLevel::Info    ? ""
                         : level == LogLevel::Warning ? "warning: "
                                                      : "error: ";
    // The newline is added after escaping, so it alone ends the line.
    std::string out = prefix + escapeControls(line) + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
}

void CapturedLog::write(LogLevel level, std::string_view line) {
    lines_.push_back({level, std::string(line)});
    if (next_) next_->write(level, line);
}

std::vector<std::string> CapturedLog::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

bool CapturedLog::contains(std::string_view text) const { return count(text) > 0; }

// Compares whole lines of any level; a fragment of a line does not match.
size_t CapturedLog::count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace engine
