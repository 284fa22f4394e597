#pragma once
// The desktop window with its GL context. Opening it starts SDL's video; attaching it
// to a world gives the world's renderer the GL backend and its input the devices.
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace sb {

class World;

struct WindowSettings {
    std::string title = "Sidebrawl";
    int width = 1280, height = 720;  // logical pixels
    bool fullscreen = false;
    bool vsync = true;
    bool openGlEs = false;           // ES 3.0 only, as on phones; else desktop GL first
};

class Window {
public:
    // Null with `error` set when SDL, the window or the GL context cannot be made.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Vec2 size() const;          // logical pixels, where pointers and the overlay live
    Vec2 drawableSize() const;  // GL pixels (larger on high-DPI screens)
    bool fullscreen() const;
    void setFullscreen(bool on);
    bool vsync() const;
    int refreshRate() const;    // Hz, 0 when unknown
    // The window opens hidden and shows on the first swap, so the first picture seen is
    // a drawn frame, never what the window held before.
    void swap();

    // Gives the world the GL renderer and the devices; the window takes them back when
    // it closes, so close it before the world goes.
    bool attach(World& world, std::string& error);
    void detach();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Window();
};

}  // namespace sb
