/*
 * Converts message arguments to the types handlers take, and looks up component types by name. The
 * handlers built by ComponentTypeBuilder call the argAs overload for their parameter; each
 * overload returns false and leaves out untouched when the argument does not fit, and the handler
 * then logs through reportBadArgument instead of calling the method.
 */
#include "engine/core/component_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/scene_object.h"

namespace sb {

namespace detail {

bool argAs(const MessageArg& a, float& out) {
    if (auto* f = std::get_if<float>(&a.value)) { out = *f; return true; }
    if (auto* i = std::get_if<int>(&a.value)) { out = float(*i); return true; }
    return false;
}

bool argAs(const MessageArg& a, int& out) {
    if (auto* i = std::get_if<int>(&a.value)) { out = *i; return true; }
    // The fraction is cut off toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = std::get_if<float>(&a.value)) { out = int(*f); return true; }
    return false;
}

// Goes through the int conversion, so 0.5 becomes 0 and reads as false, while -1 reads as true.
bool argAs(const MessageArg& a, bool& out) {
    int i = 0;
    if (!argAs(a, i)) return false;
    out = i != 0;
    return true;
}

bool argAs(const MessageArg& a, std::string& out) {
    if (auto* s = std::get_if<std::string>(&a.value)) { out = *s; return true; }
    return false;
}

bool argAs(const MessageArg& a, ObjectRef& out) {
    if (auto* o = std::get_if<ObjectRef>(&a.value)) { out = *o; return true; }
    // An empty argument means no object here, whereas the number and text overloads refuse it.
    if (a.empty()) { out = nullptr; return true; }
    return false;
}

bool argAs(const MessageArg& a, SceneObject*& out) {
    ObjectRef r;
    if (!argAs(a, r)) return false;
    // May be null although the conversion succeeded, so a handler taking a pointer has to check
    // it.
    out = r.get();
    return true;
}

void reportBadArgument(const Component& c, std::string_view message, const MessageArg& a) {
    logError("message \"", message, "\" to ", c.type().name, " on '", c.object().path(), "' cannot take ",
             a.kindName());
}

}  // namespace detail

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::all() const {
    std::vector<const ComponentType*> out;
    for (const auto& t : types_) out.push_back(t.get());
    // types_ is in order of first use, which can vary between builds; sorting by name makes the
    // list repeatable.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

std::string ComponentRegistry::demangledName(const std::type_info& t) {
    int status = 0;
    // The result comes from malloc, hence the free below; on failure it is null and the raw name
    // is used.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : t.name();
    std::free(d);
    // Engine types go by their plain name.
    if (out.rfind("sb::", 0) == 0) out = out.substr(4);
    return out;
}

}  // namespace sb
