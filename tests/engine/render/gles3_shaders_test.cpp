// The phones' path: every program the GL backend builds compiles and links on an OpenGL
// ES 3.0 context (here Mesa's, through EGL), whatever shaders the backend has by then. The
// test draws, at every quality preset, all the backend draws (lit meshes and their shadows,
// a transparent quad, particles, overlay shapes and text), then asks GL for each program it
// holds and for the sources of its shaders, so a shader added later is checked with no
// change here.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"

namespace {

struct BuiltProgram {
    GLuint id;
    bool linked;
    std::vector<std::string> sources;   // of its shaders
    std::vector<bool> compiled;
};

std::vector<BuiltProgram> programsInTheContext() {
    std::vector<BuiltProgram> out;
    // GL hands out small names; the backend makes a handful.
    for (GLuint id = 1; id < 4096; ++id) {
        if (!glIsProgram(id)) continue;
        BuiltProgram p{id, false, {}, {}};
        GLint linked = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        p.linked = linked == GL_TRUE;
        GLuint shaders[8];
        GLsizei count = 0;
        glGetAttachedShaders(id, 8, &count, shaders);  // deleted after linking, still attached
        for (GLsizei i = 0; i < count; ++i) {
            GLint ok = 0, length = 0;
            glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &ok);
            glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
            std::string source(size_t(std::max(length, 1)), '\0');
            glGetShaderSource(shaders[i], length, nullptr, source.data());
            source.resize(std::strlen(source.c_str()));
            p.sources.push_back(source);
            p.compiled.push_back(ok == GL_TRUE);
        }
        out.push_back(std::move(p));
    }
    return out;
}

TEST(Gles3Shaders, EveryProgramTheBackendBuildsCompilesAndLinksOnAnEs30Context) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    sb::LogCapture log;
    sb::World world;
    sb::WindowSettings settings;
    settings.width = 160;
    settings.height = 120;
    settings.vsync = false;
    settings.openGlEs = true;
    std::string error;
    std::unique_ptr<sb::Window> window = sb::Window::open(settings, error);
    if (!window) GTEST_SKIP() << "no ES 3.0 context here: " << error;
    // A shader that does not build stops the backend here: a failure, never a skip.
    ASSERT_TRUE(window->attach(world, error)) << error;
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;

    sb::SceneObject* cam = world.create("Camera");
    cam->setPosition({0, 6, -6});
    cam->add<sb::Camera>();
    cam->lookAt({0, 0, 0});
    auto shape = [&](sb::PrimitiveType type, sb::Vec3 at, bool lit) {
        sb::SceneObject* o = world.create("Shape");
        o->setPosition(at);
        auto* r = o->add<sb::MeshRenderer>();
        r->mesh = type;
        r->material().lit = lit;
        return r;
    };
    shape(sb::PrimitiveType::Plane, {0, 0, 0}, true);
    shape(sb::PrimitiveType::Box, {0, 1.5f, 0}, true);
    shape(sb::PrimitiveType::Quad, {1, 1, -1}, false)->material().blend = sb::BlendMode::Transparent;
    sb::SceneObject* sun = world.create("Sun");
    sun->add<sb::Light>();
    sun->setRotation(sb::Quat::lookRotation({0.3f, -1, 0.2f}));
    auto* sparks = world.create("Sparks")->add<sb::ParticleSystem>();
    sparks->bursts = {{0, 20}};
    auto font = sb::Font::defaultFont();
    ASSERT_TRUE(font);

    const int presets = int(sb::qualityPresets().size());
    for (int q = 0; q < presets; ++q) {
        SCOPED_TRACE(sb::qualityPresets()[size_t(q)].name);
        sb::Renderer& renderer = sb::Renderer::of(world);
        renderer.setQuality(q);
        world.frame(1.0f / 60);
        renderer.overlay().drawRect({4, 4, 20, 10}, sb::Color{1, 0, 0, 0.5f});
        renderer.overlay().drawText(*font, "Es", {10, 60}, 20, sb::Color::white());
        world.frame(1.0f / 60);
        sb::Picture shot;
        EXPECT_TRUE(renderer.capture(1, shot, error)) << error;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    const std::vector<BuiltProgram> programs = programsInTheContext();
    EXPECT_GE(programs.size(), 3u) << "the scene's, the overlay's and the shadow map's at least";
    for (const BuiltProgram& p : programs) {
        SCOPED_TRACE("program " + std::to_string(p.id));
        EXPECT_TRUE(p.linked);
        EXPECT_EQ(p.sources.size(), 2u) << "a vertex and a fragment shader";
        for (size_t i = 0; i < p.sources.size(); ++i) {
            EXPECT_TRUE(p.compiled[i]) << p.sources[i];
            EXPECT_EQ(p.sources[i].rfind("#version 300 es\n", 0), 0u) << p.sources[i].substr(0, 80);
        }
    }
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
    std::printf("[ ES 3.0 ] %s: %zu programs built, each compiled and linked\n", version.c_str(), programs.size());
}

}  // namespace
