// Textures read from files let their decoded pixels go and decode them again on demand.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/texture.h"
#include "support/temp_folder.h"

namespace {

// A 3 x 2 picture, every pixel different.
sb::Picture sample() {
    // The picture holds 3 x 2 x 4 = 24 bytes, so the fill runs from 1 up to 23 x 7 + 1 = 162. It
    // never wraps past 255 and no two bytes match, so a swapped pixel or channel would show.
    sb::Picture p(3, 2, sb::PixelFormat::RGBA8);
    for (size_t i = 0; i < p.pixels().size(); ++i) p.pixels()[i] = uint8_t(i * 7 + 1);
    return p;
}

struct TextureFiles : ::testing::Test {
    sb::test::TempFolder dir;
    std::string file = dir.str() + "/sample.png";
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sb::savePng(sample(), file, error)) << error;
    }
    // The setting is static and outlives the test that turns it off, so it is put back here, where
    // it runs even after a failed assertion.
    void TearDown() override { sb::Texture::setKeepPixelsAfterLoad(true); }
};

TEST_F(TextureFiles, ReleasedPixelsComeBackTheSame) {
    std::string error;
    auto t = sb::Texture::load(file, error);
    ASSERT_TRUE(t) << error;
    EXPECT_TRUE(t->pixelsInMemory());
    const uint64_t version = t->version();
    t->releasePixels();
    EXPECT_FALSE(t->pixelsInMemory());
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    // Reading the pixels after the release is what brings them back.
    EXPECT_EQ(t->pixels(), sample().pixels());
    EXPECT_EQ(t->version(), version) << "nothing to upload again";
}

TEST_F(TextureFiles, ARunThatNeverDrawsKeepsOnlyTheFilesBytes) {
    sb::Texture::setKeepPixelsAfterLoad(false);
    std::string error;
    auto t = sb::Texture::load(file, error);
    ASSERT_TRUE(t) << error;
    EXPECT_FALSE(t->pixelsInMemory());
    EXPECT_EQ(t->pixels(), sample().pixels());
    // A broken file is still refused when read.
    std::filesystem::resize_file(file, 40);
    // Forty bytes still hold the PNG signature and header chunk (8 + 25 = 33) but no complete
    // image data, so a readable header alone must not pass.
    EXPECT_FALSE(sb::Texture::load(file, error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
}

TEST_F(TextureFiles, ATextureMadeInCodeKeepsItsPixels) {
    auto t = sb::Texture::fromPicture(sample());
    // There is no file to decode from again, so the release has to leave these pixels alone.
    t->releasePixels();
    EXPECT_TRUE(t->pixelsInMemory());
    EXPECT_EQ(t->pixels(), sample().pixels());
}

}  // namespace
