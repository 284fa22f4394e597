#pragma once
// A small world with a real GL window (SDL's offscreen driver through EGL unless the
// environment picks another), for tests that look at pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace test {

struct GlScene {
    sb::World world;
    std::unique_ptr<sb::Window> window;  // after the world, so it closes first
    std::string error;
    bool es = false;

    explicit GlScene(bool openGlEs = false) : es(openGlEs) {}

    // False (with `error`) when no GL context can be made here. A backend that does not
    // come up on a context that was made (a shader that does not build) is a failure.
    bool open(int width = 160, int height = 120) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        sb::WindowSettings s;
        s.width = width;
        s.height = height;
        s.vsync = false;
        s.openGlEs = es;
        window = sb::Window::open(s, error);
        if (!window) return false;
        if (window->attach(world, error)) return true;
        ADD_FAILURE() << error;
        return false;
    }

    sb::Renderer& renderer() { return sb::Renderer::of(world); }

    // A camera at `position` looking along +z, unless turned.
    sb::Camera* camera(sb::Vec3 position = {0, 0, -5}, sb::Color clear = {0, 0, 0, 1}) {
        sb::SceneObject* o = world.create("Camera");
        o->setPosition(position);
        auto* c = o->add<sb::Camera>();
        c->backgroundColor = clear;
        return c;
    }

    sb::MeshRenderer* shape(sb::PrimitiveType type, sb::Vec3 position, sb::Color color, bool lit = false) {
        sb::SceneObject* o = world.create("Shape");
        o->setPosition(position);
        auto* r = o->add<sb::MeshRenderer>();
        r->mesh = type;
        r->material().color = color;
        r->material().lit = lit;
        return r;
    }

    sb::Picture frame(int scale = 1) {
        world.frame(1.0f / 60.0f);
        sb::Picture img;
        std::string err;
        EXPECT_TRUE(renderer().capture(scale, img, err)) << err;
        return img;
    }
};

#define OPEN_GL_OR_SKIP(scene, ...)                                            \
    do {                                                                       \
        if (!(scene).open(__VA_ARGS__)) GTEST_SKIP() << "no GL here: " << (scene).error; \
    } while (0)

// Channels in 0..255 for readable failures.
inline std::string rgb(const sb::Color& c) {
    return std::to_string(int(c.r * 255 + 0.5f)) + "," + std::to_string(int(c.g * 255 + 0.5f)) + "," +
           std::to_string(int(c.b * 255 + 0.5f));
}

inline bool near(const sb::Color& a, const sb::Color& b, float tol = 0.02f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace test
