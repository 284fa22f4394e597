/*
 * Reads a JSON document into a record through a visitor and gathers what is wrong as text lines.
 * Text and file input parse differently, then share readDocument, which fills the record while it
 * checks, so some fields may have changed even when problems come back.
 */
#include "engine/core/record_file.h"

#include "engine/core/detail/field_json.h"
#include "engine/core/log.h"

namespace sb {

void ContentProblems::add(const std::string& jsonPath, const std::string& what) {
    lines_.push_back(concat(file_, ": ", jsonPath.empty() ? "/" : jsonPath, ": ", what));
}

std::string ContentProblems::text() const {
    std::string out;
    for (const auto& l : lines_) out += (out.empty() ? "" : "\n") + l;
    return out;
}

namespace {

bool readDocument(const detail::Json& doc, ContentProblems& problems, const std::function<void(FieldVisitor&)>& visit) {
    std::vector<std::string> lines;
    detail::ContentSink sink;
    sink.file = problems.file();
    sink.collect = &lines;
    detail::ReadContext ctx;
    ctx.sink = &sink;
    detail::readFields(doc, "", ctx, visit);
    for (auto& p : ctx.refs) sink.error(p.where, "this file cannot refer to scene objects");
    ctx.refs.clear();
    ctx.finish();
    for (auto& l : lines) problems.addLine(std::move(l));
    // The strings were moved out but the elements remain, so this still tells whether this read
    // found problems.
    return lines.empty();
}

}  // namespace

bool readRecordText(std::string_view text, ContentProblems& problems, const std::function<void(FieldVisitor&)>& visit) {
    detail::Json doc;
    std::string why;
    if (!detail::parseJson(text, doc, why)) {
        problems.addLine(problems.file() + (why.starts_with("line ") ? ": malformed JSON at " : ": ") + why);
        return false;
    }
    return readDocument(doc, problems, visit);
}

std::vector<std::string> readRecordFile(const std::string& file, const std::function<void(FieldVisitor&)>& visit) {
    detail::Json doc;
    std::string error;
    if (!detail::readJsonFile(file, doc, error)) return {error};
    ContentProblems problems(file);
    readDocument(doc, problems, visit);
    return problems.lines();
}

}  // namespace sb
