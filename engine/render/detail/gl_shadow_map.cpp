#include "engine/render/detail/gl_shadow_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/mesh.h"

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

// Hardware depth compares, each a 2x2 compare blended bilinearly: Medium's four lookups a
// texel off the point diagonally cover the 4x4 texels around it, High's nine a texel
// apart cover the same with more weight levels. Each filter is its own program with the
// lookups written out: the software rasteriser runs every side of a branch, and a loop
// it cannot unroll costs several times the same lookups written out. The bias grows with
// the slope to the light (the depth a texel spans there), which keeps sloped lit faces
// free of acne without lifting shadows off the ground under upright ones.
const char* kSamplingHead = R"(
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowBias;  // constant, per unit of slope; in depth
float lightVisible(vec4 lightPos, vec3 n, vec3 toLight) {
    vec3 p = lightPos.xyz / lightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float c = clamp(dot(n, toLight), 0.05, 1.0);
    float slope = min(sqrt(1.0 - c * c) / c, 8.0);
    vec3 at = vec3(p.xy, p.z - (uShadowBias.x + uShadowBias.y * slope));
    float lit = 0.0;
)";

// The grid step of the region's centre, in shadow distances. The region reaches one step
// further than half the distance each way, so the part the camera looks at stays covered
// while the centre waits for the camera to travel a step.
constexpr float kStep = 0.1f;
constexpr float kNear = 0.1f;

void setCompare(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// An upper bound of the squared largest stretch of the model's upper 3x3.
float frobeniusSquared(const Mat4& m) {
    float s = 0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) s += m.m[c * 4 + r] * m.m[c * 4 + r];
    return s;
}

}  // namespace

Mat4 lightViewProj(Vec3 dir, float d, Vec3 focus) {
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Mat4 view = Mat4::lookAt(focus - dir * d, Quat::lookRotation(dir, up));
    float h = d * (0.5f + kStep);
    return Mat4::orthographic(-h, h, -h, h, kNear, d * 2.0f) * view;
}

Vec3 shadowFocus(const RenderFrame& f) {
    return f.cameraPosition + (f.cameraRotation * Vec3::forward()) * (f.shadowDistance * 0.5f);
}

Vec3 shadowRegionCentre(Vec3 focus, Vec3 current, bool haveCurrent, float step) {
    if (!(step > 0)) return focus;
    Vec3 off = focus - current;
    if (haveCurrent && std::fabs(off.x) <= step && std::fabs(off.y) <= step && std::fabs(off.z) <= step) return current;
    auto snap = [step](float v) { return std::round(v / step) * step; };
    return {snap(focus.x), snap(focus.y), snap(focus.z)};
}

bool GlShadowMap::Caster::operator==(const Caster& o) const {
    return mesh == o.mesh && version == o.version && std::memcmp(model.m, o.model.m, sizeof model.m) == 0;
}

std::string GlShadowMap::samplingSource(int taps) {
    if (taps == 0) return "float lightVisible(vec4 lightPos, vec3 n, vec3 toLight) { return 1.0; }\n";
    std::string s = kSamplingHead;
    // Nine: the 3x3 a texel apart; four: its diagonals.
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            if (taps == 4 && (x == 0 || y == 0)) continue;
            s += "    lit += textureOffset(uShadowMap, at, ivec2(" + std::to_string(x) + ", " + std::to_string(y) + "));\n";
        }
    s += "    return lit / " + std::to_string(taps) + ".0;\n}\n";
    return s;
}

int GlShadowMap::taps(bool shadows, bool wide) const {
    // No lookups at all without shadows or while the map is empty.
    if (!shadows || size_ == 0 || casters_.empty()) return 0;
    return wide ? 9 : 4;
}

GlShadowMap::~GlShadowMap() {
    freeTarget();
    if (standIn_) glDeleteTextures(1, &standIn_);
    if (program_) glDeleteProgram(program_);
}

