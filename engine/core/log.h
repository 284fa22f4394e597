#pragma once
// Two levels only: plain lines and error lines, to stderr. A LogCapture collects
// them instead (tests read and assert on it).
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

void writeLog(LogLevel level, std::string_view text);

template <class... Args>
std::string concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

template <class... Args>
void log(const Args&... args) { writeLog(LogLevel::Info, concat(args...)); }

template <class... Args>
void logError(const Args&... args) { writeLog(LogLevel::Error, concat(args...)); }

// While one exists, log lines go to it rather than to stderr. Captures nest.
class LogCapture {
public:
    explicit LogCapture(bool alsoPrint = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> errors() const;
    bool contains(std::string_view text) const;  // any line holding text
    bool containsError(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void writeLog(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* outer_ = nullptr;
    bool alsoPrint_ = false;
};

// Keeps the lines that reach stderr while it exists (the app's run keeps one, and the
// state dump lists it), up to kMaxLines; later ones are only counted.
class LogHistory {
public:
    static constexpr size_t kMaxLines = 10000;
    LogHistory();
    ~LogHistory();
    LogHistory(const LogHistory&) = delete;
    LogHistory& operator=(const LogHistory&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    long dropped() const { return dropped_; }

private:
    friend void writeLog(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    long dropped_ = 0;
    LogHistory* outer_ = nullptr;
};

}  // namespace sb
