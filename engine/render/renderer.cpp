/*
 * Turns the mesh renderers, particle systems and lights of a world into one reused RenderFrame and
 * passes it to a backend that draws it or merely counts it. Renderer::of hooks the overlay reset
 * to the frame's start and renderNow to the render phase. renderNow runs the overlay painters,
 * builds the frame, renders it, then serves the queued screenshots from that same frame. Gathering
 * does the culling, the choice of detail, the batching and the sorting, and keeps its buffers
 * between frames. Frame items hold bare pointers to meshes and materials, so a frame must not
 * outlast them.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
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
        // Batches cover only the opaque items in view, which lie first in the list, so the last
        // batch's end is their count.
        size_t inView = f.opaqueBatches.empty() ? 0 : f.opaqueBatches.back().end;
        s.meshes = int(inView + f.transparent.size());
        for (size_t i = 0; i < inView; ++i) s.triangles += long(f.opaque[i].mesh->triangleCount());
        for (const auto& item : f.transparent) s.triangles += long(item.mesh->triangleCount());
        // Walks the whole opaque list, since casters out of view still enter the shadow map, and
        // takes each caster as a draw of its own.
        if (f.shadows)
            for (const auto& item : f.opaque) s.shadowDrawCalls += item.castShadows ? 1 : 0;
        // Transparent items draw in runs of one mesh and material.
        s.meshDraws = int(f.opaqueBatches.size());
        // Only neighbours are compared, because the blending order may not change: meshes A A B A
        // of one material make three draws.
        for (size_t i = 0; i < f.transparent.size(); ++i)
            if (i == 0 || f.transparent[i].mesh != f.transparent[i - 1].mesh ||
                f.transparent[i].material != f.transparent[i - 1].material)
                ++s.meshDraws;
        for (const auto& b : f.particles) {
            ++s.particleSystems;
            s.particles += int(b.system->particleCount());
        }
        s.overlayQuads = f.overlay ? int(f.overlay->quads().size()) : 0;
        s.drawCalls = s.meshDraws + s.shadowDrawCalls + s.particleSystems + (f.overlay ? f.overlay->batchCount() : 0);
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

// The per-frame work of gathering, with everything it keeps between frames so that a
// frame allocates nothing once the scene has been seen.
struct Renderer::Gathering {
    // World placements of drawn objects. A character's parts share their chain of
    // ancestors, so each object's matrix is made once a frame, not once per descendant;
    // the products are the ones SceneObject::drawnToWorld makes, in the same order.
    struct Link {
        const SceneObject* object;
        Mat4 world;
        int offsetAt;  // the nearest link with a draw offset, -1 for none
    };
    // The path from the root down to the object placed last, so a link's index is its depth.
    std::vector<Link> links;
    // The same kind of path the other way round, from the object up to its root.
    std::vector<const SceneObject*> chain;

    // Batches: one key per mesh and drawn state, numbered afresh each frame.
    struct Key {
        const Mesh* mesh;
        const Texture* texture;
        Vec2 uvScale, uvOffset;
        unsigned flags;  // lit, vertex colours, receives shadows
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        // Texture scale and offset are left out of the hash; keys that differ only there share a
        // bucket and are told apart by operator==.
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.mesh) * 31 + std::hash<const void*>()(k.texture);
            return h * 31 + k.flags;
        }
    };
    struct Slot {
        // Frame 0 marks a new slot as unseen, since batch raises the number to 1 before its first
        // use.
        uint32_t frame = 0, batch = 0;
    };
    std::unordered_map<Key, Slot, KeyHash> slots;
    uint32_t frameNumber = 0;
    std::vector<RenderFrame::Item> pending, outside;
    // batchStart holds counts first, then start positions, then the next place to write in each
    // batch.
    std::vector<uint32_t> batchOf, batchStart;

    // Reuses the links shared with the object placed before. After root, torso, arm, a leg under
    // the same torso keeps two links and makes one new matrix. The result refers to `links` or to
    // `scratch`, so it holds only until the next call.
    const Mat4& drawnPlacement(const SceneObject& o, Mat4& scratch) {
        chain.clear();
        for (const SceneObject* p = &o; p; p = p->parent()) chain.push_back(p);
        size_t n = chain.size(), common = 0;
        while (common < links.size() && common < n && links[common].object == chain[n - 1 - common]) ++common;
        links.resize(common);
        for (size_t k = common; k < n; ++k) {
            const SceneObject* p = chain[n - 1 - k];
            Mat4 local = Mat4::trs(p->localPosition(), p->localRotation(), p->localScale());
            // An object's own offset replaces an inherited one; without either the index stays -1.
            int offsetAt = p->hasOwnDrawOffset() ? int(k) : (k ? links[k - 1].offsetAt : -1);
            links.push_back({p, k ? links[k - 1].world * local : local, offsetAt});
        }
        const Link& l = links.back();
        if (l.offsetAt < 0) return l.world;
        // The links store matrices without any offset, so the nearest one is applied exactly once,
        // however deep the object lies below its holder.
        scratch = links[size_t(l.offsetAt)].object->drawOffset().apply(l.world);
        return scratch;
    }

    // The material's colour is not part of the key, so items differing only in colour share a
    // batch. Lit and receiving shadows without vertex colours gives flags 1 + 4 = 5.
    static Key keyOf(const RenderFrame::Item& item) {
        const Material& m = *item.material;
        unsigned flags = (m.lit ? 1u : 0u) | (m.vertexColors ? 2u : 0u) | (m.receiveShadows ? 4u : 0u);
        return {item.mesh, m.mainTexture.get(), m.mainTextureScale, m.mainTextureOffset, flags};
    }

    // Moves `pending` into `out` batch by batch, the batches in the order of their first
    // item.
    void batch(std::vector<RenderFrame::Item>& out, std::vector<RenderFrame::Batch>& batches, bool together) {
        if (!together) {
            // Gathering order stays as it is here, with no sorting by depth.
            out = pending;
            for (uint32_t i = 0; i < out.size(); ++i) batches.push_back({i, i + 1});
            return;
        }
        // A counting sort by key. Items A B A B B get batch numbers 0 1 0 1 1 and counts 2 and 3,
        // which become starts 0 and 2 and the batches [0, 2) and [2, 5).
        ++frameNumber;
        batchOf.resize(pending.size());
        batchStart.clear();
        for (size_t i = 0; i < pending.size(); ++i) {
            Slot& slot = slots[keyOf(pending[i])];
            // A slot last used in an earlier frame is renumbered when first met, which spares
            // clearing the map every frame.
            if (slot.frame != frameNumber) slot = {frameNumber, uint32_t(batchStart.size())}, batchStart.push_back(0);
            batchOf[i] = slot.batch;
            ++batchStart[slot.batch];
        }
        uint32_t at = 0;
        for (uint32_t& start : batchStart) {
            uint32_t count = start;
            start = at;
            batches.push_back({at, at + count});
            at += count;
        }
        out.resize(pending.size());
        // Each start moves on as its batch fills, so batchStart no longer holds the starts after
        // this loop; `batches` took its own copies above.
        for (size_t i = 0; i < pending.size(); ++i) out[batchStart[batchOf[i]]++] = pending[i];
        // Near to far within a batch, so the depth test spares the shading of hidden parts.
        for (const RenderFrame::Batch& b : batches)
            std::sort(out.begin() + b.begin, out.begin() + b.end, [](const RenderFrame::Item& x, const RenderFrame::Item& y) {
                // std::sort does not keep the order of equals, so the sequence decides between
                // equal depths and the picture stays steady.
                return x.viewDepth != y.viewDepth ? x.viewDepth < y.viewDepth : x.sequence < y.sequence;
            });
        // Keys of meshes and textures long gone would pile up otherwise.
        if (slots.size() > 4096) slots.clear();
    }

    // Expects the frame's lists emptied and its camera, preset and shadow fields already set, as
    // buildFrame does; it only appends to shadowCasters and transparent.
    void gather(RenderFrame& f, const std::vector<MeshRenderer*>& renderers, Vec2 drawable, bool batching) {
        float aspect = drawable.y > 0 ? drawable.x / drawable.y : 1.0f;
        Mat4 viewProj = Mat4::perspective(f.fieldOfView, aspect, f.nearPlane, f.farPlane) *
                        Mat4::lookAt(f.cameraPosition, f.cameraRotation);
        Frustum view(viewProj);
        Vec3 camFwd = f.cameraRotation * Vec3::forward();
        // Pixels a unit spans at one unit's depth, in the scene's own target.
        // Sizes are judged against the meshes' own tolerance: a preset that allows more
        // sees every part smaller, so coarser copies are chosen sooner.
        const float detail = kDetailTolerancePixels / std::max(1e-3f, f.preset.detailTolerancePixels);
        // With a detail factor of 1, a height of 720, render scale 1 and 60 degrees this is 360 /
        // 0.577, about 624; a radius of 0.5 at depth 10 then spans about 31 pixels.
        float pixelsPerUnit =
            detail * drawable.y * f.preset.renderScale * 0.5f / std::tan(f.fieldOfView * kDegToRad * 0.5f);
        // No depth enters here: a 1024 texel map over a distance of 40 gives 25.6 texels per unit,
        // before the detail factor. The lower bound keeps a zero distance from dividing.
        float texelsPerUnit = detail * float(f.preset.shadowMapSize) / std::max(1e-3f, f.shadowDistance);
        // Objects may have moved since the last gathering, so no matrix is carried over from it.
        links.clear();
        pending.clear();
        outside.clear();
        Mat4 scratch;
        uint32_t sequence = 0;
        for (MeshRenderer* r : renderers) {
            const Mesh* mesh = r->meshData();
            // Renderers skipped here take no sequence number and do not count as culled.
            if (!mesh || mesh->indices.empty()) continue;
            const Material& m = r->currentMaterial();
            // This reference dies with the next call, so the caster and the item below both copy
            // the matrix.
            const Mat4& model = drawnPlacement(r->object(), scratch);
            const MeshBounds& b = mesh->bounds();
            Vec3 centre, extent;
            worldBox(model, b.centre, b.halfExtents, centre, extent);
            const bool opaque = m.blend != BlendMode::Transparent;
            const bool inView = view.mayShow(centre, extent);
            // Casters count wherever the camera looks: their shadows may fall into view.
            if (f.shadows && opaque && r->castShadows) f.shadowCasters.push_back({mesh, model});
            // A transparent item casts no shadow and is done once out of view; an opaque one goes
            // on to the `outside` list.
            if (!inView) {
                ++f.culled;
                if (!opaque) continue;
            }
            float radius = 0;
            // The radius only serves to choose among detail levels, so a mesh without a coarser
            // copy skips the work.
            if (mesh->coarser) {
                float scale = 0;
                for (int c = 0; c < 3; ++c)
                    scale = std::max(scale, Vec3(model.at(0, c), model.at(1, c), model.at(2, c)).sqrLength());
                // The longest axis of the matrix decides, so a stretched part is not judged too
                // small: scales 1, 3 and 2 leave 9 as the largest square, and a round radius of
                // 0.5 becomes 1.5.
                radius = mesh->roundRadius * std::sqrt(scale);
            }
            // The depth used for sorting is taken at the object's origin, while the detail level
            // below goes by the centre of its box.
            RenderFrame::Item item{mesh, &m, model, r->castShadows,
                                   Vec3::dot(model.transformPoint({}) - f.cameraPosition, camFwd), r->sortingOrder,
                                   sequence++};
            if (!inView) {
                item.mesh = &mesh->forPixels(radius * texelsPerUnit);
                outside.push_back(item);
                continue;
            }
            // Nearer than the near plane, a part is as big as it gets.
            float depth = Vec3::dot(centre - f.cameraPosition, camFwd);
            item.mesh = &mesh->forPixels(depth > f.nearPlane ? radius * pixelsPerUnit / depth : 1e9f);
            (opaque ? pending : f.transparent).push_back(item);
        }
        batch(f.opaque, f.opaqueBatches, batching);
        // Added only after batching, so no batch covers these items and the last batch's end still
        // separates them from the visible ones.
        f.opaque.insert(f.opaque.end(), outside.begin(), outside.end());
        std::sort(f.transparent.begin(), f.transparent.end(), [](const RenderFrame::Item& a, const RenderFrame::Item& b) {
            // Sorting order outranks depth, then the farther item comes first so that nearer ones
            // blend over it. Order 0 at depths 5 and 9 and order 1 at depth 20 draw as 9, 5, 20.
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
            return a.sequence < b.sequence;
        });
    }
};

Renderer::Renderer(World& world) : world_(world), backend_(makeNullBackend()) {}
// Defined here because the unique_ptr can only delete a Gathering where that type is complete.
Renderer::~Renderer() = default;

Renderer& Renderer::of(World& world) {
    if (Renderer* r = world.service<Renderer>()) return *r;
    Renderer& r = world.setService(std::make_unique<Renderer>(world));
    // Picks up lights that are already on when the renderer is made; later ones come through
    // watch.
    r.lights_ = world.findAllActive<Light>();
    // Both hooks hold a bare reference, so the renderer must live as long as they can run.
    world.addHook(Phase::FrameStart, [&r] { r.overlay_.beginFrame(r.screenSize()); }, &r);
    world.addHook(Phase::Render, [&r] { r.renderNow(); }, &r);
    return r;
}

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    // A null backend selects the recorder, so backend_ is never null and is used elsewhere without
    // a check.
    backend_ = backend ? std::move(backend) : makeNullBackend();
}

bool Renderer::headless() const { return std::string_view(backend_->name()) == "null"; }

// An index of 5 with three presets is reported and becomes 2. The report comes even while the
// quality is pinned, though the stored index then stays.
void Renderer::setQuality(int index) {
    int n = int(qualityPresets().size());
    if (index < 0 || index >= n) {
        logError("Renderer: no quality preset ", index, " (0 to ", n - 1, "); using ", std::clamp(index, 0, n - 1));
        index = std::clamp(index, 0, n - 1);
    }
    if (!qualityPinned_) quality_ = index;
}

void Renderer::pinQuality(int index) {
    // The pin is lifted first so that setQuality takes the new index even when another was pinned
    // before.
    qualityPinned_ = false;
    setQuality(index);
    qualityPinned_ = true;
}

const QualityPreset& Renderer::preset() const { return qualityPresets()[size_t(quality_)]; }

void Renderer::add(MeshRenderer* r) {
    // A renderer already listed keeps its place, and the second add does nothing.
    if (!rendererSlots_.emplace(r, meshRenderers_.size()).second) return;
    meshRenderers_.push_back(r);
}

// A scene's thousands of parts come and go at once: removal leaves a hole, closed up
// (in order) before the next gathering.
void Renderer::remove(MeshRenderer* r) {
    auto it = rendererSlots_.find(r);
    if (it == rendererSlots_.end()) return;
    // Nothing moves, so the slots of all other renderers stay right until the holes are closed.
    meshRenderers_[it->second] = nullptr;
    rendererSlots_.erase(it);
    rendererHoles_ = true;
}

// Must run before gathering, which follows every pointer without a null check. [A, null, C]
// becomes [A, C], and C's slot goes from 2 to 1.
void Renderer::closeRendererHoles() {
    if (!rendererHoles_) return;
    std::erase(meshRenderers_, nullptr);
    for (size_t i = 0; i < meshRenderers_.size(); ++i) rendererSlots_[meshRenderers_[i]] = i;
    rendererHoles_ = false;
}
void Renderer::add(ParticleSystem* p) {
    if (std::find(particleSystems_.begin(), particleSystems_.end(), p) == particleSystems_.end()) particleSystems_.push_back(p);
}
void Renderer::remove(ParticleSystem* p) { std::erase(particleSystems_, p); }
void Renderer::watch(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void Renderer::unwatch(Light* l) { std::erase(lights_, l); }

// The first light that is on; only with several does the world's order decide.
Light* Renderer::light() const {
    // With one light or none the search through the world is spared.
    if (lights_.size() < 2) return lights_.empty() ? nullptr : lights_[0];
    return world_.findActive<Light>();
}

// The frame is reused, so every field is set back before the scene fills it, and the returned
// reference shows new contents after the next call.
const RenderFrame& Renderer::buildFrame() {
    RenderFrame& f = frame_;
    f.opaque.clear();
    f.transparent.clear();
    f.opaqueBatches.clear();
    f.shadowCasters.clear();
    f.particles.clear();
    f.culled = 0;
    f.ambient = ambient_;
    f.preset = preset();
    f.overlay = &overlay_;
    f.hasCamera = false;
    f.cameraPosition = {};
    f.cameraRotation = Quat::identity();
    f.fieldOfView = 60, f.nearPlane = 0.3f, f.farPlane = 1000;
    f.clearColor = Color::black();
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
    f.hasLight = false;
    f.lightDirection = {0, -1, 0};
    f.lightColor = Color::white();
    f.lightIntensity = 1;
    f.shadows = false;
    f.shadowStrength = 0.8f, f.shadowDistance = 40;
    if (Light* light = this->light()) {
        f.hasLight = true;
        f.lightDirection = light->direction().normalized();
        f.lightColor = light->color;
        f.lightIntensity = light->intensity;
        // Both the light and the preset must allow shadows, which is why the preset is copied into
        // the frame earlier.
        f.shadows = light->shadows && f.preset.shadows;
        f.shadowStrength = light->shadowStrength;
        f.shadowDistance = light->shadowDistance;
    }
    // Without a camera the lists stay empty, while the light settings and overlay are still passed
    // on; holes wait for a later build.
    if (!f.hasCamera) return f;
    if (!gathering_) gathering_ = std::make_unique<Gathering>();
    closeRendererHoles();
    gathering_->gather(f, meshRenderers_, backend_->drawableSize(), batching_);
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
    // During the walk in renderNow an erase would shift later painters under its index, so they
    // are only marked and swept afterwards.
    if (!painting_) std::erase_if(painters_, [](const Painter& p) { return !p.paint; });
}

void Renderer::renderNow() {
    // Painters removed meanwhile are only marked, so the walk skips none.
    painting_ = true;
    // The size is read anew each time, so a painter added by another one still paints in this
    // frame.
    for (size_t i = 0; i < painters_.size(); ++i)
        if (painters_[i].paint) {
            auto paint = painters_[i].paint;  // the list may grow and move while it runs
            paint(overlay_);
        }
    painting_ = false;
    std::erase_if(painters_, [](const Painter& p) { return !p.paint; });
    const RenderFrame& f = buildFrame();
    backend_->render(f, stats_);
    // Set after rendering because the backend may reset the stats, as NullBackend does.
    stats_.culled = f.culled;
    // One failed shot does not hold up the others, and all are dropped afterwards, so none is
    // tried again.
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
    // Builds the frame anew but runs no painters, so the overlay appears as it stands at the time
    // of the call.
    return backend_->capture(buildFrame(), scale, out, error);
}

bool Renderer::captureToFile(const std::string& path, int scale, std::string& error) {
    Picture img;
    // Nothing is written when the capture fails, and `error` comes from whichever step failed.
    return capture(scale, img, error) && savePng(img, path, error);
}

void Renderer::requestScreenshot(std::string path, int scale) {
    if (scale < 1) {
        logError("Screenshot failed: scale must be 1 or more, got ", scale);
        return;
    }
    // Only queued here; the next renderNow to reach its shots takes it.
    shots_.push_back({std::move(path), scale});
}

}  // namespace sb
