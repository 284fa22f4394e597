#pragma once
// A whole JSON file read into one record by its declared fields, with the content
// reader's rules: a missing key keeps the initialiser; an unknown key, a wrong type
// or a broken rule is a problem "file: /json/path: what was expected, what was found".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace sb {

// The problems of one content file, each a line "file: /json/path: what".
class ContentProblems {
public:
    explicit ContentProblems(std::string file) : file_(std::move(file)) {}
    void add(const std::string& jsonPath, const std::string& what);
    // A line that names no place in the file (it cannot be read or parsed).
    void addLine(std::string line) { lines_.push_back(std::move(line)); }
    const std::string& file() const { return file_; }
    size_t count() const { return lines_.size(); }
    const std::vector<std::string>& lines() const { return lines_; }
    // One error text, a line each.
    std::string text() const;

private:
    std::string file_;
    std::vector<std::string> lines_;
};

// Reads JSON text (comments allowed, no key twice) into a record; false on any problem.
bool readRecordText(std::string_view text, ContentProblems& problems, const std::function<void(FieldVisitor&)>& visit);

// The problems found; none when the file was read.
std::vector<std::string> readRecordFile(const std::string& file, const std::function<void(FieldVisitor&)>& visit);

// `into` changes only when the whole file reads cleanly.
template <HasFields T>
std::vector<std::string> readRecordFile(const std::string& file, T& into) {
    T read = into;
    auto problems = readRecordFile(file, [&read](FieldVisitor& v) { read.fields(v); });
    if (problems.empty()) into = std::move(read);
    return problems;
}

// The same for callers that hand one error text on: false with the problems in
// `error`, one line each.
template <HasFields T>
bool readRecordFile(const std::string& file, T& into, std::string& error) {
    auto problems = readRecordFile(file, into);
    error.clear();
    for (const auto& p : problems) error += (error.empty() ? "" : "\n") + p;
    return problems.empty();
}

}  // namespace sb
