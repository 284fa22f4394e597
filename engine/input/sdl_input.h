#pragma once
// Keyboard, mouse, touch and SDL game controllers as device events. Needs SDL's video
// and game-controller subsystems up (the window does that).
#include <functional>
#include <memory>
#include <string>

#include "engine/input/input.h"

namespace sb {

class SdlInput : public InputSource {
public:
    // `windowEvents` sees each raw event first (an SDL_Event*) and answers true when it
    // used it up (resize, fullscreen toggle).
    // `windowSize` turns touch positions (0..1 of the window) into window pixels.
    explicit SdlInput(std::function<bool(const void* sdlEvent)> windowEvents = {},
                      std::function<Vec2()> windowSize = {});
    ~SdlInput() override;
    void poll(double now, Input& input) override;
    // Extra controller mappings in SDL's text format; answers how many were added, -1 on error.
    static int addMappings(const std::string& path);
    // Posts `e` into SDL's event queue in the form a device would send it (touches in
    // 0..1 of `windowSize`), for tests and automation. False when SDL refuses it.
    static bool synthesize(const DeviceEvent& e, Vec2 windowSize);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sb
