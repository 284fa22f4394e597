#pragma once
// Field reflection to and from JSON. Internal to engine/core's .cpp files (and tests):
// it carries the JSON library's types, which stay out of the public headers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"

namespace sb::detail {

using Json = nlohmann::json;
using VisitFn = std::function<void(FieldVisitor&)>;

// Where the errors of one content file go: each becomes an error line
// "<file>: <json path>: <what>".
struct ContentSink {
    std::string file;
    int errors = 0;
    std::vector<std::string>* collect = nullptr;  // when set, lines go here instead of the log
    void error(const std::string& jsonPath, const std::string& what);
};

// A reference named in content; resolved once every object of the file exists.
struct PendingRef {
    RefBase* ref;
    std::string target;
    const RefKind* kind;
    std::string where;
};

struct SharedEntry {
    std::shared_ptr<void> record;
    const SharedRecordOps* ops = nullptr;
    bool defined = false;
    std::string where;
};

// State shared by every field read of one file.
struct ReadContext {
    ContentSink* sink = nullptr;
    std::vector<PendingRef> refs;
    std::unordered_map<std::string, SharedEntry> shared;
    // Reports shared records that were referred to but never defined.
    void finish();
};

// Reads `fields` (a JSON object) into whatever `visit` declares. Missing keys keep
// the initialiser; unknown keys and wrong types are errors at `where`.
void readFields(const Json& fields, const std::string& where, ReadContext& ctx, const VisitFn& visit);

// Names a referenced object in written JSON (null when it cannot be named).
using RefNamer = std::function<Json(const Object*)>;

// Every field as JSON. Shared records get "$id" on first sight and "$ref" after,
// with ids kept in `sharedIds` across calls of one file.
Json writeFields(const VisitFn& visit, const RefNamer& namer, std::unordered_map<const void*, std::string>& sharedIds);

// The part of `value` that differs from `defaults` (objects compared key by key).
Json diffJson(const Json& value, const Json& defaults);

// "line L, column C" of a parse error at byte offset `pos` of `text`.
std::string describePosition(std::string_view text, size_t pos);
// Parses `text`; never throws. False with `why` set to "line L, column C: reason" for
// malformed JSON and for numbers no double can hold.
bool parseJson(std::string_view text, Json& out, std::string& why);
// Reads and parses a JSON file; false with `error` naming the file and, for bad JSON,
// the line, column and reason.
bool readJsonFile(const std::string& file, Json& out, std::string& error);
// A JSON whole number that fits an int; nothing for other values and for numbers out
// of range (the library would wrap them).
std::optional<int> intValue(const Json& j);

// The shortest decimal that reads back as the same float.
Json jsonNumber(float f);

std::string demangle(const char* mangled);

}  // namespace sb::detail
