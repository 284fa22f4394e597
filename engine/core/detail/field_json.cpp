/*
 * Turns JSON text into a tree and moves values between such trees and C++ fields through one
 * visitor interface. readJsonFile and parseJson make the tree; readFields walks it with a
 * JsonReader while the caller's visit function names the fields, and writeFields runs such a
 * function over a JsonWriter to build a tree. Both visitors keep a stack of open records, lists
 * and maps, so a begin call that returns true needs its end call. Reading problems go to the
 * ContentSink with file and JSON path. Object references are just queued in the ReadContext, for
 * the caller to resolve.
 */
#include "engine/core/detail/field_json.h"



#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "engine/core/lazy_asset_ref.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/whole_file.h"

namespace sb::detail {

void ContentSink::error(const std::string& jsonPath, const std::string& what) {
    ++errors;
    std::string line = concat(file, ": ", jsonPath.empty() ? "/" : jsonPath, ": ", what);
    if (collect) collect->push_back(std::move(line));
    else logError(line);
}

// An entry is made by the first "$ref" or "$id" with that id, and a "$ref" may come before its
// "$id"; so the answer is right only after the whole file was read. A lone {"$ref": "a"} is
// reported here, at the place of its first use.
void ReadContext::finish() {
    for (auto& [id, e] : shared)
        if (!e.defined) sink->error(e.where, "no shared record has \"$id\": \"" + id + "\"");
}

// Gives back the input if it cannot be demangled. The text is copied before the C buffer is freed,
// and just a leading sb:: is cut: sb::Health becomes Health.
std::string demangle(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    if (out.rfind("sb::", 0) == 0) out = out.substr(4);
    return out;
}

std::string describePosition(std::string_view text, size_t pos) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < pos && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; col = 1; }
        else ++col;
    }
    return concat("line ", line, ", column ", col);
}

namespace {

// Builds the tree as the library's own builder would, and also remembers where a
// failure happened: a number too large for a double throws an error that carries no
// position of its own.
class PlacedDomParser {
public:
    explicit PlacedDomParser(Json& root) : root_(root) {}

    size_t failedAt = 0;
    std::string failedToken;
    // A key given twice would silently lose the first (a copied entry, say): refuse it.
    std::string duplicate;

