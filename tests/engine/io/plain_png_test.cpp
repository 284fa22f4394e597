/*
 * Holds the fast PNG decoder to the results of stb_image, the general decoder. Test files come
 * from stb's writer, from pngOf(), which wraps chosen raw rows in a valid container, and from the
 * shipped content. expectSameAsGeneralDecoder() decodes the same bytes both ways and demands equal
 * pixels, or the same error text where stb refuses. No test states by itself what a damaged file
 * should give; agreement is the whole rule.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/asset_loaders.h"
#include "engine/io/detail/plain_png.h"
#include "engine/io/picture.h"

using namespace sb;

namespace {

// Encodes a generated picture with one PNG row filter, 0 to 4, forced on every row, or with -1,
// which lets the writer choose per row.
std::string encodePng(int w, int h, int channels, int filter) {
    std::vector<uint8_t> px(size_t(w * h * channels));
    // Smooth runs with noise on top: every filter has something to predict, and every
    // tie between its predictors comes up.
    uint32_t noise = 12345;
    for (size_t i = 0; i < px.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The ramp climbs in steps of 3 and restarts every 97 bytes; the top five bits of the
        // noise add 0 to 31. Sums over 255 wrap in the cast.
        px[i] = uint8_t((i % 97) * 3 + (noise >> 27));
    }
    stbi_write_force_png_filter = filter;
    std::string out;
    auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); };
    stbi_write_png_to_func(sink, &out, w, h, channels, px.data(), w * channels);
    // The filter choice is a global of the stb writer, so it is put back to automatic for later
    // encodes.
    stbi_write_force_png_filter = -1;
    return out;
}

// A PNG of one IDAT chunk holding `raw` (filter bytes included) as given.
std::string pngOf(uint32_t w, uint32_t h, uint8_t colour, const std::vector<uint8_t>& raw) {
    // The explicit length takes exactly the eight signature bytes, without the literal's closing
    // NUL.
    std::string out("\x89PNG\r\n\x1a\n", 8);
    // Appends one chunk: the data length as four bytes, highest first, then type, data and CRC. A
    // 13-byte header gets the length 00 00 00 0D.
    auto chunk = [&](const char* type, const std::string& data) {
        for (int s = 24; s >= 0; s -= 8) out += char(data.size() >> s);
        std::string body = type + data;
        out += body;
        // The CRC covers type and data but not the length. It has to be right, so that a file is
        // judged by its rows and not by a broken container.
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
        for (int s = 24; s >= 0; s -= 8) out += char(crc >> s);
    };
    std::string ihdr;
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) ihdr += char(v >> s);
    // Eight bits per channel, the colour type, then zero for compression, filter method and
    // interlace, which completes the 13 header bytes.
    ihdr += std::string{char(8), char(colour), 0, 0, 0};
    chunk("IHDR", ihdr);
    uLongf size = compressBound(uLong(raw.size()));
    std::string z(size, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &size, raw.data(), uLong(raw.size()));
    // compressBound() gave the worst case; compress() has since set size to the bytes really used,
    // and the rest must not end up in the chunk.
    z.resize(size);
    chunk("IDAT", z);
    chunk("IEND", "");
    return out;
}

// What the general decoder makes of the bytes: the pixels, or its reason for refusing.
struct Decoded {
    bool ok = false;
    std::vector<uint8_t> pixels;
    std::string why;
};

Decoded byGeneralDecoder(const std::string& bytes, int channels) {
    Decoded d;
    int w = 0, h = 0, n = 0;
    uint8_t* data = stbi_load_from_memory(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), &w, &h, &n, channels);
    if (!data) {
        // The prefix has to match the one Picture::decode() puts before the reason, because the
        // two messages are compared whole.
        d.why = std::string("cannot decode image: ") + stbi_failure_reason();
        return d;
    }
    d.ok = true;
    d.pixels.assign(data, data + size_t(w) * size_t(h) * size_t(channels));
    stbi_image_free(data);
    return d;
}

void expectSameAsGeneralDecoder(const std::string& bytes, int channels) {
    Decoded want = byGeneralDecoder(bytes, channels);
    Picture image;
    std::string error;
    const bool ok = image.decode(bytes, error);
    ASSERT_EQ(ok, want.ok) << error;
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print two whole pixel arrays.
    if (ok) EXPECT_TRUE(image.pixels() == want.pixels) << "pixels differ";
    else EXPECT_EQ(error, want.why);
}

TEST(PlainPng, DecodesEveryFilterAndSizeAsTheGeneralDecoderDoes) {
    for (int channels : {3, 4})
        for (int filter : {-1, 0, 1, 2, 3, 4})
            for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{300, 41}}) {
                SCOPED_TRACE(testing::Message() << channels << " channels, filter " << filter << ", " << w << "x" << h);
                std::string png = encodePng(w, h, channels, filter);
                int dw = 0, dh = 0, dc = 0;
                std::vector<uint8_t> px;
                // Calls the fast decoder directly first. The comparison below looks only at the
                // result of Picture::decode() and could not tell which decoder produced it.
                ASSERT_TRUE(detail::decodePlainPng(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()), dw, dh, dc, px))
                    << "a plain picture takes the fast way";
                EXPECT_EQ(dc, channels);
                expectSameAsGeneralDecoder(png, channels);
            }
}

TEST(PlainPng, ShippedPicturesDecodeAsTheGeneralDecoderDoes) {
    int seen = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(contentDir())) {
        if (e.path().extension() != ".png") continue;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0, n = 0;
        ASSERT_TRUE(stbi_info_from_memory(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), &w, &h, &n));
        // Two channels are grey with alpha and four are RGBA, so both are compared as four
        // channels; grey and RGB are compared as three.
        expectSameAsGeneralDecoder(bytes, n == 2 || n == 4 ? 4 : 3);
        ++seen;
    }
    // Without this, a content folder with no PNG in it would let the test pass while checking
    // nothing.
    EXPECT_GT(seen, 0);
}

TEST(PlainPng, DamagedFilesGetTheGeneralDecodersVerdict) {
    const std::string good = encodePng(20, 6, 4, -1);
    std::string flipped = good;
    flipped[good.size() / 2] = char(~flipped[good.size() / 2]);
    // Six rows of one filter byte and 20 * 4 pixel bytes make 6 * 81 = 486 bytes. PNG defines the
    // filters 0 to 4, so the 9 in the first row is unknown.
    std::vector<uint8_t> badFilter(6 * (20 * 4 + 1), 0);
    badFilter[0] = 9;
    // One row short and one row over: 5 * 81 = 405 and 7 * 81 = 567 bytes against the 486 the
    // header calls for.
    std::vector<uint8_t> tooFew(5 * (20 * 4 + 1), 0), tooMany(7 * (20 * 4 + 1), 0);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The end chunk takes 12 bytes, so cutting 30 also removes the 4-byte CRC and the last 14
    // bytes of the compressed data, while cutting 12 removes the end chunk alone.
    for (const Case& c : {Case{"cut inside the data", good.substr(0, good.size() - 30)},
                          Case{"a byte of the data flipped", flipped},
                          Case{"an unknown row filter", pngOf(20, 6, 6, badFilter)},
                          Case{"fewer rows than the header says", pngOf(20, 6, 6, tooFew)},
                          Case{"more rows than the header says", pngOf(20, 6, 6, tooMany)},
                          Case{"no end chunk", good.substr(0, good.size() - 12)}}) {
        SCOPED_TRACE(c.name);
        expectSameAsGeneralDecoder(c.bytes, 4);
    }
}

}  // namespace
