/*
 * Draws a frame with OpenGL: shadows first, then the scene into an off-screen target, then a
 * resolve, filter or plain copy to the output, and the overlay last. Drawing to the window and
 * capturing a picture share this path and differ in the framebuffer and size they hand it. GPU
 * copies of meshes and textures are made on first use, kept by id, uploaded again when the version
 * changes and deleted at the start of a frame once their owners have released them. The factory at
 * the end loads the GL functions and builds the programs, which must succeed before anything is
 * drawn. GL state such as the depth mask, scissor and sampler carries over between passes, so each
 * pass puts back what the next one relies on.
 */
#include "engine/render/gl_backend.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/detail/gl_post_filter.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/gl_instances.h"
#include "engine/render/detail/gl_shadow_map.h"
#include "engine/render/mesh.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"

namespace sb {

namespace {

// Instanced: each instance brings its model and normal matrices and its colour.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMat;
layout(location = 11) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;
uniform float uVertexColors;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
    vNormal = aNormalMat * aNormal;
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    // The tint is the same over the whole instance, so it may go in before interpolation.
    vColor = uVertexColors > 0.5 ? aTint * aColor : aTint;
    vLightPos = uLightViewProj * w;
}
)";

// The shadow map's sampling (lightVisible) goes between the declarations and main.
const char* kMeshFsDecls = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
uniform sampler2D uTex;
uniform float uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
uniform float uShadowStrength;
out vec4 oColor;
)";

// Ambient light blends by the normal's y: 0.25 gives three quarters equator and one quarter sky,
// and negative values lean to the ground colour instead. Shadow takes away direct light only, so
// at strength 0.6 a fully hidden point keeps 40% of the direct light and all of the ambient. The
// normal is normalised again because interpolation shortens it.
const char* kMeshFsMain = R"(
void main() {
    vec4 base = vColor * texture(uTex, vUv);
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uToLight), 0.0);
        float vis = 1.0 - uShadowStrength * (1.0 - lightVisible(vLightPos, n, uToLight));
        vec3 amb = n.y >= 0.0 ? mix(uEquator, uSky, n.y) : mix(uEquator, uGround, -n.y);
        oColor = vec4(base.rgb * (amb + uLightColor * ndl * vis), base.a);
    } else {
        oColor = base;
    }
}
)";

// Particles and the overlay: position, uv and colour, no light.
const char* kFlatVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// With uAlphaOnly set, a one-channel texture's red becomes opacity over white, so the vertex
// colour alone decides the hue.
const char* kFlatFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaOnly;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uAlphaOnly > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    oColor = vColor * t;
}
)";

// Nine packed floats, 36 bytes. The attribute offsets in init (0, 3 and 5 floats) depend on this
// order, so a change here must be made there too.
struct FlatVertex {
    float x, y, z, u, v, r, g, b, a;
};

// The GL side of one Mesh. A zero vao means nothing has been made yet; version is the mesh version
// last uploaded, and mesh() compares it to decide on a new upload.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
};

// An off-screen framebuffer backed by renderbuffers, which can be blitted or read back but not
// sampled as textures. Zero samples means single-sampled, and a zero fbo means not built.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
};

// A scene program, one per shadow filter, and its uniforms, looked up once.
struct MeshProgram {
    GLuint id = 0;
    // init fills this by position, so the order here must match its initialiser list.
    GLint viewProj, uvTransform, vertexColors, lit, toLight, lightColor, sky, equator, ground, shadowStrength, tex;
};

class GlBackend : public RenderBackend {
public:
    explicit GlBackend(GlSurface s) : surface_(std::move(s)) {}
    ~GlBackend() override;

