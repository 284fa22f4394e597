/*
 * Keeps one record per component class, filled partly by compile-time inspection of the class and
 * partly by its registration. registerComponent asks the global registry for the record, which
 * entry creates on first use; add then gives it its chosen name, and the returned builder stores
 * message handlers in it. Records are never removed, so pointers and references to them stay good
 * as long as the registry lives.
 */
#pragma once
// Component types by name: how to make one, its fields, the messages it answers and
// which callbacks it overrides. Register each type once, in its own .cpp:
//
//   [[maybe_unused]] static const auto patrolType =
//       registerComponent<Patrol>("Patrol").answers("Ready", &Patrol::ready);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace sb {

using MessageHandler = std::function<void(Component&, const MessageArg&)>;

namespace detail {
// Converts a message argument for a handler parameter; false when it does not fit.
bool argAs(const MessageArg& a, float& out);
bool argAs(const MessageArg& a, int& out);
bool argAs(const MessageArg& a, bool& out);
bool argAs(const MessageArg& a, std::string& out);
bool argAs(const MessageArg& a, ObjectRef& out);
bool argAs(const MessageArg& a, SceneObject*& out);
void reportBadArgument(const Component& c, std::string_view message, const MessageArg& a);
}  // namespace detail

// Bits combined in ComponentType::callbacks: a type that overrides update and lateUpdate holds 1 |
// 4 = 5.
enum Callback : unsigned {
    kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4,
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // Left empty for an abstract class or one without a usable default constructor, so test it
    // before calling.
    std::function<std::unique_ptr<Component>()> create;
    void (*visitFields)(Component&, FieldVisitor&) = nullptr;
    unsigned callbacks = 0;
    std::unordered_map<std::string, MessageHandler> messages;

    // The pointer survives the adding of other messages, because an unordered_map does not move
    // its elements. Answering the same name again replaces the handler it points to.
    const MessageHandler* handler(std::string_view message) const {
        auto it = messages.find(std::string(message));
        return it == messages.end() ? nullptr : &it->second;
    }
};

template <class T>
class ComponentTypeBuilder {
public:
    // Holds only a reference to the record, so a copy of the builder kept in a static goes on
    // naming the same type after the temporary is gone.
    explicit ComponentTypeBuilder(ComponentType& t) : type_(t) {}

    // The handler may take nothing, a float, int, bool, text, a scene object or the raw argument.
    template <class R>
    ComponentTypeBuilder& answers(std::string name, R (T::*method)()) {
        // The cast is unchecked: a handler must only be given a component of the type it was
        // registered for. The argument is ignored, whatever it holds.
        type_.messages[name] = [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); };
        return *this;
    }

    template <class R, class P>
    ComponentTypeBuilder& answers(std::string name, R (T::*method)(P)) {
        using Arg = std::remove_cvref_t<P>;
        type_.messages[name] = [method, name](Component& c, const MessageArg& a) {
            T& self = static_cast<T&>(c);
            if constexpr (std::is_same_v<Arg, MessageArg>) {
                (self.*method)(a);
            } else {
                Arg v{};
                // Arg is P without const and reference, so a method taking const std::string& uses
                // the std::string overload. For a float parameter, an int 3 arrives as 3.0, while
                // text is logged and the method is not called.
                if (!detail::argAs(a, v)) { detail::reportBadArgument(c, name, a); return; }
                (self.*method)(v);
            }
        };
        return *this;
    }

    const ComponentType& type() const { return type_; }

private:
    ComponentType& type_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& global();

    template <class T>
    ComponentTypeBuilder<T> add(std::string name) {
        ComponentType& t = entry<T>();
        // entry has already filed the type under its C++ name. That key is erased before t.name
        // changes, since the old name is needed to find it; afterwards only the new name does. An
        // empty name keeps the current one.
        if (!name.empty() && t.name != name) {
            byName_.erase(t.name);
            t.name = std::move(name);
            byName_[t.name] = &t;
        }
        return ComponentTypeBuilder<T>(t);
    }

    // The type of T, registered under its C++ name on first use when nobody named it.
    template <class T>
    const ComponentType& typeOf() { return entry<T>(); }

    const ComponentType* find(std::string_view name) const;
    std::vector<const ComponentType*> all() const;

private:
    template <class T>
    ComponentType& entry() {
        static_assert(std::is_base_of_v<Component, T>, "components derive from sb::Component");
        static_assert(HasFields<T>, "declare the component's fields: template <class Visit> void fields(Visit& v)");
        // One static per T, so calls after the first return at once without a map lookup. It
        // belongs to the function rather than to a registry object, which suits the single
        // instance from global().
        static ComponentType* slot = nullptr;
        if (slot) return *slot;
        auto t = std::make_unique<ComponentType>();
        t->name = demangledName(typeid(T));
        t->type = typeid(T);
        // Decided at compile time, because new T() would not compile for the other classes.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            t->create = [] { return std::unique_ptr<Component>(new T()); };
        }
        t->visitFields = [](Component& c, FieldVisitor& v) { static_cast<T&>(c).fields(v); };
        // While T inherits update from Component, &T::update has the type void (Component::*)();
        // an override in T or in a base between them changes the class in that type and sets the
        // bit. The name must therefore be accessible here and not overloaded. The two lines below
        // work the same way.
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) t->callbacks |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) t->callbacks |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) t->callbacks |= kLateUpdate;
        // Taken before the move below, which leaves t null. The record itself stays at its heap
        // address when types_ grows.
        slot = t.get();
        byName_[slot->name] = slot;
        types_.push_back(std::move(t));
        return *slot;
    }
    static std::string demangledName(const std::type_info& t);

    // Owns the records; byName_ only points at them.
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
};

template <class T>
ComponentTypeBuilder<T> registerComponent(std::string name) {
    return ComponentRegistry::global().add<T>(std::move(name));
}

}  // namespace sb
