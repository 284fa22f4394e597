#pragma once
// The directional light's shadow map: its depth target, the light's view-projection
// and the depth-only program that fills it. Private to the GL backend.
#include <GL/glew.h>

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace sb::detail {

// The light's view and orthographic projection over the shadowed region in front of
// the camera.
Mat4 lightViewProj(const RenderFrame& f);

class GlShadowMap {
public:
    // A mesh's vertex array and index count, from the backend's mesh cache.
    struct MeshBinding {
        GLuint vao;
        GLsizei count;
    };
    using MeshLookup = std::function<MeshBinding(const Mesh&)>;
    // Builds a program from vertex and fragment source, or 0 with `error` set.
    using Compiler = std::function<GLuint(const char*, const char*, std::string&)>;

    GlShadowMap() = default;
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    bool init(const Compiler& compile, std::string& error);
    // Fills the map with the frame's shadow casters; leaves the shadow framebuffer bound.
    void draw(const RenderFrame& f, const MeshLookup& mesh, RenderStats& stats);

    // GLSL for the scene's fragment shader: declares the map's uniforms and
    // `float lightVisible(vec4 lightPos, vec3 normal, vec3 toLight)`, 0 shadowed to 1 lit.
    static const char* samplingSource();
    // Sets `program`'s light matrix and map uniforms and binds the map to texture unit 1
    // (`fallback` there when shadows are off); leaves unit 0 active. `program` is in use.
    void bindForScene(GLuint program, bool shadows, GLuint fallback);

    GLuint depthTexture() const { return depth_; }
    int size() const { return size_; }
    const Mat4& lightMatrix() const { return lightMatrix_; }

private:
    void ensureTarget(int size);
    void freeTarget();

    GLuint program_ = 0;
    GLint mvpLoc_ = -1;
    GLuint fbo_ = 0, depth_ = 0;
    int size_ = 0;
    Mat4 lightMatrix_;
};

}  // namespace sb::detail
