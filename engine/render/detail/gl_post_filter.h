#pragma once
// Anti-aliasing after the fact, for contexts whose off-screen targets cannot multisample:
// a luma edge filter over the finished scene (FXAA-like) that blends each pixel on a
// contrasting edge with its neighbours along the edge. Private to the GL backend.
#include <GL/glew.h>

#include <string>

#include "engine/render/detail/gl_program.h"

namespace sb::detail {

class GlPostFilter {
public:
    using Compiler = GlCompiler;

    GlPostFilter() = default;
    GlPostFilter(const GlPostFilter&) = delete;
    GlPostFilter& operator=(const GlPostFilter&) = delete;
    ~GlPostFilter();

    bool init(const Compiler& compile, std::string& error);
    // Draws `source` (a framebuffer of width x height) filtered onto `target`, stretched
    // to targetWidth x targetHeight. Leaves `target` bound.
    void apply(GLuint source, int width, int height, GLuint target, int targetWidth, int targetHeight);

private:
    void ensureCopy(int width, int height);

    GLuint program_ = 0, vao_ = 0;
    GLint srcLoc_ = -1, texelLoc_ = -1;
    GLuint fbo_ = 0, color_ = 0;  // the scene copied into a texture to be sampled
    int width_ = 0, height_ = 0;
};

}  // namespace sb::detail
