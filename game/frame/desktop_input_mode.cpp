#include "game/frame/desktop_input_mode.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "game/frame/input_manager.h"

[[maybe_unused]] static const auto desktopInputModeType = sb::registerComponent<DesktopInputMode>("DesktopInputMode");

// The manager's own switch to touch ran in its awake, just before this: applying here
// and not at start lets the first screen shown see the desktop's device.
void DesktopInputMode::onEnable() {
    world().addHook(sb::Phase::FrameStart, [this] { Apply(); }, this);
    Apply();
}

void DesktopInputMode::onDisable() { world().removeHooks(this); }

void DesktopInputMode::Apply() {
    const sb::ActiveDevice* device = sb::ActiveDevice::find(world());
    if (!device) return;
    InputManager* manager = get<InputManager>();
    if (!manager) {
        if (!reported_) sb::logError("DesktopInputMode: no InputManager on \"", object().name(), "\"");
        reported_ = true;
        return;
    }
    switch (device->device) {
    case sb::InputDevice::Keyboard: manager->inputType = INPUTTYPE::KEYBOARD; break;
    case sb::InputDevice::Joypad: manager->inputType = INPUTTYPE::JOYPAD; break;
    case sb::InputDevice::Touch: manager->inputType = INPUTTYPE::TOUCHSCREEN; break;
    }
}
