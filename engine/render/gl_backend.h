#pragma once
// The OpenGL backend (3.3 core on the desktop, ES 3.0 feature set). Needs a current
// GL context; the window makes one.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace sb {

struct GlSurface {
    std::function<Vec2()> screenSize;    // logical window size
    std::function<Vec2()> drawableSize;  // pixels
    bool es = false;                     // an OpenGL ES context
};

// Null with `error` set when GL cannot be loaded or the shaders fail.
std::unique_ptr<RenderBackend> makeGlBackend(GlSurface surface, std::string& error);

}  // namespace sb
