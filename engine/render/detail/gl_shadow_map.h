#pragma once
// The directional light's shadow map: its depth target, the light's view-projection
// and the depth-only program that fills it. Private to the GL backend.
//
// The map holds what the frame lists as shadow casters (the still scenery: moving units
// cast none and keep their blob shadows), and is drawn again only when that changes: a
// caster moved, came or went, the light or the map's size changed, or the camera left
// the region the map covers. The region steps along a grid, so the camera's follow
// redraws it once every few units of travel rather than every frame.
#include <GL/glew.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/renderer.h"

namespace sb::detail {

// The light's view and orthographic projection over the region around `focus` that a
// shadow `distance` covers.
Mat4 lightViewProj(Vec3 lightDirection, float distance, Vec3 focus);

// Where the shadowed region centres for a camera: half the shadow distance ahead of it.
Vec3 shadowFocus(const RenderFrame& f);

// The region's centre for the wanted `focus`: `current` while the focus stays within
// one grid step of it on every axis, else the focus snapped to the grid.
Vec3 shadowRegionCentre(Vec3 focus, Vec3 current, bool haveCurrent, float step);

class GlShadowMap {
public:
    // A mesh's vertex array and index count, from the backend's mesh cache.
    struct MeshBinding {
        GLuint vao;
        GLsizei count;
    };
    using MeshLookup = std::function<MeshBinding(const Mesh&)>;
    using Compiler = GlCompiler;

    GlShadowMap() = default;
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    bool init(const Compiler& compile, std::string& error);
    // Brings the map up to date with the frame, drawing it only when what it holds
    // changed; counts the draws in `stats`. May leave the shadow framebuffer bound.
    void update(const RenderFrame& f, const MeshLookup& mesh, RenderStats& stats);

    // GLSL for the scene's fragment shader: declares the map's uniforms and
    // `float lightVisible(vec4 lightPos, vec3 normal, vec3 toLight)`, 0 shadowed to 1 lit,
    // filtered over `taps` lookups: 0 (always lit, no map), 4 or 9.
    static std::string samplingSource(int taps);
    static constexpr int kTapCounts[] = {0, 4, 9};
    // The lookups the scene's receivers need this frame: 0 without shadows or while the
    // map holds nothing, else 9 for the `wide` filter and 4 for the narrow one.
    int taps(bool shadows, bool wide) const;
    // Sets `program`'s light matrix and map uniforms and binds the map to texture unit 1
    // (a lit stand-in when shadows are off); leaves unit 0 active. `program` is in use.
    void bindForScene(GLuint program, bool shadows);

    // Drops what is kept about a mesh that no longer exists.
    void forgetMesh(uint64_t id) { bounds_.erase(id); }

    int size() const { return size_; }
    const Mat4& lightMatrix() const { return lightMatrix_; }

private:
    struct Caster {
        uint64_t mesh, version;
        Mat4 model;
        bool operator==(const Caster& o) const;
    };
    void ensureTarget(int size);
    void freeTarget();
    void draw(const MeshLookup& mesh, RenderStats& stats);
    // The mesh's bounding sphere about its origin.
    float radiusOf(const Mesh& m);

    GLuint program_ = 0;
    GLint mvpLoc_ = -1;
    GLuint fbo_ = 0, depth_ = 0, standIn_ = 0;
    int size_ = 0;
    Mat4 lightMatrix_;
    // What the map holds now, to tell whether the next frame needs a redraw.
    bool drawn_ = false;
    Vec3 centre_, lightDirection_;
    float distance_ = 0;
    std::vector<Caster> casters_, seen_;
    std::vector<const RenderFrame::ShadowCaster*> inside_;  // this frame's, in the region
    struct Bound {
        uint64_t version = 0;
        float radius = 0;
    };
    std::unordered_map<uint64_t, Bound> bounds_;
    // The scene programs' uniform locations, looked up on first use.
    struct Locations {
        GLuint program;
        GLint lightViewProj, map, bias;
    };
    std::vector<Locations> locations_;
};

}  // namespace sb::detail
