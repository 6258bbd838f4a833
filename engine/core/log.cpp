#include "engine/core/log.hpp"

#include <cstdio>

namespace engine {

void StreamLog::write(LogLevel level, std::string_view line) {
    if (quiet_ && level == LogLevel::Info) return;
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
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

size_t CapturedLog::count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace engine
