/*
 * Routes each log line through two global pointers, to the innermost capture and the innermost
 * history. Constructors save the active pointer and take its place, and destructors put it back,
 * so nested instances must end in reverse order.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace sb {

namespace {
LogCapture* activeCapture = nullptr;
LogHistory* activeHistory = nullptr;
}

void writeLog(LogLevel level, std::string_view text) {
    LogCapture* capture = activeCapture;
    if (capture) capture->lines_.push_back({level, std::string(text)});
    // A capture that does not print also keeps the line from the history.
    if (!capture || capture->alsoPrint_) {
        // A string_view need not end in a null character, so the length is passed.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", int(text.size()), text.data());
        if (LogHistory* h = activeHistory) {
            // The first 10000 lines stay; the next only raises dropped_ to 1.
            if (h->lines_.size() < LogHistory::kMaxLines) h->lines_.push_back({level, std::string(text)});
            else ++h->dropped_;
        }
    }
}

LogCapture::LogCapture(bool alsoPrint) : outer_(activeCapture), alsoPrint_(alsoPrint) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = outer_; }

LogHistory::LogHistory() : outer_(activeHistory) { activeHistory = this; }
LogHistory::~LogHistory() { activeHistory = outer_; }

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::containsError(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace sb
