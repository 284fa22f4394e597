#include "engine/core/record_file.h"

#include "engine/core/detail/field_json.h"

namespace sb {

std::vector<std::string> readRecordFile(const std::string& file, const std::function<void(FieldVisitor&)>& visit) {
    std::vector<std::string> problems;
    detail::Json doc;
    std::string error;
    if (!detail::readJsonFile(file, doc, error)) return {error};
    detail::ContentSink sink;
    sink.file = file;
    sink.collect = &problems;
    detail::ReadContext ctx;
    ctx.sink = &sink;
    detail::readFields(doc, "", ctx, visit);
    for (auto& p : ctx.refs) sink.error(p.where, "a settings file cannot refer to scene objects");
    ctx.refs.clear();
    ctx.finish();
    return problems;
}

}  // namespace sb
