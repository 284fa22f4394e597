/*
 * Turns a button press into messages to other objects and calls to code listeners. A pointer click
 * or a submit goes through press(), which stops if the button is not interactable and otherwise
 * invokes the click event. The event sends each content action to the target's components, then
 * runs the listeners. The same actions are checked once at start, so wrong targets or messages are
 * logged before anyone clicks.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

namespace sb::ui {

[[maybe_unused]] static const auto buttonType = registerComponent<Button>("Button");

namespace {

// Picks the one value field that `argument` names. A Bool travels as the int 1 or 0, so handlers
// receive it as an integer.
MessageArg argumentOf(const ClickAction& a) {
    switch (a.argument) {
    case ArgumentType::None: return {};
    case ArgumentType::Int: return a.intValue;
    case ArgumentType::Float: return a.floatValue;
    case ArgumentType::Text: return a.textValue;
    case ArgumentType::Bool: return a.boolValue ? 1 : 0;
    case ArgumentType::Object: return a.objectValue;
    }
    return {};
}

// Handled by invoke() itself, so validate() does not ask for a component that answers it.
bool builtIn(const ClickAction& a) { return a.message == "SetActive"; }

bool answered(const SceneObject& target, const std::string& message) {
    for (const auto& c : target.components())
        if (!c->isDestroyed() && c->type().handler(message)) return true;
    return false;
}

}  // namespace

uint64_t ClickEvent::addListener(std::function<void()> fn) {
    // Ids start at 1 and are not reused, so an old id cannot remove a newer listener, and 0 can
    // stand for none.
    listeners_.emplace_back(++lastId_, std::move(fn));
    return lastId_;
}

void ClickEvent::removeListener(uint64_t id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool ClickEvent::validate(const SceneObject& source) const {
    bool ok = true;
    for (size_t i = 0; i < actions.size(); ++i) {
        const ClickAction& a = actions[i];
        if (!a.target) {
            logError("button '", source.path(), "': click action ", i, " (\"", a.message, "\") has no target");
            ok = false;
        } else if (!builtIn(a) && !answered(*a.target, a.message)) {
            logError("button '", source.path(), "': click action ", i, ": nothing on '", a.target->path(),
                     "' answers \"", a.message, "\"");
            ok = false;
        }
    }
    return ok;
}

void ClickEvent::invoke(const SceneObject& source) {
    // A handler may add listeners or destroy the button: run what was there at the start.
    auto actionsNow = actions;
    // Because this is a copy, a listener removed by a handler during this click still runs once
    // more.
    auto listenersNow = listeners_;
    for (const ClickAction& a : actionsNow) {
        SceneObject* target = a.target.get();
        if (!target) continue;  // reported by validate()
        if (builtIn(a)) {
            // Reads boolValue whatever `argument` says, so an action left at the default switches
            // the target off.
            target->setActive(a.boolValue);
            continue;
        }
        MessageArg arg = argumentOf(a);
        // Receivers are gathered before any handler runs, since a handler may add or remove
        // components. Each is held by Ref and looked up again below, so one destroyed by an
        // earlier handler is skipped.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : target->components())
            if (!c->isDestroyed() && c->type().handler(a.message)) receivers.emplace_back(c.get());
        if (receivers.empty())
            logError("button '", source.path(), "': nothing on '", target->path(), "' answers \"", a.message, "\"");
        for (auto& r : receivers)
            if (Component* c = r.get())
                if (const MessageHandler* h = c->type().handler(a.message)) (*h)(*c, arg);
    }
    for (auto& l : listenersNow) l.second();
}

// At start, once content has filled the fields and resolved the targets.
void Button::start() { onClick.validate(object()); }

void Button::press() {
    if (!isInteractable()) return;
    onClick.invoke(object());
}

void Button::OnPointerClick(PointerEventData&) { press(); }

void Button::OnSubmit(BaseEventData&) { press(); }

}  // namespace sb::ui
