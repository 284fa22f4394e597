#include "engine/render/detail/gl_shadow_map.h"

#include <algorithm>
#include <cmath>

namespace sb::detail {

namespace {

const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

const char* kSampling = R"(
uniform sampler2D uShadowMap;
uniform vec2 uShadowTexel;
float lightVisible(vec4 lightPos, vec3 n, vec3 toLight) {
    vec3 p = lightPos.xyz / lightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - dot(n, toLight)), 0.0015);
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += p.z - bias > texture(uShadowMap, p.xy + vec2(float(x), float(y)) * 0.5 * uShadowTexel).r ? 0.0 : 1.0;
    return lit * 0.25;
}
)";

}  // namespace

const char* GlShadowMap::samplingSource() { return kSampling; }

void GlShadowMap::bindForScene(GLuint program, bool shadows, GLuint fallback) {
    glUniformMatrix4fv(glGetUniformLocation(program, "uLightViewProj"), 1, GL_FALSE, lightMatrix_.m);
    glUniform1i(glGetUniformLocation(program, "uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? depth_ : fallback);
    if (shadows) {
        float texel = 1.0f / float(size_);
        glUniform2f(glGetUniformLocation(program, "uShadowTexel"), texel, texel);
    }
    glActiveTexture(GL_TEXTURE0);
}

Mat4 lightViewProj(const RenderFrame& f) {
    float d = f.shadowDistance;
    Vec3 camFwd = f.cameraRotation * Vec3::forward();
    Vec3 focus = f.cameraPosition + camFwd * (d * 0.5f);
    Vec3 dir = f.lightDirection;
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Mat4 view = Mat4::lookAt(focus - dir * d, Quat::lookRotation(dir, up));
    return Mat4::orthographic(-d * 0.5f, d * 0.5f, -d * 0.5f, d * 0.5f, 0.1f, d * 2.0f) * view;
}

GlShadowMap::~GlShadowMap() {
    freeTarget();
    if (program_) glDeleteProgram(program_);
}

bool GlShadowMap::init(const Compiler& compile, std::string& error) {
    program_ = compile(kDepthVs, kDepthFs, error);
    if (!program_) return false;
    mvpLoc_ = glGetUniformLocation(program_, "uMvp");
    return true;
}

void GlShadowMap::freeTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
    fbo_ = depth_ = 0;
    size_ = 0;
}

void GlShadowMap::ensureTarget(int size) {
    if (fbo_ && size_ == size) return;
    freeTarget();
    size_ = size;
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void GlShadowMap::draw(const RenderFrame& f, const MeshLookup& mesh, RenderStats& stats) {
    int size = std::max(256, f.preset.shadowMapSize);
    ensureTarget(size);
    lightMatrix_ = lightViewProj(f);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glUseProgram(program_);
    // Front faces culled: the back faces' depth keeps the lit side free of acne.
    glCullFace(GL_FRONT);
    for (const auto& item : f.opaque) {
        if (!item.castShadows) continue;
        MeshBinding g = mesh(*item.mesh);
        Mat4 mvp = lightMatrix_ * item.model;
        glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, mvp.m);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
    }
    glCullFace(GL_BACK);
}

}  // namespace sb::detail
