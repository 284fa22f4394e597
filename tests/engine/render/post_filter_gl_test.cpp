/*
 * Runs the post filter on a real GL context and judges it by the pixels it writes. A picture with
 * one hard edge goes into a source Canvas, the filter draws it into a second Canvas, and the
 * result is read back and sorted into pixels near the edge and pixels away from it. The GL scene
 * has to be open before the filter or a Canvas exists, since both need a current context.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/detail/gl_post_filter.h"
#include "engine/render/detail/gl_program.h"
#include "gl_scene.h"

using sb::detail::GlPostFilter;
using test::GlScene;

namespace {

constexpr int kSize = 64;

// A framebuffer with a colour texture of kSize x kSize, filled from `pixels` (RGBA).
struct Canvas {
    GLuint fbo = 0, tex = 0;
    // The new framebuffer stays bound on return. The pixels must hold kSize * kSize * 4 bytes,
    // since glTexImage2D reads that many from the pointer.
    explicit Canvas(const std::vector<uint8_t>& pixels) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    }
    ~Canvas() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
    }
    // Rows come back in the order they were uploaded, so the same index reaches the same pixel in
    // the input and the output.
    std::vector<uint8_t> read() const {
        std::vector<uint8_t> out(size_t(kSize) * kSize * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
};

class PostFilterGl : public testing::TestWithParam<bool> {};

// The filter behind anti-aliasing where multisampling fails: a hard slanted edge comes
// out blended, while pixels away from any edge keep their colour exactly.
TEST_P(PostFilterGl, BlendsSlantedEdgesAndLeavesFlatAreasAlone) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s, kSize, kSize);
    GlPostFilter filter;
    std::string error;
    auto compile = [&](const char* vs, const char* fs, std::string& e) {
        return sb::detail::compileGlProgram(vs, fs, s.es, e);
    };
    ASSERT_TRUE(filter.init(compile, error)) << error;
    // White right of a line that climbs two pixels per column, black left of it.
    std::vector<uint8_t> edge(size_t(kSize) * kSize * 4, 255);
    // On row 0 white starts at x = 9 (18 > 16), on row 20 at x = 19 (38 > 36).
    auto white = [](int x, int y) { return 2 * x > y + 16; };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            for (int c = 0; c < 3; ++c) edge[size_t(y * kSize + x) * 4 + c] = white(x, y) ? 255 : 0;
    Canvas source(edge), target(std::vector<uint8_t>(edge.size(), 0));
    filter.apply(source.fbo, kSize, kSize, target.fbo, kSize, kSize);
    const std::vector<uint8_t> out = target.read();
    int blended = 0, changedAway = 0;
    for (int y = 1; y < kSize - 1; ++y)
        for (int x = 1; x < kSize - 1; ++x) {
            const int v = out[size_t(y * kSize + x) * 4];
            // Compares both pairs of diagonal neighbours. Pixel (18, 20) counts as near: (17, 19)
            // is black, since 34 is not above 35, and (19, 21) is white, since 38 is above 37.
            const bool nearEdge = white(x - 1, y - 1) != white(x + 1, y + 1) || white(x - 1, y + 1) != white(x + 1, y - 1);
            if (nearEdge) blended += v > 20 && v < 235;
            else changedAway += v != edge[size_t(y * kSize + x) * 4];
        }
    // The edge crosses each of the 62 rows looked at, so this asks for roughly one blended pixel
    // every two rows.
    EXPECT_GT(blended, kSize / 2);
    EXPECT_EQ(changedAway, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(RenderApi, PostFilterGl, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Es3" : "Desktop"; });

}  // namespace
