/*
 * Covers the JSON reader, picture decoding and the way from a stored picture file to a sprite. The
 * JSON tests look values up by key and index and expect empty answers, not exceptions, for wrong
 * kinds and missing entries. The picture tests build their input in memory with encode(), decode
 * it and check size, format and bytes, also after a failed decode. The sprite test passes such a
 * picture through the data folder, a copy without mipmaps and finally a sprite.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "engine/io/data_folder.h"
#include "engine/io/json.h"
#include "engine/io/picture.h"
#include "engine/render/picture_sprite.h"
#include "engine/render/texture.h"
#include "support/temp_folder.h"

using namespace sb;

namespace {

TEST(PlatformJson, ReadsValuesAndNamesPaths) {
    std::string error;
    JsonValue doc = JsonValue::parse(R"({"Version": 3, "AppsList-Android": [{"Id": "a.b", "n": 2.5}], "on": true})", error);
    ASSERT_TRUE(doc.isObject()) << error;
    EXPECT_EQ(doc["Version"].getInt(), 3);
    EXPECT_EQ(doc["on"].getBool(), true);
    JsonValue apps = doc["AppsList-Android"];
    ASSERT_TRUE(apps.isArray());
    EXPECT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0]["Id"].getString(), "a.b");
    // A value knows the way it was reached, with array indexes as plain numbers, so messages can
    // name the exact spot.
    EXPECT_EQ(apps[0]["Id"].path(), "/AppsList-Android/0/Id");
    // Wrong kinds and missing values answer nothing instead of throwing.
    EXPECT_FALSE(apps[0]["n"].getInt());
    EXPECT_FALSE(doc["Version"].getString());
    // Index 7 is past the end of a one-element array. The lookup yields a null value that can be
    // indexed further, so chains need no check at each step.
    EXPECT_TRUE(apps[7]["Id"].isNull());
    EXPECT_FALSE(doc["missing"]["deeper"].getInt());
    // The path is recorded even for steps that do not exist in the document.
    EXPECT_EQ(doc["missing"]["deeper"].path(), "/missing/deeper");
}

TEST(PlatformJson, BadTextIsAnErrorNotACrash) {
    for (const char* text : {"", "{", "{\"a\": }", "[1, 2", "nul", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        std::string error;
        JsonValue v = JsonValue::parse(text, error);
        EXPECT_TRUE(v.isNull());
        EXPECT_FALSE(error.empty());
    }
}

// Makes a w by h picture whose byte i is i * 37 modulo 256 and returns it as JPEG or PNG file
// bytes. The pattern is predictable, so a lossless round trip can be compared with literal
// numbers.
std::string encode(bool jpeg, int w, int h, int channels) {
    std::vector<uint8_t> px(size_t(w * h * channels));
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 37);
    std::string out;
    // The lambda captures nothing because stb takes a plain function pointer; the output string
    // travels through ctx. It appends, since the writer may deliver the file in several pieces.
    auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); };
    if (jpeg) stbi_write_jpg_to_func(sink, &out, w, h, channels, px.data(), 90);
    else stbi_write_png_to_func(sink, &out, w, h, channels, px.data(), w * channels);
    return out;
}

TEST(PlatformImage, DecodesPngAndJpegIntoTheirOwnSize) {
    struct Case {
        const char* name;
        bool jpeg;
        int channels;
        PixelFormat format;
    };
    // Grey input is expected to widen to three channels, and only input with alpha becomes RGBA8.
    // JPEG is lossy, so this loop compares sizes and formats, not pixel values.
    for (Case c : {Case{"png rgba", false, 4, PixelFormat::RGBA8}, Case{"png rgb", false, 3, PixelFormat::RGB8},
                   Case{"png grey", false, 1, PixelFormat::RGB8}, Case{"jpeg", true, 3, PixelFormat::RGB8}}) {
        SCOPED_TRACE(c.name);
        Picture image;
        // A new Picture is already 2 by 2, so the 5 by 3 seen afterwards must come from the
        // decoder.
        EXPECT_EQ(image.width(), 2);
        EXPECT_EQ(image.height(), 2);
        std::string error;
        ASSERT_TRUE(image.decode(encode(c.jpeg, 5, 3, c.channels), error)) << error;
        EXPECT_EQ(image.width(), 5);
        EXPECT_EQ(image.height(), 3);
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.pixels().size(), size_t(5 * 3 * bytesPerPixel(c.format)));
    }
    Picture exact;
    std::string error;
    ASSERT_TRUE(exact.decode(encode(false, 2, 1, 4), error));
    // Byte 7 is 7 * 37 = 259, which wraps to 3.
    EXPECT_EQ(exact.pixels(), (std::vector<uint8_t>{0, 37, 74, 111, 148, 185, 222, 3}));
}

TEST(PlatformImage, BadBytesLeaveTheImageAsItWas) {
    std::string png = encode(false, 4, 4, 4);
    // The 40-byte cut keeps the 8-byte signature, the 25-byte header chunk and 7 bytes of what
    // follows; the 8-byte cut keeps the signature alone.
    for (std::string bytes : {std::string(), std::string("not an image"), png.substr(0, 40), png.substr(0, 8)}) {
        Picture image;
        std::string error;
        EXPECT_FALSE(image.decode(bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width(), 2);
        // 2 * 2 pixels of 4 bytes make 16, the contents of a new Picture.
        EXPECT_EQ(image.pixels().size(), 16u);
    }
}

TEST(PlatformImage, SpriteCoversTheCopiedImage) {
    test::TempFolder folder;
    setDataFolder(folder.str());
    std::string error;
    ASSERT_TRUE(writeDataFile("MoreAppIcon_0.png", encode(false, 80, 40, 4), error));
    auto loaded = loadDataPicture("MoreAppIcon_0.png", error);
    ASSERT_TRUE(loaded) << error;
    auto copy = loaded->copyWithoutMipmaps();
    EXPECT_FALSE(copy->mipmaps());
    EXPECT_EQ(copy->pixels(), loaded->pixels());
    EXPECT_EQ(copy->format(), loaded->format());
    auto sprite = spriteFromPicture(copy);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), Texture::forPicture(copy)) << "the picture's own texture";
    EXPECT_EQ(sprite->region(), (ui::Rect{0, 0, 80, 40}));
    EXPECT_EQ(sprite->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit(), 40.0f);

    ASSERT_TRUE(writeDataFile("broken.png", "garbage", error));
    EXPECT_FALSE(loadDataPicture("broken.png", error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    EXPECT_FALSE(loadDataPicture("absent.png", error));
    EXPECT_FALSE(spriteFromPicture(nullptr));
    // This test has no fixture to restore the process-wide folder, so it does so itself before the
    // temporary folder goes away.
    setDataFolder({});
}

}  // namespace
