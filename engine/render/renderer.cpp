#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace sb {

namespace {

class NullBackend : public RenderBackend {
public:
    explicit NullBackend(Vec2 size) : size_(size) {}
    const char* name() const override { return "null"; }
    Vec2 screenSize() const override { return size_; }
    Vec2 drawableSize() const override { return size_; }
    void render(const RenderFrame& f, RenderStats& s) override {
        // Counts what a real backend would issue, so headless runs report comparable figures.
        s = {};
        s.meshes = int(f.opaque.size() + f.transparent.size());
        for (const auto* list : {&f.opaque, &f.transparent})
            for (const auto& item : *list) s.triangles += long(item.mesh->triangleCount());
        if (f.shadows)
            for (const auto& item : f.opaque) s.shadowDrawCalls += item.castShadows ? 1 : 0;
        for (const auto& b : f.particles) {
            ++s.particleSystems;
            s.particles += int(b.system->particleCount());
        }
        s.overlayQuads = f.overlay ? int(f.overlay->quads().size()) : 0;
        s.drawCalls = s.meshes + s.shadowDrawCalls + s.particleSystems + (f.overlay ? f.overlay->batchCount() : 0);
    }
    bool capture(const RenderFrame&, int, Picture&, std::string& error) override {
        error = "screen capture needs a window (this run is headless)";
        return false;
    }

private:
    Vec2 size_;
};

}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend(Vec2 screenSize) { return std::make_unique<NullBackend>(screenSize); }

Renderer::Renderer(World& world) : world_(world), backend_(makeNullBackend()) {}
Renderer::~Renderer() = default;

Renderer& Renderer::of(World& world) {
    if (Renderer* r = world.service<Renderer>()) return *r;
    Renderer& r = world.setService(std::make_unique<Renderer>(world));
    world.addHook(Phase::FrameStart, [&r] { r.overlay_.beginFrame(r.screenSize()); }, &r);
    world.addHook(Phase::Render, [&r] { r.renderNow(); }, &r);
    return r;
}

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : makeNullBackend();
}

bool Renderer::headless() const { return std::string_view(backend_->name()) == "null"; }

void Renderer::setQuality(int index) {
    int n = int(qualityPresets().size());
    if (index < 0 || index >= n) {
        logError("Renderer: no quality preset ", index, " (0 to ", n - 1, "); using ", std::clamp(index, 0, n - 1));
        index = std::clamp(index, 0, n - 1);
    }
    quality_ = index;
}

const QualityPreset& Renderer::preset() const { return qualityPresets()[size_t(quality_)]; }

void Renderer::add(MeshRenderer* r) {
    if (std::find(meshRenderers_.begin(), meshRenderers_.end(), r) == meshRenderers_.end()) meshRenderers_.push_back(r);
}
void Renderer::remove(MeshRenderer* r) { std::erase(meshRenderers_, r); }
void Renderer::add(ParticleSystem* p) {
    if (std::find(particleSystems_.begin(), particleSystems_.end(), p) == particleSystems_.end()) particleSystems_.push_back(p);
}
void Renderer::remove(ParticleSystem* p) { std::erase(particleSystems_, p); }

RenderFrame Renderer::buildFrame() const {
    RenderFrame f;
    f.ambient = ambient_;
    f.preset = preset();
    f.overlay = &overlay_;
    Camera* cam = Camera::main(world_);
    Vec3 camPos, camFwd = Vec3::forward();
    if (cam) {
        f.hasCamera = true;
        f.cameraPosition = camPos = cam->object().position();
        f.cameraRotation = cam->object().rotation();
        camFwd = cam->object().forward();
        f.fieldOfView = cam->fieldOfView;
        f.nearPlane = cam->nearClipPlane;
        f.farPlane = cam->farClipPlane;
        f.clearColor = cam->backgroundColor;
    }
    if (Light* light = world_.findActive<Light>()) {
        f.hasLight = true;
        f.lightDirection = light->direction().normalized();
        f.lightColor = light->color;
        f.lightIntensity = light->intensity;
        f.shadows = light->shadows && f.preset.shadows;
        f.shadowStrength = light->shadowStrength;
        f.shadowDistance = light->shadowDistance;
    }
    if (!f.hasCamera) return f;
    for (MeshRenderer* r : meshRenderers_) {
        const Mesh* mesh = r->meshData();
        if (!mesh || mesh->indices.empty()) continue;
        const SceneObject& o = r->object();
        const Material& m = r->currentMaterial();
        const Mat4 model = o.drawnToWorld();
        const Vec3 at = model.transformPoint({});
        RenderFrame::Item item{mesh, &m, model, r->castShadows, Vec3::dot(at - camPos, camFwd), r->sortingOrder};
        (m.blend == BlendMode::Transparent ? f.transparent : f.opaque).push_back(item);
        if (f.shadows && r->castShadows && m.blend != BlendMode::Transparent) f.shadowCasters.push_back({mesh, model});
    }
    std::stable_sort(f.transparent.begin(), f.transparent.end(), [](const RenderFrame::Item& a, const RenderFrame::Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.viewDepth > b.viewDepth;
    });
    for (ParticleSystem* p : particleSystems_)
        if (p->particleCount() > 0) f.particles.push_back({p, p->texture ? p->texture.shared() : nullptr});
    return f;
}

void Renderer::addOverlayPainter(std::function<void(Overlay&)> paint, const void* owner) {
    painters_.push_back({std::move(paint), owner});
}

void Renderer::removeOverlayPainters(const void* owner) {
    for (Painter& p : painters_)
        if (p.owner == owner) p.paint = nullptr;
    if (!painting_) std::erase_if(painters_, [](const Painter& p) { return !p.paint; });
}

void Renderer::renderNow() {
    // Painters removed meanwhile are only marked, so the walk skips none.
    painting_ = true;
    for (size_t i = 0; i < painters_.size(); ++i)
        if (painters_[i].paint) {
            auto paint = painters_[i].paint;  // the list may grow and move while it runs
            paint(overlay_);
        }
    painting_ = false;
    std::erase_if(painters_, [](const Painter& p) { return !p.paint; });
    RenderFrame f = buildFrame();
    backend_->render(f, stats_);
    for (const Shot& s : shots_) {
        std::string error;
        Picture img;
        if (backend_->capture(f, s.scale, img, error) && savePng(img, s.path, error))
            log("Screenshot saved: ", s.path, " (", img.width(), "x", img.height(), ")");
        else
            logError("Screenshot failed: ", error);
    }
    shots_.clear();
}

bool Renderer::capture(int scale, Picture& out, std::string& error) {
    if (scale < 1) {
        error = "screen capture scale must be 1 or more, got " + std::to_string(scale);
        return false;
    }
    return backend_->capture(buildFrame(), scale, out, error);
}

bool Renderer::captureToFile(const std::string& path, int scale, std::string& error) {
    Picture img;
    return capture(scale, img, error) && savePng(img, path, error);
}

void Renderer::requestScreenshot(std::string path, int scale) {
    if (scale < 1) {
        logError("Screenshot failed: scale must be 1 or more, got ", scale);
        return;
    }
    shots_.push_back({std::move(path), scale});
}

}  // namespace sb
