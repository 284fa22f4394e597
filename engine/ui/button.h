#pragma once
// A button: a click (pointer released over the button that took the press) or a
// submit on the selected button runs its click actions, content's first, then the
// ones added in code, each list in the order added.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/selectable.h"

namespace sb::ui {

enum class ArgumentType { None, Int, Float, Text, Bool, Object };
inline std::span<const EnumEntry> enumNames(ArgumentType*) {
    static constexpr EnumEntry e[] = {{"None", 0}, {"Int", 1}, {"Float", 2}, {"Text", 3}, {"Bool", 4}, {"Object", 5}};
    return e;
}

// A message sent to every component of the target that answers it, even while the
// target is inactive (a button may wake a hidden panel's handler). "SetActive" with a
// Bool switches the target object itself.
struct ClickAction {
    ObjectRef target;
    std::string message;
    ArgumentType argument = ArgumentType::None;
    int intValue = 0;
    float floatValue = 0;
    std::string textValue;
    bool boolValue = false;
    ObjectRef objectValue;

    template <class Visit> void fields(Visit& v) {
        v("target", target);
        v("message", message);
        v("argument", argument);
        v("intValue", intValue);
        v("floatValue", floatValue);
        v("textValue", textValue);
        v("boolValue", boolValue);
        v("objectValue", objectValue);
    }
};

class ClickEvent {
public:
    std::vector<ClickAction> actions;  // from content

    uint64_t addListener(std::function<void()> fn);
    void removeListener(uint64_t id);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Runs the actions, then the listeners. `source` names the button in error lines.
    void invoke(const SceneObject& source);
    // Error lines for actions whose target is missing or does not answer the message.
    bool validate(const SceneObject& source) const;

private:
    std::vector<std::pair<uint64_t, std::function<void()>>> listeners_;
    uint64_t lastId_ = 0;
};

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    ClickEvent onClick;

    template <class Visit> void fields(Visit& v) {
        Selectable::fields(v);
        v("onClick", onClick.actions);
    }

    void start() override;
    // Runs the click actions when the button is usable.
    void press();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
};

}  // namespace sb::ui
