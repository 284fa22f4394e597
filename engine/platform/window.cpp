/*
 * Opens a hidden SDL window with a GL context and lends it to a world. attach() gives the world a
 * GL backend, an input source and a display density, which all call back into this window;
 * detach() takes them out again. The destructor detaches before it deletes the context, so the
 * renderer lets go of the backend while its context still exists. The stored world pointer is set
 * only while attached, which makes a repeated detach() do nothing.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/display_density.h"
#include "engine/input/sdl_input.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"

namespace sb {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool es = false;
    // True only when vsync was asked for and SDL accepted the swap interval.
    bool vsync = false;
    bool fullscreen = false;
    bool shown = false;  // after the first swap
    World* world = nullptr;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
    detach();
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    // SDL's video stays up for the rest of the process: stopping it unloads the GL
    // driver, whose still-referenced memory leak checkers would then report as lost.
}

std::unique_ptr<Window> Window::open(const WindowSettings& s, std::string& error) {
    // Runs for the first window only, as the video is left running when a window closes.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return nullptr;
        }
        // One load of our own keeps the GL library from going with the last window.
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            error = std::string("cannot load the OpenGL library: ") + SDL_GetError();
            return nullptr;
        }
    }
    // The constructor is private, so make_unique cannot reach it. From here on an early return
    // frees whatever was made, through the destructor.
    std::unique_ptr<Window> w(new Window());
    Impl& m = *w->impl_;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Desktop GL 3.3 core first, then ES 3.0 (what phones and some drivers offer).
    const struct { int profile, major, minor; } tries[] = {
        {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    std::string why;
    for (const auto& t : tries) {
        if (s.openGlEs && t.profile != SDL_GL_CONTEXT_PROFILE_ES) continue;
        // SDL reads these attributes when it creates the window, so each try sets them afresh and
        // makes a new window rather than reusing the failed one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The scene draws into its own targets; the window needs colour only.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        m.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
        if (!m.window) {
            why = SDL_GetError();
            continue;
        }
        m.context = SDL_GL_CreateContext(m.window);
        if (m.context) {
            m.es = t.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        // Copied before the window is destroyed, since that call may replace SDL's error text.
        // When both tries fail, the message carries the last one's reason.
        why = SDL_GetError();
        SDL_DestroyWindow(m.window);
        m.window = nullptr;
    }
    if (!m.context) {
        error = "cannot make a window with OpenGL 3.3 or ES 3.0: " + why;
        return nullptr;
    }
    m.fullscreen = s.fullscreen;
    // The interval applies to the current context, which creating it has just made this one. A
    // driver that refuses leaves vsync() false, and the window still opens.
    m.vsync = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!s.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

Vec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

bool Window::fullscreen() const { return impl_->fullscreen; }

void Window::setFullscreen(bool on) {
    // The flag follows SDL's success, so after a failed switch the next toggle still starts from
    // the window's real state.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
    else logError("Window: cannot switch fullscreen: ", SDL_GetError());
}

bool Window::vsync() const { return impl_->vsync; }

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    // The index is negative on failure and must be checked before it is used to ask for the mode.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::swap() {
    SDL_GL_SwapWindow(impl_->window);
    if (!impl_->shown) {
        SDL_ShowWindow(impl_->window);
        impl_->shown = true;
    }
}

namespace {
// The display's density as SDL reports it, turned into window pixels (fewer than the
// display's on a high-DPI desktop, where the drawable is larger than the window).
class SdlDisplayDensity : public DisplayDensity {
public:
    explicit SdlDisplayDensity(const Window& window, SDL_Window* sdl) : window_(window), sdl_(sdl) {}
    float pixelsPerInch() const override {
        float diagonal = 0;
        const int display = SDL_GetWindowDisplayIndex(sdl_);
        // Written as a negated comparison so that NaN is turned away along with zero and negative
        // values.
        if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0)) return 0;
        const Vec2 logical = window_.size(), drawable = window_.drawableSize();
        // A 220 dpi display with a window 1440 wide and a drawable 2880 wide gives 220 * 1440 /
        // 2880 = 110 per window pixel. A drawable of no width skips the division.
        return drawable.x > 0 ? diagonal * logical.x / drawable.x : diagonal;
    }

private:
    const Window& window_;
    SDL_Window* sdl_;
};
}  // namespace

bool Window::attach(World& world, std::string& error) {
    GlSurface surface{[this] { return size(); }, [this] { return drawableSize(); }, impl_->es};
    auto backend = makeGlBackend(std::move(surface), error);
    // Nothing in the world has been touched yet, so a failure leaves its renderer, input and
    // density as they were.
    if (!backend) return false;
    Renderer::of(world).setBackend(std::move(backend));
    auto windowEvents = [this](const void* raw) {
        const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
        // Key repeats are skipped, or holding F11 would flip the window back and forth.
        if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
        bool f11 = e.key.keysym.sym == SDLK_F11;
        bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
        if (!f11 && !altEnter) return false;
        setFullscreen(!fullscreen());
        return true;
    };
    Input::of(world).addSource(std::make_unique<SdlInput>(windowEvents, [this] { return size(); }));
    DisplayDensity::install(world, std::make_unique<SdlDisplayDensity>(*this, impl_->window));
    // Kept as a plain pointer: the world must outlive the attachment, because detach() reaches
    // through it.
    impl_->world = &world;
    return true;
}

void Window::detach() {
    World* w = impl_->world;
    if (!w) return;
    // Cleared first, so the window counts as detached from here on. Services the world does not
    // have are skipped.
    impl_->world = nullptr;
    if (Renderer* r = w->service<Renderer>()) r->setBackend(nullptr);
    if (Input* in = w->service<Input>()) in->clearSources();
    DisplayDensity::uninstall(*w);
}

}  // namespace sb