    bool null() { return place(nullptr); }
    bool boolean(bool v) { return place(v); }
    bool number_integer(Json::number_integer_t v) { return place(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return place(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return place(v); }
    bool string(Json::string_t& v) { return place(std::move(v)); }
    bool binary(Json::binary_t& v) { return place(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array() { return close(); }
    // Puts an empty value under the key and keeps its address in slot_ for the value that follows.
    // For {"a": 1, "a": 2} the second try_emplace finds the first entry, and returning false ends
    // the parse.
    bool key(Json::string_t& k) {
        // The object's own map answers whether the key came before: no copy of it.
        auto [it, fresh] = open_.back()->get_ref<Json::object_t&>().try_emplace(std::move(k));
        if (!fresh) {
            duplicate = it->first;
            return false;
        }
        slot_ = &it->second;
        return true;
    }
    // Throws a copy under the exception's own type, so that parseJson can catch syntax errors
    // apart from the others. Position and token are saved first, because those others have no
    // position to ask for.
    template <class Exception>
    bool parse_error(size_t position, const std::string& token, const Exception& ex) {
        failedAt = position;
        failedToken = token;
        throw ex;
    }

private:
    // Stores a value where the parse stands: as the root, as the next list item, or in the slot of
    // the last key. For a container the returned address goes on open_; it stays good while the
    // container is open, because the list around it cannot grow until then.
    template <class V>
    Json* put(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.emplace_back(std::forward<V>(v));
            return &items.back();
        }
        *slot_ = Json(std::forward<V>(v));
        return slot_;
    }
    template <class V>
    bool place(V&& v) {
        put(std::forward<V>(v));
        return true;
    }
    bool open(Json::value_t kind) {
        open_.push_back(put(kind));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> open_;  // the objects and lists being filled, innermost last
    Json* slot_ = nullptr;     // the value of the key just read
};

}  // namespace

// When this returns false, out is untouched and why holds the reason.
bool parseJson(std::string_view text, Json& out, std::string& why) {
    Json doc;
    PlacedDomParser sax(doc);
    try {
        // Hand-written content may carry // and /* */ comments.
        bool done = Json::sax_parse(text.data(), text.data() + text.size(), &sax, Json::input_format_t::json, true, true);
        if (!done && !sax.duplicate.empty()) {
            why = "the key \"" + sax.duplicate + "\" appears twice in one object";
            return false;
        }
    } catch (const Json::parse_error& e) {
        std::string reason = e.what();
        if (size_t c = reason.find("column"); c != std::string::npos)
            if (size_t colon = reason.find(": ", c); colon != std::string::npos) reason = reason.substr(colon + 2);
        why = describePosition(text, e.byte ? e.byte - 1 : 0) + ": " + reason;
        return false;
    } catch (const Json::exception& e) {
        std::string reason = e.what();
        if (size_t b = reason.find("] "); b != std::string::npos) reason = reason.substr(b + 2);
        // The saved position is the end of the token, and going back by its length gives the
        // start: "1e999" failing at 12 is reported at index 7.
        size_t start = sax.failedAt >= sax.failedToken.size() ? sax.failedAt - sax.failedToken.size() : 0;
        why = describePosition(text, start) + ": " + reason;
        return false;
    }
    out = std::move(doc);
    return true;
}

bool readJsonFile(const std::string& file, Json& out, std::string& error) {
    std::string text;
    if (!readWholeFile(file, text)) {
        error = file + ": cannot be read";
        return false;
    }
    std::string why;
    if (!parseJson(text, out, why)) {
        error = file + (why.starts_with("line ") ? ": malformed JSON at " : ": ") + why;
        return false;
    }
    return true;
}

std::optional<int> intValue(const Json& j) {
    // Unsigned comes first, since is_number_integer is true for it too and reading a huge one as
    // int64_t would wrap: 18446744073709551615 would pass as -1. Floats give no value, not even
    // 3.0.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(INT32_MAX)) return std::nullopt;
    } else if (!j.is_number_integer() || j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX) {
        return std::nullopt;
    }
    return j.get<int>();
}

namespace {

std::string shortDump(const Json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Fills fields from one JSON tree as the visit function names them. The top of stack_ is the
// container being read; a null name means the next element of a list, any other name a key. Keys
// are marked as they are taken, and when a container is closed the unmarked ones are reported as
// unknown fields.
class JsonReader final : public FieldVisitor {
public:
    JsonReader(ReadContext& ctx, const Json& root, std::string where) : ctx_(ctx), rootWhere_(std::move(where)) {
        stack_.emplace_back(&root, nullptr, 0);
    }
    // No end call pops the root frame, so its unknown keys are checked here. Containers begun by
    // the visit function must be ended by then, or the top frame would be another one.
    void finish() { checkUnknown(stack_.back()); }

    // An absent key or a wrong type leaves v alone, which is how defaults and template values
    // survive a partial JSON object.
    void value(const char* name, bool& v) override {
        Path path;
        if (const Json* j = take(name, path)) {
            if (j->is_boolean()) v = j->get<bool>();
            else wrong(path, "true or false", *j);
        }
    }
    void value(const char* name, int& v) override {
        Path path;
        if (const Json* j = take(name, path)) readInt(*j, path, v);
    }
    void value(const char* name, float& v) override {
        Path path;
        if (const Json* j = take(name, path)) {
            if (!j->is_number()) wrong(path, "a number", *j);
            else if (!std::isfinite(j->get<float>())) wrong(path, "a number within the float range", *j);
            else v = j->get<float>();
        }
    }
    void value(const char* name, std::string& v) override {
        Path path;
        if (const Json* j = take(name, path)) {
            if (j->is_string()) v = j->get<std::string>();
            else wrong(path, "a text", *j);
        }
    }
    void value(const char* name, Vec2& v) override {
        Path path;
        float f[2];
        if (const Json* j = take(name, path); j && numbers(*j, path, f, 2, 2)) v = {f[0], f[1]};
    }
    void value(const char* name, Vec3& v) override {
        Path path;
        float f[3];
        if (const Json* j = take(name, path); j && numbers(*j, path, f, 3, 3)) v = {f[0], f[1], f[2]};
    }
    void value(const char* name, Color& v) override {
        Path path;
        const Json* j = take(name, path);
        if (!j) return;
        if (j->is_string()) {
            if (!parseHex(j->get<std::string>(), v)) wrong(path, "a colour \"#rrggbb\" or \"#rrggbbaa\"", *j);
            return;
        }
        float f[4] = {1, 1, 1, 1};
        if (numbers(*j, path, f, 3, 4)) v = {f[0], f[1], f[2], f[3]};
    }
    void value(const char* name, Quat& v) override {
        Path path;
        float f[4];
        const Json* j = take(name, path);
        if (!j || !numbers(*j, path, f, 3, 4)) return;
        // Three numbers are Euler angles in degrees; four are a quaternion.
        v = j->size() == 3 ? Quat::euler(f[0], f[1], f[2]) : Quat(f[0], f[1], f[2], f[3]).normalized();
    }
    void enumValue(const char* name, int& v, std::span<const EnumEntry> names) override {
        Path path;
        const Json* j = take(name, path);
        if (!j) return;
        if (j->is_string()) {
            std::string s = j->get<std::string>();
            for (const auto& e : names)
                if (s == e.name) { v = e.value; return; }
        }
        std::string list;
        for (const auto& e : names) list += (list.empty() ? "" : ", ") + std::string(e.name);
        wrong(path, "one of " + list, *j);
    }
    void reference(const char* name, RefBase& ref, const RefKind& kind) override {
        Path path;
        const Json* j = take(name, path);
        if (!j) return;
        if (j->is_null()) { ref.reset(); return; }
        if (!j->is_string()) { wrong(path, "a path to an object or null", *j); return; }
        // Emptied first, so that a target that cannot be found leaves no older reference behind.
        // The queue keeps the addresses of ref and kind, so both must live until it is resolved;
        // the path becomes text now, as its frame will be gone by then.
        ref.reset();
        ctx_.refs.push_back({&ref, j->get<std::string>(), &kind, path});
    }
    void asset(const char* name, AssetRefBase& ref, const AssetKind& kind) override {
        Path path;
        const Json* j = take(name, path);
        if (!j) return;
        if (j->is_null()) { ref = {}; return; }
        if (!j->is_string()) { wrong(path, "a resource path or null", *j); return; }
        std::string res = j->get<std::string>();
        ref = {};
        ref.path = res;
        // A kind loaded on first use gets just a test that its file exists, plus a note of kind,
        // file and JSON path for the later load. checkContent switches deferring off, so there the
        // asset is loaded and its type tested at once.
        if (kind.onFirstUse && Resources::deferLazyReferences()) {
            if (Resources::fileFor(res).empty()) ctx_.sink->error(path, "missing resource \"" + res + "\"");
            else ref.deferred = std::make_shared<DeferredLoad>(DeferredLoad{&kind, ctx_.sink->file, path, false});
            return;
        }
        auto a = Resources::load(res);
        if (!a) ctx_.sink->error(path, "missing resource \"" + res + "\"");
        else if (!kind.accepts(a.get()))
            ctx_.sink->error(path, "resource \"" + res + "\" is a " + demangle(typeid(*a).name()) + ", not a " +
                                       demangle(kind.typeName));
        else ref.asset = std::move(a);
    }
    // True means a frame was pushed, so endRecord must follow; after false it must not be called.
    bool beginRecord(const char* name) override {
        Path path;
        const Json* j = take(name, path);
        if (!j) return false;
        if (!j->is_object()) { wrong(path, "an object", *j); return false; }
        stack_.emplace_back(j, path);
        return true;
    }
    void endRecord() override { pop(); }
    void sharedRecord(const char* name, std::shared_ptr<void>& record, const SharedRecordOps& ops) override {
        Path path;
        const Json* j = take(name, path);
        if (!j) return;
        if (j->is_null()) { record.reset(); return; }
        if (!j->is_object()) { wrong(path, "an object or null", *j); return; }
        // A "$ref" and the object with that "$id" may come in either order. Whichever is first
        // makes the record and the other takes the same one, so a holder may get it before its
        // fields are read.
        if (auto r = j->find("$ref"); r != j->end()) {
            if (!r->is_string() || j->size() != 1) {
                ctx_.sink->error(path, "a shared record reference is {\"$ref\": \"id\"} and nothing else");
                return;
            }
            std::string id = r->get<std::string>();
            auto& e = ctx_.shared[id];
            if (!e.record) { e.record = ops.make(); e.ops = &ops; e.where = path.str() + "/$ref"; }
            if (e.ops != &ops) {
                ctx_.sink->error(path, "shared record \"" + id + "\" is a " + demangle(e.ops->typeName) + ", not a " +
                                           demangle(ops.typeName));
                return;
            }
            record = e.record;
            return;
        }
        std::shared_ptr<void> made;
        if (auto id = j->find("$id"); id != j->end()) {
            if (!id->is_string()) {
                wrong(path.str() + "/$id", "a text", *id);
            } else {
                // The id may be taken already, or have been referred to as another type, or be
                // free to define. In the first two cases made stays empty and a fresh, unshared
                // record is read below, so its fields are still checked.
                auto& e = ctx_.shared[id->get<std::string>()];
                if (e.defined) {
                    ctx_.sink->error(path.str() + "/$id", "a second shared record has \"$id\": \"" + id->get<std::string>() + "\"");
                } else if (e.record && e.ops != &ops) {
                    ctx_.sink->error(path, "shared record \"" + id->get<std::string>() + "\" is referred to as a " +
                                               demangle(e.ops->typeName));
                } else {
                    // The record exists before its fields are visited, so a "$ref" to this id
                    // inside the record itself gets this same record.
                    if (!e.record) { e.record = ops.make(); e.ops = &ops; }
                    e.defined = true;
                    made = e.record;
                }
            }
        }
        if (!made) made = ops.make();
        stack_.emplace_back(j, path);
        ops.visit(made.get(), *this);
        pop();
        record = std::move(made);
    }
    // size is the field's length on entry and, on success, the JSON's length on return. With
    // fixedSize the two must agree: a list of 2 for an array of 3 is refused as a whole.
    bool beginList(const char* name, size_t& size, bool fixedSize) override {
        Path path;
        const Json* j = take(name, path);
        if (!j) return false;
        if (!j->is_array()) { wrong(path, "a list", *j); return false; }
        if (fixedSize && j->size() != size) {
            ctx_.sink->error(path, concat("expected a list of ", size, " elements, got ", j->size()));
            return false;
        }
        size = j->size();
        stack_.emplace_back(j, path);
        return true;
    }
    void endList() override { pop(); }
    // Keys starting with $ are not handed out. Reading a key by its name marks it as used, so one
    // that the caller passes over is reported at endMap.
    bool beginMap(const char* name, std::vector<std::string>& keys) override {
        Path path;
        const Json* j = take(name, path);
        if (!j) return false;
        if (!j->is_object()) { wrong(path, "an object", *j); return false; }
        keys.clear();
        for (auto it = j->begin(); it != j->end(); ++it)
            if (!it.key().starts_with("$")) keys.push_back(it.key());
        stack_.emplace_back(j, path);
        return true;
    }
    void endMap() override { pop(); }
    // Looks without taking: neither the cursor nor the used keys change, so the caller must still
    // read the value or reject it. 3 is Integer and 3.0 is Number.
    ValueShape shape(const char* name) override {
        const Frame& f = stack_.back();
        const Json* j = nullptr;
        if (!name) {
            if (f.node->is_array() && f.cursor < f.node->size()) j = &(*f.node)[f.cursor];
        } else if (f.node->is_object()) {
            if (auto it = f.node->find(name); it != f.node->end()) j = &*it;
        }
        if (!j) return ValueShape::Absent;
        switch (j->type()) {
            case Json::value_t::null: return ValueShape::Null;
            case Json::value_t::boolean: return ValueShape::Bool;
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned: return ValueShape::Integer;
            case Json::value_t::number_float: return ValueShape::Number;
            case Json::value_t::string: return ValueShape::Text;
            case Json::value_t::array: return ValueShape::List;
            case Json::value_t::object: return ValueShape::Object;
            default: return ValueShape::Null;
        }
    }
    // Consumes what it refuses. For a list the cursor moves on, so the next read gets the
    // following element; a key is marked as used, or closing the record would report it again as
    // unknown.
    void reject(const char* name, const std::string& expected) override {
        Frame& f = stack_.back();
        if (!name) {
            // A list element of no fitting shape: it is skipped.
            if (f.node->is_array() && f.cursor < f.node->size()) {
                wrong(concat(pathOf(stack_.size() - 1), "/", f.cursor), expected, (*f.node)[f.cursor]);
                ++f.cursor;
            }
            return;
        }
        std::string path = pathOf(stack_.size() - 1) + "/" + name;
        auto it = f.node->is_object() ? f.node->find(name) : f.node->end();
        if (it == f.node->end()) {
            if (reported_.insert(path).second) ctx_.sink->error(path, "expected " + expected + ", got nothing");
        } else {
            f.use(name);
            wrong(path, expected, *it);
        }
    }

private:
    // Where a value sits ("/objects/3/components/0/fields/speed"), made into text only
    // when an error line or a later report needs it: a file holds many thousands.
    struct Path {
        const JsonReader* reader = nullptr;
        // An index and not a pointer, since stack_ may move its frames when it grows. str() needs
        // the frame to be still on the stack.
        size_t frame = 0;            // the frame that holds the value
        const char* name = nullptr;  // its key there, or else
        size_t index = 0;            // its place in a list
        std::string str() const {
            return reader->pathOf(frame) + "/" + (name ? std::string(name) : std::to_string(index));
        }
        operator std::string() const { return str(); }
    };

    // One open container. name and used refer to the caller's text without copying it, so names,
    // map keys among them, must stay alive until the frame is popped.
    struct Frame {
        Frame(const Json* n, const char* k, size_t i) : node(n), name(k), index(i) {}
        Frame(const Json* n, const Path& p) : Frame(n, p.name, p.index) {}
        const Json* node;
        const char* name;  // the key (or else the index) of this node in its parent
        size_t index;
        size_t cursor = 0;
        std::vector<std::string_view> used;
        void use(std::string_view key) {
            if (std::find(used.begin(), used.end(), key) == used.end()) used.push_back(key);
        }
        bool isUsed(std::string_view key) const { return std::find(used.begin(), used.end(), key) != used.end(); }
    };

    std::string pathOf(size_t frame) const {
        std::string s = rootWhere_;
        for (size_t k = 1; k <= frame; ++k) {
            s += '/';
            s += stack_[k].name ? std::string(stack_[k].name) : std::to_string(stack_[k].index);
        }
        return s;
    }

    const Json* take(const char* name, Path& path) {
        Frame& f = stack_.back();
        // Filled before the cursor moves, so the index is that of the element returned: the third
        // element gets 2 while the cursor goes on to 3.
        path = {this, stack_.size() - 1, name, f.cursor};
        if (!name) {
            if (!f.node->is_array() || f.cursor >= f.node->size()) return nullptr;
            return &(*f.node)[f.cursor++];
        }
        auto it = f.node->find(name);
        if (it == f.node->end()) return nullptr;
        f.use(name);
        return &*it;
    }

    void pop() {
        checkUnknown(stack_.back());
        stack_.pop_back();
    }

    // f must be a frame inside stack_, since its index is worked out from its address. Keys
    // starting with $ are not reported, and lists have no keys to check.
    void checkUnknown(const Frame& f) {
        if (!f.node->is_object()) return;
        for (auto it = f.node->begin(); it != f.node->end(); ++it)
            if (!it.key().starts_with("$") && !f.isUsed(it.key()))
                ctx_.sink->error(pathOf(size_t(&f - stack_.data())) + "/" + it.key(), "unknown field \"" + it.key() + "\"");
    }

    void wrong(const std::string& path, const std::string& expected, const Json& got) {
        // One line per field: a rule broken by a value that was already refused is not news.
        if (!reported_.insert(path).second) return;
        ctx_.sink->error(path, "expected " + expected + ", got " + shortDump(got));
    }

    // Hand-written 3.0 is taken as 3, while 2.5 is refused. The size test keeps the cast to int in
    // range, beyond which its result would be undefined.
    void readInt(const Json& j, const Path& path, int& v) {
        if (j.is_number_integer()) {
            if (auto x = intValue(j)) v = *x;
            else wrong(path, "a whole number in the int range", j);
        } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() &&
                   std::fabs(j.get<double>()) < 2147483647.0) {
            v = int(j.get<double>());
        } else {
            wrong(path, "a whole number", j);
        }
    }

    // Tests the whole list before writing, so out is untouched on failure. out needs room for maxN
    // values; the number written is the list's own size.
    bool numbers(const Json& j, const Path& path, float* out, size_t minN, size_t maxN) {
        bool ok = j.is_array() && j.size() >= minN && j.size() <= maxN;
        if (ok)
            for (const auto& e : j) ok = ok && e.is_number() && std::isfinite(e.get<float>());
        if (!ok) {
            wrong(path, minN == maxN ? concat("a list of ", minN, " numbers") : concat("a list of ", minN, " to ", maxN, " numbers"), j);
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
        return true;
    }

    static bool parseHex(const std::string& s, Color& c) {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // "#ff8000" has three pairs and gives 255, 128 and 0; alpha keeps its 255 and becomes 1.
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            auto [p, ec] = std::from_chars(s.data() + 1 + 2 * i, s.data() + 3 + 2 * i, v[i], 16);
            // from_chars stops quietly at a bad digit: for "1g" it gives 1 without an error, and
            // the end pointer alone shows that a character was left.
            if (ec != std::errc() || p != s.data() + 3 + 2 * i) return false;
        }
        c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }

    ReadContext& ctx_;
    std::string rootWhere_;
    std::vector<Frame> stack_;
    std::unordered_set<std::string> reported_;
};

Json number(float f) { return jsonNumber(f); }

}  // namespace

// Content stays legible: 0.7f is written as 0.7, not 0.699999988.
Json jsonNumber(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    // to_chars gives the shortest digits that read back as the same float; parsed as a double,
    // "0.7" then prints as 0.7 again.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return double(f);
    *p = 0;
    double d = std::strtod(buf, nullptr);
    // Whole numbers lose their fraction: 2.0f is written as 2. The limit keeps the cast within
    // long long; larger ones stay doubles.
    if (d == std::floor(d) && std::fabs(d) < 1e15) return (long long)d;
    return d;
}

namespace {

// Builds a JSON tree from fields. The top of stack_ is the container being filled. The pointers
// lead into the tree itself and stay good because a list does not grow while one of its elements
// is open.
class JsonWriter final : public FieldVisitor {
public:
    JsonWriter(Json& root, const RefNamer& namer, std::unordered_map<const void*, std::string>& ids)
        : namer_(namer), ids_(ids) {
        root = Json::object();
        stack_.push_back(&root);
    }

    void value(const char* name, bool& v) override { put(name, v); }
    void value(const char* name, int& v) override { put(name, v); }
    void value(const char* name, float& v) override { put(name, number(v)); }
    void value(const char* name, double& v) override { put(name, v); }
    void value(const char* name, std::string& v) override { put(name, v); }
    void value(const char* name, Vec2& v) override { put(name, Json::array({number(v.x), number(v.y)})); }
    void value(const char* name, Vec3& v) override { put(name, Json::array({number(v.x), number(v.y), number(v.z)})); }
    void value(const char* name, Color& v) override {
        put(name, Json::array({number(v.r), number(v.g), number(v.b), number(v.a)}));
    }
    // Four numbers, which the reader takes as a quaternion; three would be Euler angles.
    void value(const char* name, Quat& v) override {
        put(name, Json::array({number(v.x), number(v.y), number(v.z), number(v.w)}));
    }
    void enumValue(const char* name, int& v, std::span<const EnumEntry> names) override {
        for (const auto& e : names)
            if (e.value == v) { put(name, e.name); return; }
        put(name, v);
    }
    void reference(const char* name, RefBase& ref, const RefKind&) override {
        const Object* o = ref.object();
        put(name, o ? namer_(o) : Json(nullptr));
    }
    void asset(const char* name, AssetRefBase& ref, const AssetKind&) override {
        // A deferred reference has a path but no asset yet, so without this load it would be
        // written as null.
        loadDeferred(ref);
        put(name, ref.asset ? Json(ref.asset->path()) : Json(nullptr));
    }
    bool beginRecord(const char* name) override {
        stack_.push_back(&put(name, Json::object()));
        return true;
    }
    void endRecord() override { stack_.pop_back(); }
    void sharedRecord(const char* name, std::shared_ptr<void>& record, const SharedRecordOps& ops) override {
        if (!record) { put(name, nullptr); return; }
        if (auto it = ids_.find(record.get()); it != ids_.end()) {
            put(name, Json{{"$ref", it->second}});
            return;
        }
        std::string id = concat("r", ids_.size() + 1);
        // Noted before the fields are visited: a record that leads back to itself then ends in a
        // "$ref" instead of recursing forever. Ids run r1, r2 and on, by the size of the map.
        ids_[record.get()] = id;
        stack_.push_back(&put(name, Json{{"$id", id}}));
        ops.visit(record.get(), *this);
        stack_.pop_back();
    }
    bool beginList(const char* name, size_t&, bool) override {
        stack_.push_back(&put(name, Json::array()));
        return true;
    }
    void endList() override { stack_.pop_back(); }
    bool beginMap(const char* name, std::vector<std::string>&) override {
        stack_.push_back(&put(name, Json::object()));
        return true;
    }
    void endMap() override { stack_.pop_back(); }

private:
    Json& put(const char* name, Json v) {
        Json& cur = *stack_.back();
        if (name) return cur[name] = std::move(v);
        cur.push_back(std::move(v));
        return cur.back();
    }

    const RefNamer& namer_;
    std::unordered_map<const void*, std::string>& ids_;
    std::vector<Json*> stack_;
};

// Shared records are kept whole by diffJson, because a part of one would lack an "$id" that is
// equal on both sides.
bool isPlainObject(const Json& j) { return j.is_object() && !j.contains("$id") && !j.contains("$ref"); }

}  // namespace

void readFields(const Json& fields, const std::string& where, ReadContext& ctx, const VisitFn& visit) {
    if (!fields.is_object()) {
        ctx.sink->error(where, "expected an object of fields, got " + shortDump(fields));
        return;
    }
    JsonReader r(ctx, fields, where);
    visit(r);
    r.finish();
}

// sharedIds belongs to the caller, so several calls with one map write a shared record once and
// then refer to it. It is keyed by address, so the records must stay alive between such calls.
Json writeFields(const VisitFn& visit, const RefNamer& namer, std::unordered_map<const void*, std::string>& sharedIds) {
    Json out;
    JsonWriter w(out, namer, sharedIds);
    visit(w);
    return out;
}

// Keeps what differs from the defaults, going into plain objects and comparing lists whole.
// {"speed": 5, "pos": {"x": 1, "y": 2}} against {"speed": 5, "pos": {"x": 0, "y": 2}} gives
// {"pos": {"x": 1}}. A key found just in the defaults leaves no trace.
Json diffJson(const Json& value, const Json& defaults) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
        auto d = defaults.find(it.key());
        if (d == defaults.end()) {
            out[it.key()] = *it;
        } else if (isPlainObject(*it) && isPlainObject(*d)) {
            Json sub = diffJson(*it, *d);
            if (!sub.empty()) out[it.key()] = std::move(sub);
        } else if (*it != *d) {
            out[it.key()] = *it;
        }
    }
    return out;
}

}  // namespace sb::detail
