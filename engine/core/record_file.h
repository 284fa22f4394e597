#pragma once
// A whole JSON file read into one record by its declared fields, with the content
// reader's rules: a missing key keeps the initialiser; an unknown key, a wrong type
// or a broken rule is a problem "file: /json/path: what was expected, what was found".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace sb {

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
