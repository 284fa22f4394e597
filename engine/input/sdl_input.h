#pragma once
// Keyboard, mouse, touch and SDL game controllers as device events. Needs SDL's video
// and game-controller subsystems up (the window does that).
#include <functional>
#include <memory>

#include "engine/input/input.h"

namespace sb {

class SdlInput : public InputSource {
public:
    // `windowEvents` sees each raw event first (an SDL_Event*) and answers true when it
    // used it up (resize, fullscreen toggle).
    explicit SdlInput(std::function<bool(const void* sdlEvent)> windowEvents = {});
    ~SdlInput() override;
    void poll(double now, Input& input) override;
    // Extra controller mappings in SDL's text format; answers how many were added, -1 on error.
    static int addMappings(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sb
