/*
 * Copies the scene's colour into a texture of its own, then runs the edge shader over that copy
 * with a single triangle. init has to succeed before the first apply, which calls ensureCopy to
 * fit the copy to the source. The copy's texture and framebuffer last between calls and get new
 * storage only when the size changes. The GL context must be current throughout, also for the
 * destructor once anything has been created.
 */
#include "engine/render/detail/gl_post_filter.h"

namespace sb::detail {

namespace {

// One triangle over the whole target, from the vertex index alone.
const char* kVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Where the luma of the four diagonal neighbours spreads wider than a threshold, the
// pixel is on an edge: the gradient across it gives the edge's direction, and the
// pixel takes the average of taps along that direction (the wider average unless it
// leaves the neighbourhood's luma range, which means it reached across another edge).
const char* kFs = R"(
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uTexel;
out vec4 oColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uSrc, vUv).rgb;
    float lNW = luma(texture(uSrc, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float lNE = luma(texture(uSrc, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float lSW = luma(texture(uSrc, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float lSE = luma(texture(uSrc, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float lM = luma(m);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.03, lMax * 0.125)) {
        oColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 near = 0.5 * (texture(uSrc, vUv - dir / 6.0).rgb + texture(uSrc, vUv + dir / 6.0).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(uSrc, vUv - dir * 0.5).rgb + texture(uSrc, vUv + dir * 0.5).rgb);
    float lW = luma(wide);
    oColor = vec4(lW < lMin || lW > lMax ? near : wide, 1.0);
}
)";

}  // namespace

GlPostFilter::~GlPostFilter() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

bool GlPostFilter::init(const Compiler& compile, std::string& error) {
    program_ = compile(kVs, kFs, error);
    if (!program_) return false;
    srcLoc_ = glGetUniformLocation(program_, "uSrc");
    texelLoc_ = glGetUniformLocation(program_, "uTexel");
    // Core profiles refuse to draw without a bound vertex array, even though this shader reads no
    // attributes.
    glGenVertexArrays(1, &vao_);
    return true;
}

void GlPostFilter::ensureCopy(int width, int height) {
    if (fbo_ && width_ == width && height_ == height) return;
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    if (!color_) glGenTextures(1, &color_);
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The shader's taps can fall between texels, so linear filtering is part of the blend.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Taps near the border would otherwise wrap round and pull in colour from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
}

void GlPostFilter::apply(GLuint source, int width, int height, GLuint target, int targetWidth, int targetHeight) {
    ensureCopy(width, height);
    // Bound after ensureCopy, which may leave its own framebuffer bound for both reading and
    // drawing.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // Equal rectangles copy pixel for pixel, so nearest filtering loses nothing.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, targetWidth, targetHeight);
    // None of this state is restored, so later drawing has to set what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniform1i(srcLoc_, 0);
    // One texel of the source, whatever the target's size; width and height must not be zero. 800
    // x 600 gives about (0.00125, 0.00167).
    glUniform2f(texelLoc_, 1.0f / float(width), 1.0f / float(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    // A sampler object left on unit 0 would override the filter and wrap modes set on the texture.
    glBindSampler(0, 0);
    glBindVertexArray(vao_);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3); clipping leaves the viewport
    // covered with coordinates 0 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace sb::detail
