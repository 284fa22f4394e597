/*
 * Wraps nlohmann JSON in read-only values that don't throw on a missing key or a wrong type. A
 * parse puts the tree in a shared Doc; each JsonValue holds a share of it, a raw pointer to one
 * node and the path that led there. Lookups hand the share on, so a child stays valid after its
 * parent is gone. A null node pointer stands for "missing" and reads as JSON null, so lookups can
 * be chained and checked once at the end.
 */
#include "engine/io/json.h"

#include <fstream>
#include <sstream>

#include <cmath>
#include <nlohmann/json.hpp>

namespace sb {

using nlohmann::json;

struct JsonValue::Doc {
    json root;
};

namespace {
const json& nullJson() {
    static const json n;
    return n;
}
const json& as(const void* node) { return node ? *static_cast<const json*>(node) : nullJson(); }
}  // namespace

JsonValue::JsonValue() = default;

JsonValue::JsonValue(std::shared_ptr<const Doc> doc, const void* node, std::string path)
    : doc_(std::move(doc)), node_(node), path_(std::move(path)) {}

JsonValue JsonValue::parseFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    JsonValue doc = parse(text.str(), why);
    // `error` is written only on failure and not cleared on success, so callers start with an
    // empty string. A file holding just `null` parses well, so isNull alone doesn't show failure.
    if (!why.empty()) error = path + ": " + why;
    return doc;
}

JsonValue JsonValue::parseObjectFile(const std::string& path, std::string& error) {
    // A separate string, so old text in the caller's `error` can't pass for a failure of this
    // file.
    std::string why;
    JsonValue doc = parseFile(path, why);
    if (why.empty() && !doc.isObject()) why = path + ": not a JSON object";
    if (!why.empty()) {
        error = why;
        return {};
    }
    return doc;
}

JsonValue JsonValue::parse(std::string_view text, std::string& error) {
    auto doc = std::make_shared<Doc>();
    try {
        doc->root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        error = e.what();
        return {};
    }
    // Taken before `doc` is moved from. The move passes on ownership but leaves the Doc in place,
    // so the pointer stays good.
    const void* root = &doc->root;
    return JsonValue(std::move(doc), root, "");
}

bool JsonValue::isNull() const { return as(node_).is_null(); }
bool JsonValue::isBool() const { return as(node_).is_boolean(); }
bool JsonValue::isNumber() const { return as(node_).is_number(); }
// Goes by value, not spelling: 3.0 is an integer here, 2.5 is not.
bool JsonValue::isInteger() const { return getInt().has_value(); }
bool JsonValue::isString() const { return as(node_).is_string(); }
bool JsonValue::isArray() const { return as(node_).is_array(); }
bool JsonValue::isObject() const { return as(node_).is_object(); }

size_t JsonValue::size() const {
    const json& j = as(node_);
    // The library counts a plain value as size 1; here only arrays and objects have a size.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

bool JsonValue::contains(std::string_view key) const {
    const json& j = as(node_);
    // A member set to null counts as present, though operator[] gives a null value for it as for a
    // missing one.
    return j.is_object() && j.find(key) != j.end();
}

std::vector<std::string> JsonValue::keys() const {
    std::vector<std::string> out;
    const json& j = as(node_);
    // Keys come in sorted order, not file order, as the library's default object is a sorted map.
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

// A miss still extends the path: ["a"]["b"] on an empty root gives a null value with path "/a/b",
// which can name what was missing.
JsonValue JsonValue::operator[](std::string_view key) const {
    std::string path = path_ + "/" + std::string(key);
    const json& j = as(node_);
    if (!j.is_object()) return JsonValue(doc_, nullptr, std::move(path));
    auto it = j.find(key);
    return JsonValue(doc_, it == j.end() ? nullptr : &*it, std::move(path));
}

JsonValue JsonValue::operator[](size_t index) const {
    std::string path = path_ + "/" + std::to_string(index);
    const json& j = as(node_);
    if (!j.is_array() || index >= j.size()) return JsonValue(doc_, nullptr, std::move(path));
    return JsonValue(doc_, &j[index], std::move(path));
}

std::optional<int64_t> JsonValue::getInt() const {
    const json& j = as(node_);
    if (j.is_number_integer()) {
        // One past INT64_MAX, 9223372036854775808, would wrap to a negative number, so it gives
        // nothing.
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)) return std::nullopt;
        return j.get<int64_t>();
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Accepts whole floats such as 1e3. The bound lies below 2^63 (about 9.22e18), so the cast
        // can't overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) return int64_t(d);
    }
    return std::nullopt;
}

std::optional<double> JsonValue::getNumber() const {
    const json& j = as(node_);
    if (!j.is_number()) return std::nullopt;
    return j.get<double>();
}

std::optional<bool> JsonValue::getBool() const {
    const json& j = as(node_);
    if (!j.is_boolean()) return std::nullopt;
    return j.get<bool>();
}

std::optional<std::string> JsonValue::getString() const {
    const json& j = as(node_);
    if (!j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

std::string JsonValue::dump() const { return as(node_).dump(); }

}  // namespace sb