bool GlShadowMap::init(const Compiler& compile, std::string& error) {
    program_ = compile(kDepthVs, kDepthFs, error);
    if (!program_) return false;
    mvpLoc_ = glGetUniformLocation(program_, "uMvp");
    // A one-texel map at the far plane: everything in front of it is lit. Bound when
    // shadows are off, so the shadow sampler never meets a colour texture.
    glGenTextures(1, &standIn_);
    setCompare(standIn_);
    const GLuint far = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    return true;
}

void GlShadowMap::freeTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
    fbo_ = depth_ = 0;
    size_ = 0;
    drawn_ = false;
}

void GlShadowMap::ensureTarget(int size) {
    if (fbo_ && size_ == size) return;
    freeTarget();
    size_ = size;
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &depth_);
    setCompare(depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void GlShadowMap::update(const RenderFrame& f, const MeshLookup& mesh, RenderStats& stats) {
    ensureTarget(std::max(256, f.preset.shadowMapSize));
    float d = f.shadowDistance;
    bool sameLight = drawn_ && lightDirection_ == f.lightDirection && distance_ == d;
    Vec3 centre = shadowRegionCentre(shadowFocus(f), centre_, sameLight, d * kStep);
    Mat4 light = lightViewProj(f.lightDirection, d, centre);
    // Only casters that reach into the region can change the map.
    seen_.clear();
    inside_.clear();
    for (const auto& c : f.shadowCasters) {
        float r = radiusOf(*c.mesh) * std::sqrt(frobeniusSquared(c.model));
        Vec3 p = light.transformPoint(c.model.transformPoint({}));
        float rxy = r / (d * (0.5f + kStep)), rz = r / (d - 0.5f * kNear);
        if (std::fabs(p.x) > 1 + rxy || std::fabs(p.y) > 1 + rxy || std::fabs(p.z) > 1 + rz) continue;
        seen_.push_back({c.mesh->id, c.mesh->version, c.model});
        inside_.push_back(&c);
    }
    if (sameLight && centre == centre_ && seen_ == casters_) return;
    std::swap(seen_, casters_);
    centre_ = centre;
    lightDirection_ = f.lightDirection;
    distance_ = d;
    lightMatrix_ = light;
    draw(mesh, stats);
    drawn_ = true;
}

float GlShadowMap::radiusOf(const Mesh& m) {
    Bound& b = bounds_[m.id];
    if (b.version != m.version) {
        float r2 = 0;
        for (const Vec3& p : m.positions) r2 = std::max(r2, p.x * p.x + p.y * p.y + p.z * p.z);
        b = {m.version, std::sqrt(r2)};
    }
    return b.radius;
}

void GlShadowMap::draw(const MeshLookup& mesh, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glUseProgram(program_);
    // Front faces culled: the back faces' depth keeps the lit side free of acne.
    glCullFace(GL_FRONT);
    for (const RenderFrame::ShadowCaster* c : inside_) {
        MeshBinding g = mesh(*c->mesh);
        Mat4 mvp = lightMatrix_ * c->model;
        glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, mvp.m);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
    }
    glCullFace(GL_BACK);
}

void GlShadowMap::bindForScene(GLuint program, bool shadows) {
    auto found = std::find_if(locations_.begin(), locations_.end(), [&](const Locations& l) { return l.program == program; });
    if (found == locations_.end()) {
        auto u = [program](const char* name) { return glGetUniformLocation(program, name); };
        locations_.push_back({program, u("uLightViewProj"), u("uShadowMap"), u("uShadowBias")});
        found = locations_.end() - 1;
    }
    glUniformMatrix4fv(found->lightViewProj, 1, GL_FALSE, lightMatrix_.m);
    glUniform1i(found->map, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows && depth_ ? depth_ : standIn_);
    if (size_ > 0) {
        // Depth runs over 2 d - near units; a texel is (1 + 2 step) d / size units across.
        float depthPerUnit = 1.0f / (2.0f * distance_ - kNear);
        float texelUnits = distance_ * (1 + 2 * kStep) / float(size_);
        glUniform2f(found->bias, 0.5f * texelUnits * depthPerUnit, 1.5f * texelUnits * depthPerUnit);
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace sb::detail
