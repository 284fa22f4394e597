#pragma once
// The world's renderer: gathers cameras, lights, mesh renderers and particles once a
// frame and hands them to a backend (OpenGL with a window, a recorder without one).
// Also holds the ambient light, the quality preset, the 2D overlay and screen capture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/overlay.h"
#include "engine/render/quality.h"
#include "engine/render/texture.h"

namespace sb {

class World;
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
    int particleSystems = 0;  // systems with particles out
    int particles = 0;
    int overlayQuads = 0;
    long triangles = 0;
};

// What one frame shows, in plain engine terms.
struct RenderFrame {
    struct Item {
        const Mesh* mesh;
        const Material* material;
        Mat4 model;
        bool castShadows;
        float viewDepth;  // along the camera's forward, units
        int sortingOrder;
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
    std::vector<Item> opaque, transparent;  // transparent ones far to near
    std::vector<ShadowCaster> shadowCasters;  // only when `shadows`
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
    size_t activeMeshRenderers() const { return meshRenderers_.size(); }
    RenderFrame buildFrame() const;
    void renderNow();

    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);

private:
    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    AmbientLight ambient_;
    int quality_ = kDefaultQuality;
    Overlay overlay_;
    RenderStats stats_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<ParticleSystem*> particleSystems_;
    struct Painter { std::function<void(Overlay&)> paint; const void* owner; };
    std::vector<Painter> painters_;
    bool painting_ = false;
    struct Shot { std::string path; int scale; };
    std::vector<Shot> shots_;
};

// Records frames without drawing, for headless runs and tests.
std::unique_ptr<RenderBackend> makeNullBackend(Vec2 screenSize = {1280, 720});

}  // namespace sb