    bool init(std::string& error);
    const char* name() const override { return "gl"; }
    Vec2 screenSize() const override { return surface_.screenSize(); }
    Vec2 drawableSize() const override { return surface_.drawableSize(); }
    void render(const RenderFrame& frame, RenderStats& stats) override;
    bool capture(const RenderFrame& frame, int scale, Picture& out, std::string& error) override;

private:
    GLuint compile(const char* vs, const char* fs, std::string& error);
    GLint loc(GLuint program, const char* name);
    void ensureTarget(Target& t, int w, int h, int samples, bool depth);
    void freeTarget(Target& t);
    const GpuMesh& mesh(const Mesh& m);
    GLuint texture(const Texture* t);
    void drawScene(const RenderFrame& f, const Target& target, RenderStats& stats);
    // One instanced draw of `count` instances from `first` in the pass's instance list.
    void drawMeshes(const RenderFrame::Item& like, uint32_t first, uint32_t count, RenderStats& stats);
    void drawParticles(const RenderFrame& f, const Mat4& viewProj, RenderStats& stats);
    void drawOverlay(const Overlay& o, int width, int height, RenderStats& stats);
    // Scene at `scale` of the output, then onto `outFbo` at outW x outH, then the overlay.
    void renderTo(const RenderFrame& f, GLuint outFbo, int outW, int outH, float sceneScale, RenderStats& stats);
    void flushReleased();

    GlSurface surface_;
    // Indexed like GlShadowMap::kTapCounts: what does not receive shadows, or has none to
    // receive, is drawn by the first.
    MeshProgram meshPrograms_[std::size(detail::GlShadowMap::kTapCounts)];
    // Points into meshPrograms_ and is chosen anew by drawScene, which has to run before
    // drawMeshes uses it.
    const MeshProgram* receiving_ = nullptr;  // this frame's, for shadow receivers
    // Lets drawMeshes skip needless program switches. The flat passes bind flatProgram_ without
    // updating it, so it holds true only from drawScene's uniform loop until the particles are
    // drawn.
    const MeshProgram* current_ = nullptr;    // in use
    // A software rasteriser starts on a frame's pixels only when the commands are flushed:
    // handed over every so many triangles, its threads shade while the rest is set up.
    // A tiling GPU would pay for the same flushes with extra passes over its tiles.
    bool software_ = false;
    // Not reset between frames: the count runs on until a flush clears it.
    long trianglesUnflushed_ = 0;
    static constexpr long kTrianglesPerFlush = 8000;
    GLuint flatProgram_ = 0;
    detail::GlInstances instances_;
    // Keyed by Mesh id. References to entries survive later insertions, because an unordered_map
    // does not move its elements on rehash.
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<GLuint, std::unordered_map<std::string, GLint>> locations_;
    Target scene_, resolve_, capture_;
    detail::GlShadowMap shadow_;
    // Anti-aliasing where multisampled targets fail: a filter made on first need.
    detail::GlPostFilter post_;
    enum class PostFilter { Untried, Ready, Failed } postFilter_ = PostFilter::Untried;
    bool multisampleFailed_ = false;
    bool postFilterReady();
    // One vertex array and buffer pair shared by particles and overlay, refilled for each batch.
    GLuint flatVao_ = 0, flatVbo_ = 0, flatIbo_ = 0;
    std::shared_ptr<Texture> white_ = Texture::white();
    std::shared_ptr<Texture> spot_ = Texture::softSpot();
    std::vector<FlatVertex> flat_;
    std::vector<uint32_t> flatIndices_;
    // Interface pictures never tile: sampled clamped, whatever wrap their texture keeps
    // for scrolling materials, so an edge row never bleeds in from the opposite edge.
    GLuint overlaySamplers_[2] = {0, 0};  // nearest, linear
    GLuint overlaySampler(bool smooth);
};

// Needs the GL context to be current. GL ignores the name 0 in these delete calls, so a backend
// whose init stopped halfway can be destroyed the same way.
GlBackend::~GlBackend() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    freeTarget(scene_);
    freeTarget(resolve_);
    freeTarget(capture_);
    glDeleteVertexArrays(1, &flatVao_);
    glDeleteBuffers(1, &flatVbo_);
    glDeleteBuffers(1, &flatIbo_);
    for (const MeshProgram& p : meshPrograms_) glDeleteProgram(p.id);
    glDeleteProgram(flatProgram_);
    if (overlaySamplers_[0]) glDeleteSamplers(2, overlaySamplers_);
}

