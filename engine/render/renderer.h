#pragma once
// The world's renderer: gathers cameras, lights, mesh renderers and particles once a
// frame and hands them to a backend (OpenGL with a window, a recorder without one).
// Also holds the ambient light, the quality preset, the 2D overlay and screen capture.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/overlay.h"
#include "engine/render/quality.h"
#include "engine/render/texture.h"

namespace sb {

class World;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
struct Mesh;
struct Material;
struct Particle;

// Gradient ambient light: sky from above, equator from the sides, ground from below.
struct AmbientLight {
    Color sky = {0.55f, 0.62f, 0.75f, 1};
    Color equator = {0.40f, 0.40f, 0.42f, 1};
    Color ground = {0.22f, 0.20f, 0.18f, 1};
};

struct RenderStats {
    int drawCalls = 0;        // everything, shadow pass included
    int shadowDrawCalls = 0;
    int meshes = 0;           // mesh renderers drawn
    int meshDraws = 0;        // the scene pass's draws of them, each of one batch
    int culled = 0;           // mesh renderers left out, wholly outside the camera's view
    int particleSystems = 0;  // systems with particles out
    int particles = 0;
    int overlayQuads = 0;
    long triangles = 0;
};

// What one frame shows, in plain engine terms.
struct RenderFrame {
    struct Item {
        const Mesh* mesh;  // the detail level its size on screen needs
        const Material* material;
        Mat4 model;
        bool castShadows;
        float viewDepth;  // along the camera's forward, units
        int sortingOrder;
        uint32_t sequence;  // gathering order, kept among equals
    };
    // Items [begin, end) of a list that one instanced draw shows: one mesh, and one
    // material but for its colour.
    struct Batch {
        uint32_t begin, end;
    };
    // Draws into the light's shadow map wherever the camera looks: an opaque renderer
    // with castShadows.
    struct ShadowCaster {
        const Mesh* mesh;
        Mat4 model;
    };
    struct ParticleBatch {
        const ParticleSystem* system;
        std::shared_ptr<Texture> texture;
    };

    bool hasCamera = false;
    Vec3 cameraPosition;
    Quat cameraRotation;
    float fieldOfView = 60, nearPlane = 0.3f, farPlane = 1000;
    Color clearColor = Color::black();

    bool hasLight = false;
    Vec3 lightDirection = {0, -1, 0};
    Color lightColor = Color::white();
    float lightIntensity = 1;
    bool shadows = false;
    float shadowStrength = 0.8f, shadowDistance = 40;

    AmbientLight ambient;
    QualityPreset preset{};
    // Opaque items: first those in view, batch by batch, then those outside it, which
    // only the shadow pass draws (a shadow may fall into view from outside), at the
    // detail the shadow map's texels need.
    std::vector<Item> opaque, transparent;  // transparent ones far to near, in view only
    std::vector<Batch> opaqueBatches;
    std::vector<ShadowCaster> shadowCasters;  // only when `shadows`
    int culled = 0;  // mesh renderers outside the view
    std::vector<ParticleBatch> particles;
    const Overlay* overlay = nullptr;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Logical window size (overlay and pointer space) and the drawable size in pixels.
    virtual Vec2 screenSize() const = 0;
    virtual Vec2 drawableSize() const = 0;
    virtual void render(const RenderFrame& frame, RenderStats& stats) = 0;
    // Draws the frame again off screen at `scale` times the drawable size.
    virtual bool capture(const RenderFrame& frame, int scale, Picture& out, std::string& error) = 0;
};

class Renderer {
public:
    explicit Renderer(World& world);
    ~Renderer();

    // The world's renderer, made on first use with the recording backend and hooked
    // into the frame (overlay reset at frame start, drawing at render).
    static Renderer& of(World& world);
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    bool headless() const;

    void setAmbient(Color sky, Color equator, Color ground) { ambient_ = {sky, equator, ground}; }
    const AmbientLight& ambient() const { return ambient_; }

    // Out-of-range indices are clamped, with an error line.
    void setQuality(int index);
    // Holds `index` for the rest of the run whatever setQuality asks later (measurements).
    void pinQuality(int index);
    int quality() const { return quality_; }
    const QualityPreset& preset() const;

    Overlay& overlay() { return overlay_; }
    // Called in order each frame just before drawing, after the scene's own overlay
    // calls, so what they add (the interface, adverts) lies on top.
    void addOverlayPainter(std::function<void(Overlay&)> paint, const void* owner);
    void removeOverlayPainters(const void* owner);
    Vec2 screenSize() const { return backend_->screenSize(); }

    // Capture of the current scene (with the overlay) at `scale` times the window.
    bool capture(int scale, Picture& out, std::string& error);
    // Written to a PNG at the end of this frame's rendering; logs the outcome.
    void requestScreenshot(std::string path, int scale = 1);
    bool captureToFile(const std::string& path, int scale, std::string& error);

    const RenderStats& stats() const { return stats_; }
    size_t activeMeshRenderers() const { return rendererSlots_.size(); }
    // Off: every opaque item a batch of its own (one draw each), to compare pictures.
    void setBatching(bool on) { batching_ = on; }
    // This frame's gathering, into vectors kept from frame to frame.
    const RenderFrame& buildFrame();
    void renderNow();

    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);
    void watch(Light* l);
    void unwatch(Light* l);

private:
    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    AmbientLight ambient_;
    int quality_ = kDefaultQuality;
    bool qualityPinned_ = false;
    bool batching_ = true;
    Overlay overlay_;
    RenderStats stats_;
    std::vector<MeshRenderer*> meshRenderers_;  // in the order they were switched on
    std::unordered_map<const MeshRenderer*, size_t> rendererSlots_;
    bool rendererHoles_ = false;
    void closeRendererHoles();
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Light*> lights_;  // switched on
    Light* light() const;
    struct Painter { std::function<void(Overlay&)> paint; const void* owner; };
    std::vector<Painter> painters_;
    bool painting_ = false;
    struct Shot { std::string path; int scale; };
    std::vector<Shot> shots_;
    struct Gathering;
    std::unique_ptr<Gathering> gathering_;
    RenderFrame frame_;
};

// Records frames without drawing, for headless runs and tests.
std::unique_ptr<RenderBackend> makeNullBackend(Vec2 screenSize = {1280, 720});

}  // namespace sb
