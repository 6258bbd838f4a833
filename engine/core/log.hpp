#pragma once
// The debug log: a sink with levels. The game writes its log lines here; tests
// capture them exactly. Nothing may write a password to it.
//
// Levels: Debug for the lines the game writes for its developers (reply
// bodies, list addresses, row highlights), shown on the console only when
// asked (--verbose); Info for the road a run takes; Warning for what went
// wrong and was lived with (a failed request's line among them); Error for
// what stops something.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    virtual ~Log() = default;
    virtual void write(LogLevel level, std::string_view line) = 0;
    void debug(std::string_view line) { write(LogLevel::Debug, line); }
    void info(std::string_view line) { write(LogLevel::Info, line); }
    void warning(std::string_view line) { write(LogLevel::Warning, line); }
    void error(std::string_view line) { write(LogLevel::Error, line); }
};

// The line with its control characters written out (\n, \r, \t, \\ and
// \xNN), so that text from outside, such as a server's reply, can neither
// move the terminal's cursor, change its colours nor cut the line at a NUL.
std::string escapeControls(std::string_view line);

// Writes every line to standard error, prefixed with its level, its control
// characters escaped.
// Debug lines are left out unless `verbose`.
class StreamLog : public Log {
public:
    explicit StreamLog(bool verbose = false) : verbose_(verbose) {}
    void write(LogLevel level, std::string_view line) override;

private:
    bool verbose_;
};

// Keeps every line, for tests and for the scripted runs.
class CapturedLog : public Log {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void write(LogLevel level, std::string_view line) override;
    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }
    // Also pass every line on to another log (the console in the executables).
    void forwardTo(Log* next) { next_ = next; }

private:
    std::vector<Line> lines_;
    Log* next_ = nullptr;
};

}  // namespace engine