// A sampler bound to a texture unit overrides the filter and wrap stored in the texture itself.
// Both samplers are made together on the first call, so checking the first one is enough.
GLuint GlBackend::overlaySampler(bool smooth) {
    if (!overlaySamplers_[0]) {
        glGenSamplers(2, overlaySamplers_);
        for (int i = 0; i < 2; ++i) {
            GLint filter = i ? GL_LINEAR : GL_NEAREST;
            glSamplerParameteri(overlaySamplers_[i], GL_TEXTURE_MIN_FILTER, filter);
            glSamplerParameteri(overlaySamplers_[i], GL_TEXTURE_MAG_FILTER, filter);
            glSamplerParameteri(overlaySamplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(overlaySamplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    return overlaySamplers_[smooth ? 1 : 0];
}

GLuint GlBackend::compile(const char* vs, const char* fs, std::string& error) {
    return detail::compileGlProgram(vs, fs, surface_.es, error);
}

// Looks a uniform up once per program and name. A missing uniform's -1 is cached as well, and GL
// silently ignores a glUniform call to location -1.
GLint GlBackend::loc(GLuint program, const char* name) {
    auto& m = locations_[program];
    auto it = m.find(name);
    if (it != m.end()) return it->second;
    GLint l = glGetUniformLocation(program, name);
    m[name] = l;
    return l;
}

// Builds all that drawing needs up front: one scene program per shadow filter, the shadow map, the
// flat program and its vertex layout. It stops at the first failure and returns false, and the
// destructor then clears what was already made.
bool GlBackend::init(std::string& error) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which a string_view cannot be built from; an empty name simply
    // counts as hardware.
    const std::string_view r = renderer ? renderer : "";
    software_ = r.find("llvmpipe") != r.npos || r.find("softpipe") != r.npos || r.find("SwiftShader") != r.npos;
    for (size_t i = 0; i < std::size(meshPrograms_); ++i) {
        std::string fs = kMeshFsDecls + detail::GlShadowMap::samplingSource(detail::GlShadowMap::kTapCounts[i]) +
                         kMeshFsMain;
        GLuint id = compile(kMeshVs, fs.c_str(), error);
        if (!id) return false;
        auto u = [id](const char* name) { return glGetUniformLocation(id, name); };
        meshPrograms_[i] = {id,          u("uViewProj"), u("uUvTransform"), u("uVertexColors"),   u("uLit"),
                            u("uToLight"), u("uLightColor"), u("uSky"),     u("uEquator"),        u("uGround"),
                            u("uShadowStrength"), u("uTex")};
    }
    auto compiler = [this](const char* vs, const char* fs, std::string& e) { return compile(vs, fs, e); };
    if (!shadow_.init(compiler, error)) return false;
    flatProgram_ = compile(kFlatVs, kFlatFs, error);
    if (!flatProgram_) return false;
    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glGenBuffers(1, &flatIbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    // The element buffer binding is stored in the vertex array, so binding flatVao_ later brings
    // flatIbo_ along. The GL_ARRAY_BUFFER binding is not, which is why the draw functions bind
    // flatVbo_ again before filling it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    // Rows are tightly packed. Under GL's default alignment of 4, a one-channel texture 5 pixels
    // wide would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

void GlBackend::freeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) {
        glDeleteRenderbuffers(1, &t.depth);
    }
    // Back to zeros, so that ensureTarget sees an empty target and nothing is deleted twice.
    t = {};
}

// Rebuilds the target only when its size or sample count changes. The depth flag is not part of
// that check, so each Target must always be asked for with the same one: scene_ with depth,
// resolve_ and capture_ without. The framebuffer is left bound only after a rebuild, so callers
// bind it themselves.
void GlBackend::ensureTarget(Target& t, int w, int h, int samples, bool depth) {
    if (t.fbo && t.width == w && t.height == h && t.samples == samples) return;
    freeTarget(t);
    t.width = w;
    t.height = h;
    t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    // With samples at 0 this allocates ordinary single-sampled storage, so both kinds of target
    // share one path.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // An incomplete target is logged but kept; renderTo checks a multisampled one itself and falls
    // back.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logError("Renderer: off-screen target ", w, "x", h, " with ", samples, " samples is incomplete");
}

// Returns the GPU copy of a mesh, uploading when it is new or its version has moved on; an update
// refills the same buffers. Uploading ends with no vertex array bound, so call this before binding
// one for a draw. The reference stays valid until flushReleased erases the entry.
const GpuMesh& GlBackend::mesh(const Mesh& m) {
    GpuMesh& g = meshes_[m.id];
    if (g.vao && g.version == m.version) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<float> data;
    data.reserve(m.positions.size() * 12);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vec3 p = m.positions[i];
        // Attribute lists may be shorter than the positions: missing normals point up, missing uvs
        // are zero and missing colours white.
        Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3::up();
        Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{};
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
    // 12 floats make a stride of 48 bytes, with position at byte 0, normal at 12, uv at 24 and
    // colour at 32, matching locations 0 to 3 of kMeshVs.
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += size_t(sizes[a]);
    }
    glBindVertexArray(0);
    g.count = GLsizei(m.indices.size());
    g.version = m.version;
    return g;
}

// Returns the GL texture for t, uploading when it is new or its version has changed; null gives
// plain white. Filter and wrap are read from the texture only during an upload. An upload binds
// the texture to the active unit, so callers still bind the returned id themselves.
GLuint GlBackend::texture(const Texture* t) {
    if (!t) t = white_.get();
    GpuTexture& g = textures_[t->id()];
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    bool alpha = t->channels() == 1;
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0, alpha ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, t->pixels().data());
    t->releasePixels();  // the driver has its own copy
    // No mip levels are uploaded, and GL's default minifying filter expects them: without setting
    // a plain one here the texture would count as incomplete.
    GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t->version();
    return g.id;
}

// Deletes the GPU copies of meshes and textures released since the last call. It runs before the
// frame's first draw, so no deleted object is in use by a pass. The shadow map is told of each
// mesh id, even one that has no entry here.
void GlBackend::flushReleased() {
    for (uint64_t id : Mesh::takeReleased()) {
        shadow_.forgetMesh(id);
        if (auto it = meshes_.find(id); it != meshes_.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            meshes_.erase(it);
        }
    }
    for (uint64_t id : Texture::takeReleased())
        if (auto it = textures_.find(id); it != textures_.end()) {
            glDeleteTextures(1, &it->second.id);
            textures_.erase(it);
        }
}

// `like` stands for the whole batch: its mesh and material are used for all `count` instances, so
// the caller must group only items that share both. The instances must already be uploaded, and
// `first` counts from the start of the shared instance list, not of the opaque or transparent one.
void GlBackend::drawMeshes(const RenderFrame::Item& like, uint32_t first, uint32_t count, RenderStats& stats) {
    const Material& m = *like.material;
    const GpuMesh& g = mesh(*like.mesh);
    const MeshProgram* p = m.lit && m.receiveShadows ? receiving_ : &meshPrograms_[0];
    if (p != current_) {
        glUseProgram(p->id);
        current_ = p;
    }
    glUniform4f(p->uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform1f(p->vertexColors, m.vertexColors ? 1.0f : 0.0f);
    glUniform1f(p->lit, m.lit ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, texture(m.mainTexture.get()));
    glBindVertexArray(g.vao);
    // mesh() sets up only locations 0 to 3; the per-instance matrices and tint at locations 4 to
    // 11 come from here, beginning at this batch's first instance.
    instances_.bind(first);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++stats.drawCalls;
    ++stats.meshDraws;
    stats.meshes += int(count);
    const long triangles = long(g.count / 3) * long(count);
    stats.triangles += triangles;
    // For example, 500 instances of a 12-triangle mesh add 6000 and do not flush; a further 3000
    // make 9000, which passes 8000, so the commands are handed over and the count restarts at 0.
    if (software_ && (trianglesUnflushed_ += triangles) >= kTrianglesPerFlush) {
        glFlush();
        trianglesUnflushed_ = 0;
    }
}

// Clears the target and draws opaque items, transparent items and particles, in that order.
// Without a camera the cleared background is the whole scene. The shadow map must be up to date
// before this, as its lookups are bound here.
void GlBackend::drawScene(const RenderFrame& f, const Target& target, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!f.hasCamera) return;
    Mat4 view = Mat4::lookAt(f.cameraPosition, f.cameraRotation);
    Mat4 viewProj = Mat4::perspective(f.fieldOfView, float(target.width) / float(target.height), f.nearPlane, f.farPlane) * view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Front faces wind clockwise, the reverse of GL's default.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Receivers take the program of this frame's filter; the frame's uniforms go to it
    // and to the one without lookups, the two a frame can use.
    const int taps = shadow_.taps(f.shadows, f.preset.wideShadowFilter);
    const auto& counts = detail::GlShadowMap::kTapCounts;
    // A filter's position in kTapCounts is also its program's index. When the first one is chosen,
    // both pointers in the loop below are the same and its uniforms are just set twice.
    receiving_ = &meshPrograms_[std::find(std::begin(counts), std::end(counts), taps) - std::begin(counts)];
    // Turned round so that surfaces facing the light get a positive dot product in the shader.
    Vec3 toLight = -f.lightDirection;
    // Without a light the intensity is 0, which leaves lit materials with ambient light alone.
    float li = f.hasLight ? f.lightIntensity : 0.0f;
    for (const MeshProgram* p : {receiving_, static_cast<const MeshProgram*>(&meshPrograms_[0])}) {
        glUseProgram(p->id);
        current_ = p;
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(p->toLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(p->lightColor, f.lightColor.r * li, f.lightColor.g * li, f.lightColor.b * li);
        glUniform3f(p->sky, f.ambient.sky.r, f.ambient.sky.g, f.ambient.sky.b);
        glUniform3f(p->equator, f.ambient.equator.r, f.ambient.equator.g, f.ambient.equator.b);
        glUniform3f(p->ground, f.ambient.ground.r, f.ambient.ground.g, f.ambient.ground.b);
        glUniform1f(p->shadowStrength, f.shadowStrength);
        glUniform1i(p->tex, 0);
        shadow_.bindForScene(p->id, f.shadows);
    }

    // Opaque items come in view first, batch by batch; transparent ones keep their order
    // and share a draw only with neighbours of the same mesh and material.
    const size_t inView = f.opaqueBatches.empty() ? 0 : f.opaqueBatches.back().end;
    instances_.clear();
    // Both lists go into one buffer with one upload, so an item's instance number is its list's
    // base plus its index in that list.
    const uint32_t opaqueBase = instances_.add(std::span(f.opaque).first(inView));
    const uint32_t transparentBase = instances_.add(f.transparent);
    instances_.upload();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const RenderFrame::Batch& b : f.opaqueBatches)
        drawMeshes(f.opaque[b.begin], opaqueBase + b.begin, b.end - b.begin, stats);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending keeps a solid target solid: 0.5 drawn over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against opaque depth but write none, so they do not
    // hide what is blended after them.
    glDepthMask(GL_FALSE);
    // Only runs of neighbours merge: items A A B A make three draws, since moving the last A
    // forward would change the blending order.
    for (size_t i = 0; i < f.transparent.size();) {
        size_t j = i + 1;
        while (j < f.transparent.size() && f.transparent[j].mesh == f.transparent[i].mesh &&
               f.transparent[j].material == f.transparent[i].material)
            ++j;
        drawMeshes(f.transparent[i], transparentBase + uint32_t(i), uint32_t(j - i), stats);
        i = j;
    }
    drawParticles(f, viewProj, stats);
    // glClear obeys the depth mask, so leaving it off would keep the next frame's depth buffer
    // from being cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Builds a camera-facing quad for each particle on the CPU and makes one draw per system. It runs
// inside drawScene and relies on the blending, depth test and depth mask set there.
void GlBackend::drawParticles(const RenderFrame& f, const Mat4& viewProj, RenderStats& stats) {
    if (f.particles.empty()) return;
    // The corners below run counter-clockwise on screen, so the scene's culling of such faces
    // would remove them.
    glDisable(GL_CULL_FACE);
    glUseProgram(flatProgram_);
    glUniformMatrix4fv(loc(flatProgram_, "uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniform1i(loc(flatProgram_, "uTex"), 0);
    glUniform1f(loc(flatProgram_, "uAlphaOnly"), 0);
    // The camera's own right and up axes in world space; offsets along them keep each quad
    // parallel to the screen.
    Vec3 right = f.cameraRotation * Vec3::right(), up = f.cameraRotation * Vec3::up();
    glBindVertexArray(flatVao_);
    for (const auto& batch : f.particles) {
        const ParticleSystem& ps = *batch.system;
        flat_.clear();
        flatIndices_.clear();
        for (const Particle& pt : ps.particles()) {
            float h = ps.sizeOf(pt) * 0.5f;
            Color c = ps.colorOf(pt);
            auto corner = [&](float sx, float sy, float u, float v) {
                Vec3 q = pt.position + right * (sx * h) + up * (sy * h);
                flat_.push_back({q.x, q.y, q.z, u, v, c.r, c.g, c.b, c.a});
            };
            // Indices start from the vertices already in the list: the second particle's base is
            // 4, so its triangles are 4 5 6 and 4 6 7.
            uint32_t b = uint32_t(flat_.size());
            corner(-1, -1, 0, 1);
            corner(1, -1, 1, 1);
            corner(1, 1, 1, 0);
            corner(-1, 1, 0, 0);
            flatIndices_.insert(flatIndices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flat_.size() * sizeof(FlatVertex)), flat_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(flatIndices_.size() * 4), flatIndices_.data(), GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_2D, texture(batch.texture ? batch.texture.get() : spot_.get()));
        glDrawElements(GL_TRIANGLES, GLsizei(flatIndices_.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.particleSystems;
        stats.particles += int(ps.particleCount());
    }
    glEnable(GL_CULL_FACE);
}

// Draws the overlay batches in their given order, straight onto the bound output framebuffer.
// Positions are in window pixels while width and height are output pixels, and the two can differ
// on a dense display or in a scaled capture.
void GlBackend::drawOverlay(const Overlay& o, int width, int height, RenderStats& stats) {
    const auto& quads = o.quads();
    const auto& meshes = o.meshes();
    stats.overlayQuads = int(quads.size());
    if (o.empty()) return;
    Vec2 screen = o.screenSize();
    // Output pixels per window pixel: an 800 wide window drawn at 1600 gives 2. The floor of 1
    // prevents a division by zero. Only the scissor needs this factor, since the projection
    // already scales the vertices.
    float sx = float(width) / std::max(1.0f, screen.x), sy = float(height) / std::max(1.0f, screen.y);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flatProgram_);
    // Window pixels, y down, to clip space.
    Mat4 proj = Mat4::orthographic(0, screen.x, screen.y, 0, -1, 1);
    glUniformMatrix4fv(loc(flatProgram_, "uViewProj"), 1, GL_FALSE, proj.m);
    glUniform1i(loc(flatProgram_, "uTex"), 0);
    glBindVertexArray(flatVao_);
    for (const OverlayBatch& batch : o.batches()) {
        flat_.clear();
        flatIndices_.clear();
        // A batch's range counts into the mesh list or the quad list according to this flag.
        // Everything in it shares one texture and clip and goes out in a single draw.
        if (batch.meshes) {
            for (size_t j = batch.begin; j < batch.end; ++j) {
                const OverlayMesh& m = meshes[j];
                uint32_t b = uint32_t(flat_.size());
                for (const OverlayVertex& v : m.vertices)
                    flat_.push_back({v.position.x, v.position.y, 0, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b,
                                     v.color.a});
                // Each mesh numbers its vertices from 0, so its indices are shifted past those
                // already gathered.
                for (uint32_t i : m.indices) flatIndices_.push_back(b + i);
            }
        } else {
            for (size_t j = batch.begin; j < batch.end; ++j) {
                const OverlayQuad& q = quads[j];
                const Color& c = q.color;
                uint32_t b = uint32_t(flat_.size());
                flat_.push_back({q.rect.x, q.rect.y, 0, q.uv.x, q.uv.y, c.r, c.g, c.b, c.a});
                flat_.push_back({q.rect.right(), q.rect.y, 0, q.uv.right(), q.uv.y, c.r, c.g, c.b, c.a});
                flat_.push_back({q.rect.right(), q.rect.bottom(), 0, q.uv.right(), q.uv.bottom(), c.r, c.g, c.b, c.a});
                flat_.push_back({q.rect.x, q.rect.bottom(), 0, q.uv.x, q.uv.bottom(), c.r, c.g, c.b, c.a});
                flatIndices_.insert(flatIndices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
        }
        // A negative clip index means the batch is not clipped.
        if (batch.clip >= 0) {
            const OverlayRect& r = o.clips()[size_t(batch.clip)];
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so that partly covered pixels stay: 10.3 to 20.2 at a scale of 2 is
            // 20.6 to 40.4, giving 20 to 41.
            int x0 = int(std::floor(r.x * sx)), x1 = int(std::ceil(r.right() * sx));
            int y0 = int(std::floor(r.y * sy)), y1 = int(std::ceil(r.bottom() * sy));
            // Scissor boxes count from the bottom left: in a height of 600, a box whose lower edge
            // is 100 from the top starts at 500. Negative sizes are a GL error, hence the floor of
            // 0.
            glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        bool alpha = batch.texture && batch.texture->channels() == 1;
        glUniform1f(loc(flatProgram_, "uAlphaOnly"), alpha ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, texture(batch.texture));
        glBindSampler(0, overlaySampler(!batch.texture || batch.texture->smooth));
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flat_.size() * sizeof(FlatVertex)), flat_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(flatIndices_.size() * 4), flatIndices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(flatIndices_.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    // A sampler left on unit 0 would override the filter and wrap of the scene's own textures in
    // the next frame.
    glBindSampler(0, 0);
    // Clears and blits obey the scissor too, so a leftover box would cut into the next frame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Runs the whole frame for both render and capture. The shadow update comes before the scene that
// samples it, and released objects go before either.
void GlBackend::renderTo(const RenderFrame& f, GLuint outFbo, int outW, int outH, float sceneScale, RenderStats& stats) {
    stats = {};
    flushReleased();
    if (f.shadows)
        shadow_.update(f, [this](const Mesh& m) {
            const GpuMesh& g = mesh(m);
            return detail::GlShadowMap::MeshBinding{g.vao, g.count};
        }, stats);
    // A 1920 wide output at scale 0.75 gives a 1440 wide scene; the floor of 1 keeps the target
    // and the aspect ratio valid.
    int w = std::max(1, int(std::lround(float(outW) * sceneScale)));
    int h = std::max(1, int(std::lround(float(outH) * sceneScale)));
    const bool smooth = f.preset.antiAliasing > 1;
    // Zero stands for no multisampling throughout, and a failure seen once keeps it at zero for
    // the rest of the backend's life.
    int samples = smooth && !multisampleFailed_ ? f.preset.antiAliasing : 0;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, int(maxSamples));
    // A multisampled source can only be resolved at its own size.
    if (samples > 0 && (w != outW || h != outH)) samples = 0;
    ensureTarget(scene_, w, h, samples, true);
    if (samples > 0) {
        // Bound explicitly because ensureTarget binds nothing when it reuses a target.
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            multisampleFailed_ = true;
            samples = 0;
            // The sample count now differs from the stored one, so this rebuilds the target as a
            // plain one.
            ensureTarget(scene_, w, h, 0, true);
        }
    }
    // Without multisampling, anti-aliasing is a filter over the finished scene.
    const bool filter = smooth && samples == 0 && postFilterReady();
    drawScene(f, scene_, stats);
    GLuint source = scene_.fbo;
    if (samples > 0) {
        // Resolve to a plain target first: ES refuses multisample blits between formats,
        // and the window's own format is not ours to choose.
        ensureTarget(resolve_, w, h, 0, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolve_.fbo;
    }
    if (filter) {
        post_.apply(source, w, h, outFbo, outW, outH);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outFbo);
        // Equal sizes copy pixel for pixel; linear filtering is used only when the scene has to be
        // stretched.
        glBlitFramebuffer(0, 0, w, h, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT, w == outW && h == outH ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, outFbo);
    // Drawn after scaling and filtering, at full output size, so interface pictures and text are
    // not softened with the scene.
    if (f.overlay) drawOverlay(*f.overlay, outW, outH, stats);
}

bool GlBackend::postFilterReady() {
    // Compiled on first need: contexts that multisample never pay for it.
    if (postFilter_ == PostFilter::Untried) {
        std::string error;
        auto compiler = [this](const char* vs, const char* fs, std::string& e) { return compile(vs, fs, e); };
        // The outcome is kept either way, so a failed compile is logged once and not tried again
        // each frame.
        postFilter_ = post_.init(compiler, error) ? PostFilter::Ready : PostFilter::Failed;
        if (postFilter_ == PostFilter::Failed) logError("Renderer: no anti-aliasing filter: ", error);
    }
    return postFilter_ == PostFilter::Ready;
}

void GlBackend::render(const RenderFrame& f, RenderStats& stats) {
    Vec2 d = drawableSize();
    // Framebuffer 0 is the window's own. A surface reporting size 0 is drawn as 1 pixel, so no
    // target has a zero side.
    renderTo(f, 0, std::max(1, int(d.x)), std::max(1, int(d.y)), f.preset.renderScale, stats);
}

// Renders the frame again at `scale` times the drawable size and reads it back with the top row
// first. The shared scene target takes on the capture's size, so the next render rebuilds it if
// the sizes differ.
bool GlBackend::capture(const RenderFrame& f, int scale, Picture& out, std::string& error) {
    Vec2 d = drawableSize();
    int w = std::max(1, int(d.x)) * scale, h = std::max(1, int(d.y)) * scale;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before any allocation, so an oversized request returns false with `out` untouched.
    if (w > maxSize || h > maxSize) {
        error = "capture of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds the GL limit of " +
                std::to_string(maxSize);
        return false;
    }
    ensureTarget(capture_, w, h, 0, false);
    // Separate counters, so a capture does not overwrite the caller's figures for the frame on
    // screen.
    RenderStats ignored;
    renderTo(f, capture_.fbo, w, h, f.preset.renderScale, ignored);
    out = Picture(w, h, PixelFormat::RGBA8);
    std::vector<uint8_t> rows(out.pixels().size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, capture_.fbo);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's first row is the bottom one.
    size_t stride = size_t(w) * 4;
    auto& px = out.pixels();
    // Rows are copied in reverse: with a height of 3, picture row 0 comes from GL row 2.
    for (int y = 0; y < h; ++y) std::memcpy(&px[size_t(y) * stride], &rows[size_t(h - 1 - y) * stride], stride);
    // Opaque draws store their material's alpha without blending, so the target can hold less than
    // full alpha; the picture is made solid.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while capturing";
        return false;
    }
    return true;
}

}  // namespace

// Needs a current GL context. Takes over the surface and returns null with `error` set when
// loading or init fails.
std::unique_ptr<RenderBackend> makeGlBackend(GlSurface surface, std::string& error) {
    // Makes GLEW load every function the driver offers, even those its extension list does not
    // mention.
    glewExperimental = GL_TRUE;
    GLenum g = glewInit();
    // Under EGL GLEW reports a missing GLX display although it has loaded everything.
    if (g != GLEW_OK && g != GLEW_ERROR_NO_GLX_DISPLAY) {
        error = std::string("cannot load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(g));
        return nullptr;
    }
    // GLEW's functions are pointers that stay null when not found, so these can be tested before
    // the first call.
    if (!glCreateShader || !glGenFramebuffers || !glBlitFramebuffer) {
        error = "OpenGL 3.3 or ES 3.0 functions are missing";
        return nullptr;
    }
    // glewInit can leave an error behind on core contexts. Emptying the queue keeps it from being
    // reported later by the check in capture.
    while (glGetError() != GL_NO_ERROR) {
    }
    auto b = std::make_unique<GlBackend>(std::move(surface));
    if (!b->init(error)) return nullptr;
    return b;
}

}  // namespace sb
