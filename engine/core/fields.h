#pragma once
// Field reflection. Every component and record declares its fields once:
//
//   template <class Visit> void fields(Visit& v) {
//       v("speed", speed);          // defaults come only from the member initialisers
//       v("target", target);
//   }
//
// One concrete visitor type, FieldVisitor, reduces every field kind to a small set of
// virtual calls; content reading, writing, copying and the state dump implement it.
#include <array>
#include <concepts>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace sb {

class FieldVisitor;

// What a field holds in the file being read, for fields that take one of several shapes.
enum class ValueShape { Unknown, Absent, Null, Bool, Integer, Number, Text, List, Object };

// Enumerations are read and written by name. Declare the names next to the enum:
//   inline std::span<const EnumEntry> enumNames(UNITSTATE*) { static constexpr EnumEntry e[] = {...}; return e; }
struct EnumEntry {
    const char* name;
    int value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    { enumNames(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

template <class T>
concept Record = requires(T& t, FieldVisitor& v) { t.fields(v); };

// What a reference field may point at.
struct RefKind {
    const char* typeName;
    bool toSceneObject;              // a scene object rather than a component
    bool (*accepts)(Object*);        // is this object of the field's type
};

struct AssetKind {
    const char* typeName;
    bool (*accepts)(const Asset*);
    bool onFirstUse = false;  // read from its file when first used, not with the content naming it
};

struct SharedRecordOps {
    const char* typeName;
    std::shared_ptr<void> (*make)();
    void (*visit)(void* record, FieldVisitor& v);
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void value(const char* name, bool& v) = 0;
    virtual void value(const char* name, int& v) = 0;
    virtual void value(const char* name, float& v) = 0;
    // Clocks: game time after an hour no longer fits a float to the millisecond. A visitor
    // that knows only floats sees one; a value it sets comes back.
    virtual void value(const char* name, double& v) {
        float f = float(v);
        value(name, f);
        if (f != float(v)) v = f;
    }
    virtual void value(const char* name, std::string& v) = 0;
    virtual void value(const char* name, Vec2& v) = 0;
    virtual void value(const char* name, Vec3& v) = 0;
    virtual void value(const char* name, Color& v) = 0;
    virtual void value(const char* name, Quat& v) = 0;
    virtual void enumValue(const char* name, int& v, std::span<const EnumEntry> names) = 0;
    virtual void reference(const char* name, RefBase& ref, const RefKind& kind) = 0;
    virtual void asset(const char* name, AssetRefBase& ref, const AssetKind& kind) = 0;

    // A nested record by value. Answer false to skip its fields.
    virtual bool beginRecord(const char* name) = 0;
    virtual void endRecord() = 0;
    // A record held by reference: the visitor may replace the pointer (reading, copying)
    // and keeps one object per identity, so a record shared by two fields stays shared.
    virtual void sharedRecord(const char* name, std::shared_ptr<void>& record, const SharedRecordOps& ops) = 0;
    // A list: answer false to leave it alone; otherwise set size to the element count to
    // visit (a fixed-size array ignores a changed size). Elements are visited with a null name.
    virtual bool beginList(const char* name, size_t& size, bool fixedSize) = 0;
    virtual void endList() = 0;
    // A map keyed by text: answer false to leave it alone; otherwise set keys to the
    // entries to visit (entries not named stay). Entries are visited by their key.
    virtual bool beginMap(const char* name, std::vector<std::string>& keys) = 0;
    virtual void endMap() = 0;
    // A value read into a record broke one of the record's rules: `expected` says what
    // the field should hold. Only readers report it.
    virtual void reject(const char* /*name*/, const std::string& /*expected*/) {}
    // A field of several possible shapes (a std::variant): readers answer the shape the
    // file gives; other visitors answer Unknown and are told the alternative held, which
    // they may change (copying).
    virtual ValueShape shape(const char* /*name*/) { return ValueShape::Unknown; }
    virtual void alternative(size_t& /*index*/) {}

    template <class T>
    void operator()(const char* name, T& v) { visitField(*this, name, v); }
    // A map whose new entries start as `fresh` rather than as T{}.
    template <class T>
    void operator()(const char* name, std::map<std::string, T>& v, const T& fresh) { visitField(*this, name, v, fresh); }
};

template <class T>
concept Leaf = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, double> ||
               std::same_as<T, std::string> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
               std::same_as<T, Color> || std::same_as<T, Quat>;

template <Leaf T>
void visitField(FieldVisitor& v, const char* name, T& x) { v.value(name, x); }

template <NamedEnum E>
void visitField(FieldVisitor& v, const char* name, E& x) {
    int i = int(x);
    v.enumValue(name, i, enumNames(static_cast<E*>(nullptr)));
    x = E(i);
}

// Defined where SceneObject is complete, so that ObjectRef fields compile without it.
const RefKind& sceneObjectRefKind();

template <class T>
const RefKind& refKindOf() {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return sceneObjectRefKind();
    } else {
        static const RefKind kind{typeid(T).name(), false, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }};
        return kind;
    }
}

template <class T>
void visitField(FieldVisitor& v, const char* name, Ref<T>& x) { v.reference(name, x, refKindOf<T>()); }

template <class T>
const AssetKind& assetKindOf() {
    static const AssetKind kind{typeid(T).name(),
                                [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }};
    return kind;
}

template <class T>
void visitField(FieldVisitor& v, const char* name, AssetRef<T>& x) { v.asset(name, x, assetKindOf<T>()); }

template <Record T>
void visitField(FieldVisitor& v, const char* name, T& x) {
    if (v.beginRecord(name)) {
        x.fields(v);
        v.endRecord();
    }
}

template <Record T>
const SharedRecordOps& sharedOpsOf() {
    static const SharedRecordOps ops{typeid(T).name(), [] { return std::shared_ptr<void>(std::make_shared<T>()); },
                                     [](void* r, FieldVisitor& v) { static_cast<T*>(r)->fields(v); }};
    return ops;
}

template <Record T>
void visitField(FieldVisitor& v, const char* name, std::shared_ptr<T>& x) {
    std::shared_ptr<void> p = x;
    v.sharedRecord(name, p, sharedOpsOf<T>());
    x = std::static_pointer_cast<T>(p);
}

template <class T>
void visitField(FieldVisitor& v, const char* name, std::vector<T>& x) {
    size_t n = x.size();
    if (!v.beginList(name, n, false)) return;
    x.resize(n);
    for (auto& e : x) visitField(v, nullptr, e);
    v.endList();
}

// vector<bool> has no element references.
inline void visitField(FieldVisitor& v, const char* name, std::vector<bool>& x) {
    size_t n = x.size();
    if (!v.beginList(name, n, false)) return;
    x.resize(n);
    for (size_t i = 0; i < x.size(); ++i) {
        bool b = x[i];
        v.value(nullptr, b);
        x[i] = b;
    }
    v.endList();
}

template <class T, size_t N>
void visitField(FieldVisitor& v, const char* name, std::array<T, N>& x) {
    size_t n = N;
    if (!v.beginList(name, n, true)) return;
    for (auto& e : x) visitField(v, nullptr, e);
    v.endList();
}

template <class T>
void visitField(FieldVisitor& v, const char* name, std::map<std::string, T>& x, const T& fresh = T{}) {
    std::vector<std::string> keys;
    for (const auto& kv : x) keys.push_back(kv.first);
    if (!v.beginMap(name, keys)) return;
    for (const auto& k : keys) visitField(v, k.c_str(), x.try_emplace(k, fresh).first->second);
    v.endMap();
}

// std::monostate in a variant stands for "not given".
inline void visitField(FieldVisitor&, const char*, std::monostate&) {}

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
bool fitsShape(ValueShape s) {
    if constexpr (std::is_same_v<T, std::monostate>) return false;
    else if constexpr (std::is_same_v<T, bool>) return s == ValueShape::Bool;
    else if constexpr (std::is_same_v<T, int>) return s == ValueShape::Integer;
    else if constexpr (std::is_same_v<T, float>) return s == ValueShape::Integer || s == ValueShape::Number;
    else if constexpr (std::is_same_v<T, std::string> || NamedEnum<T>) return s == ValueShape::Text;
    else if constexpr (IsVector<T>::value) return s == ValueShape::List;
    else if constexpr (Record<T>) return s == ValueShape::Object;
    else return false;
}

template <class T>
const char* shapeName() {
    if constexpr (std::is_same_v<T, bool>) return "true or false";
    else if constexpr (std::is_same_v<T, int>) return "a whole number";
    else if constexpr (std::is_same_v<T, float>) return "a number";
    else if constexpr (std::is_same_v<T, std::string> || NamedEnum<T>) return "a text";
    else if constexpr (IsVector<T>::value) return "a list";
    else return "an object";
}

template <class V, size_t... I>
void emplaceAt(V& x, size_t index, std::index_sequence<I...>) {
    ((index == I ? (x.template emplace<I>(), 0) : 0), ...);
}

}  // namespace detail

