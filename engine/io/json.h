#pragma once
// A read-only view of a parsed JSON document (downloaded descriptors, remote values,
// network settings). Values share the document; a missing key or index reads as null,
// so lookups chain without checks and the typed getters say whether the value fit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

class JsonValue {
public:
    JsonValue();  // null

    // The document, or null with `error` set to the parser's line and column.
    static JsonValue parse(std::string_view text, std::string& error);
    // A file's document, or null with `error` naming the file and what is wrong with it.
    static JsonValue parseFile(const std::string& path, std::string& error);
    // As parseFile, and the document must be an object.
    static JsonValue parseObjectFile(const std::string& path, std::string& error);

    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isInteger() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    // Elements of an array or members of an object; 0 for anything else.
    size_t size() const;
    bool contains(std::string_view key) const;
    std::vector<std::string> keys() const;
    JsonValue operator[](std::string_view key) const;
    JsonValue operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    JsonValue operator[](size_t index) const;
    JsonValue operator[](int index) const { return (*this)[index < 0 ? SIZE_MAX : size_t(index)]; }

    // Nothing when the value is of another kind (a float with a fraction is no integer).
    std::optional<int64_t> getInt() const;
    std::optional<double> getNumber() const;
    std::optional<bool> getBool() const;
    std::optional<std::string> getString() const;

    // Where this value sits in its document, e.g. "/AppsList-Android/2/Id".
    const std::string& path() const { return path_; }
    std::string dump() const;

private:
    struct Doc;
    JsonValue(std::shared_ptr<const Doc> doc, const void* node, std::string path);

    std::shared_ptr<const Doc> doc_;
    const void* node_ = nullptr;  // an element of doc_, or null for a missing value
    std::string path_;
};

}  // namespace sb