// The alternative is chosen by the shape in the file: the first that fits.
template <class... Ts>
void visitField(FieldVisitor& v, const char* name, std::variant<Ts...>& x) {
    ValueShape s = v.shape(name);
    if (s == ValueShape::Absent) return;
    if (s == ValueShape::Unknown) {
        size_t index = x.index();
        v.alternative(index);
        if (index != x.index()) detail::emplaceAt(x, index, std::index_sequence_for<Ts...>{});
        std::visit([&](auto& held) { visitField(v, name, held); }, x);
        return;
    }
    bool done = false;
    auto tryOne = [&]<class T>(T*) {
        if (done || !detail::fitsShape<T>(s)) return;
        if (!std::holds_alternative<T>(x)) x.template emplace<T>();
        visitField(v, name, std::get<T>(x));
        done = true;
    };
    (tryOne(static_cast<Ts*>(nullptr)), ...);
    if (done) return;
    std::string expected;
    size_t n = 0, count = ((std::is_same_v<Ts, std::monostate> ? 0 : 1) + ...);
    auto describe = [&]<class T>(T*) {
        if constexpr (!std::is_same_v<T, std::monostate>) {
            expected += n == 0 ? "" : n + 1 == count ? " or " : ", ";
            expected += detail::shapeName<T>();
            ++n;
        }
    };
    (describe(static_cast<Ts*>(nullptr)), ...);
    v.reject(name, expected);
}

// Declares fields in a way that instantiates cleanly for FieldVisitor only.
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.fields(v); };

}  // namespace sb
