/*
 * Checks decoding of WAV and Ogg Vorbis bytes into 16-bit clips, and the errors for bytes that
 * can't be decoded. The input is built in memory by small writers, so a header can claim things
 * its data does not bear out. Most tests hand those bytes directly to the decoders. One fixture
 * writes them to a temporary directory to go through the loaders chosen by file name. The last
 * test feeds in cut-off files of each length. A failed decode returns null and leaves a message
 * that begins with the name it was given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_loaders.h"
#include "audio_test_support.h"

namespace sb {
namespace {

// A RIFF WAVE file with any header values, so broken and unusual files can be made.
struct WavLayout {
    // The defaults describe mono 16-bit PCM, so a case names only the fields it changes.
    int tag = 1;
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    bool extensible = false;
    // Sample bytes exactly as they go into the file, already in the layout that the fields above
    // describe.
    std::vector<uint8_t> data;
    bool fmtFirst = true;
    // A negative value means the data chunk states its real size. Any other value is written in
    // its place, whatever the data holds.
    long dataSizeOverride = -1;
};

std::vector<uint8_t> makeWav(const WavLayout& w) {
    std::vector<uint8_t> out;
    auto put = [&](const char* four) { out.insert(out.end(), four, four + 4); };
    // WAV numbers are little-endian, so the lowest byte goes out first.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto fmt = [&] {
        put("fmt ");
        // The extensible form adds 24 bytes to the 16: the extension size (2), valid bits (2),
        // channel mask (4), format tag (2) and the rest of the GUID (14).
        u32(w.extensible ? 40 : 16);
        // The extensible form puts its own marker here and moves the real tag into the extension
        // below, so a decoder has to look there to tell PCM from float.
        u16(uint16_t(w.extensible ? 0xFFFE : w.tag));
        u16(uint16_t(w.channels));
        u32(uint32_t(w.rate));
        u32(uint32_t(w.rate * w.channels * w.bits / 8));
        u16(uint16_t(w.channels * w.bits / 8));
        u16(uint16_t(w.bits));
        if (w.extensible) {
            // Counts what follows this field, 2 + 4 + 2 + 14 bytes, without the field itself.
            u16(22);
            u16(uint16_t(w.bits));
            u32(w.channels == 2 ? 3 : 4);
            u16(uint16_t(w.tag));
            static const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            out.insert(out.end(), guidTail, guidTail + 14);
        }
    };
    auto data = [&] {
        put("data");
        u32(w.dataSizeOverride >= 0 ? uint32_t(w.dataSizeOverride) : uint32_t(w.data.size()));
        out.insert(out.end(), w.data.begin(), w.data.end());
    };
    put("RIFF");
    // Holds the place of the total size, which is known only once all chunks are written.
    u32(0);
    put("WAVE");
    put("LIST");  // chunks we do not know are skipped
    // An odd chunk size is followed by a padding byte that the size doesn't count, hence four
    // bytes for a size of 3. A reader that skipped just three would look for the next chunk one
    // byte too early.
    u32(3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    if (w.fmtFirst) { fmt(); data(); } else { data(); fmt(); }
    // The RIFF size leaves out the tag and the size field themselves, which are 8 bytes.
    uint32_t riff = uint32_t(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

TEST(AudioClip, WavRoundTripKeepsSamplesAndLength) {
    auto clip = test::tone(0.5, 22050, 0.5f, 2);
    std::string error;
    auto back = decodeWav(encodeWav(*clip), "tone.wav", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sampleRate(), 22050);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frameCount(), 11025u);
    EXPECT_FLOAT_EQ(back->length(), 0.5f);
    // Encoding and decoding 16-bit samples loses nothing, so the comparison is exact.
    EXPECT_EQ(back->samples(), clip->samples());
}

struct FormatCase {
    const char* label;
    WavLayout layout;
    size_t frames;
    // The first sample after conversion to 16 bits, which shows scaling, sign and byte order.
    int16_t firstSample;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class AudioClipFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(AudioClipFormats, DecodesToSixteenBit) {
    const FormatCase& c = GetParam();
    std::string error;
    auto clip = decodeWav(makeWav(c.layout), "f.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frameCount(), c.frames);
    EXPECT_EQ(clip->channels(), c.layout.channels);
    // One step of slack allows for rounding when float samples are converted.
    EXPECT_NEAR(clip->samples()[0], c.firstSample, 1);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), double(c.frames) / c.layout.rate);
}

// Copies the floats as they lie in memory, to serve as the data of a float WAV.
std::vector<uint8_t> floatBytes(std::initializer_list<float> v) {
    std::vector<uint8_t> b(v.size() * 4);
    std::memcpy(b.data(), std::data(v), b.size());
    return b;
}

// 8-bit samples are unsigned around 128, so 0xC0 is 64 above the middle and becomes 64 * 256. The
// 24-bit bytes 12 34 56 are lowest first, making 0x563412, and the top 16 bits are 0x5634. In the
// last row three bytes hold one whole 16-bit frame, and the byte left over is dropped.
INSTANTIATE_TEST_SUITE_P(
    , AudioClipFormats,
    testing::Values(
        FormatCase{"pcm8", {1, 1, 8000, 8, false, {0xC0, 0x80, 0x40}}, 3, 64 * 256},
        FormatCase{"pcm16_stereo", {1, 2, 44100, 16, false, {0x00, 0x40, 0x00, 0xC0, 1, 0, 2, 0}}, 2, 0x4000},
        FormatCase{"pcm24", {1, 1, 48000, 24, false, {0x12, 0x34, 0x56, 0, 0, 0}}, 2, 0x5634},
        FormatCase{"pcm32_extensible", {1, 1, 48000, 32, true, {0, 0, 0x00, 0x80}}, 1, -32768},
        FormatCase{"float32", {3, 1, 22050, 32, false, floatBytes({0.5f, -2.0f})}, 2, 16384},
        FormatCase{"odd_trailing_byte", {1, 1, 22050, 16, false, {0x10, 0x00, 0x20}}, 1, 0x10}));

struct BrokenCase {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* expected;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.label; }

class AudioClipBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(AudioClipBroken, FailsWithALineNamingTheFile) {
    const BrokenCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(decodeWav(c.bytes, "content/sounds/bad.wav", error));
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with the file name.
    EXPECT_EQ(error.rfind("content/sounds/bad.wav: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

std::vector<uint8_t> cut(std::vector<uint8_t> b, size_t n) {
    b.resize(n);
    return b;
}

// The cuts follow the writer's layout: 12 bytes are the RIFF header alone. Adding 12 for the LIST
// chunk, 8 for the fmt chunk's header and 6 of its 16 bytes ends the file inside fmt. In the last
// row a single byte is less than one 16-bit sample.
INSTANTIATE_TEST_SUITE_P(
    , AudioClipBroken,
    testing::Values(
        BrokenCase{"empty", {}, "not a RIFF WAVE file"},
        BrokenCase{"ogg_named_wav", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0}, "not a RIFF WAVE file"},
        BrokenCase{"no_chunks", cut(makeWav({}), 12), "no fmt chunk"},
        BrokenCase{"cut_in_fmt", cut(makeWav({}), 12 + 12 + 8 + 6), "fmt chunk is too short"},
        BrokenCase{"data_before_fmt", makeWav({.data = {0, 0}, .fmtFirst = false}), "before the fmt chunk"},
        BrokenCase{"truncated_data", makeWav({.data = {0, 0, 0, 0}, .dataSizeOverride = 4000}), "claims 4000 bytes"},
        BrokenCase{"three_channels", makeWav({.channels = 3, .data = {0, 0, 0, 0, 0, 0}}), "3 channels"},
        BrokenCase{"twelve_bits", makeWav({.bits = 12, .data = {0, 0}}), "unsupported sample format"},
        BrokenCase{"adpcm", makeWav({.tag = 2, .bits = 4, .data = {0, 0}}), "unsupported sample format"},
        BrokenCase{"zero_rate", makeWav({.rate = 0, .data = {0, 0}}), "sample rate 0"},
        BrokenCase{"no_samples", makeWav({.data = {7}}), "holds no samples"}));

// The smallest Ogg Vorbis stream there is: one codebook, a floor every packet leaves
// unused, so each short block decodes to silence. Enough to check the decoder's
// length and sample rate, since no encoder is at hand.
class BitWriter {
public:
    // Packs bits as Vorbis does, lowest bit of the value first into the lowest free bit of the
    // byte. Two calls of put(8, 4) therefore give the single byte 0x88.
    void put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i, ++bit_) {
            if (bit_ % 8 == 0) bytes_.push_back(0);
            if (value >> i & 1) bytes_.back() = uint8_t(bytes_.back() | 1 << (bit_ % 8));
        }
    }
    void text(const char* s) { while (*s) put(uint8_t(*s++), 8); }
    // Hands over the packet and resets the bit count, so the next packet starts on a new byte.
    std::vector<uint8_t> take() { bit_ = 0; return std::exchange(bytes_, {}); }

private:
    std::vector<uint8_t> bytes_;
    size_t bit_ = 0;
};

// The Ogg page checksum: highest bit first, starting from 0, with no inversion at the end. The
// page's own checksum field must still be zero when this runs.
uint32_t oggCrc(const std::vector<uint8_t>& page) {
    uint32_t crc = 0;
    for (uint8_t b : page) {
        crc ^= uint32_t(b) << 24;
        for (int i = 0; i < 8; ++i) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

void oggPage(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& packets, int flags, uint64_t granule, uint32_t sequence) {
    std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, uint8_t(flags)};
    for (int i = 0; i < 8; ++i) page.push_back(uint8_t(granule >> (8 * i)));
    // The stream's serial number, the page sequence number, and a zero that holds the place of the
    // checksum.
    for (uint32_t v : {0x5342u, sequence, 0u})
        for (int i = 0; i < 4; ++i) page.push_back(uint8_t(v >> (8 * i)));
    std::vector<uint8_t> lacing;
    for (const auto& p : packets) {
        size_t n = p.size();
        // A packet's length is written as bytes of 255 and then one smaller byte that ends it: 600
        // becomes 255, 255, 90. A length of exactly 255 still needs a closing 0, which the push
        // after the loop adds.
        for (; n >= 255; n -= 255) lacing.push_back(255);
        lacing.push_back(uint8_t(n));
    }
    // The count has to fit one byte, so the packets of one page may need at most 255 length bytes
    // together. The 101 one-byte audio packets used below need 101.
    page.push_back(uint8_t(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    for (const auto& p : packets) page.insert(page.end(), p.begin(), p.end());
    uint32_t crc = oggCrc(page);
    // The checksum field starts at byte 22, after 4 + 1 + 1 + 8 + 4 + 4 bytes of header.
    for (int i = 0; i < 4; ++i) page[22 + size_t(i)] = uint8_t(crc >> (8 * i));
    out.insert(out.end(), page.begin(), page.end());
}

// Writes the three header packets field by field and then the audio, each packet taken from the
// same bit writer. The order and width of the fields must match the Vorbis format exactly, because
// a decoder has no markers to find its place again. Needs at least one audio packet.
std::vector<uint8_t> silentOgg(int rate, int audioPackets) {
    BitWriter w;
    w.put(1, 8); w.text("vorbis"); w.put(0, 32); w.put(1, 8); w.put(uint32_t(rate), 32);
    w.put(0, 32); w.put(0, 32); w.put(0, 32);
    w.put(8, 4); w.put(8, 4);  // both block sizes 256
    w.put(1, 1);
    auto ident = w.take();
    w.put(3, 8); w.text("vorbis"); w.put(4, 32); w.text("test"); w.put(0, 32); w.put(1, 1);
    auto comment = w.take();
    w.put(5, 8); w.text("vorbis");
    w.put(0, 8);                                            // one codebook
    w.put(0x564342, 24); w.put(1, 16); w.put(2, 24);        // 1 dimension, 2 entries
    w.put(0, 1); w.put(0, 1); w.put(0, 5); w.put(0, 5);     // both codewords one bit long
    w.put(0, 4);                                            // no lookup
    w.put(0, 6); w.put(0, 16);                              // time domain placeholder
    w.put(0, 6); w.put(1, 16); w.put(0, 5); w.put(0, 2); w.put(8, 4);  // floor 1, no partitions
    w.put(0, 6); w.put(0, 16); w.put(0, 24); w.put(0, 24); w.put(0, 24); w.put(0, 6); w.put(0, 8);
    w.put(0, 3); w.put(0, 1);                               // residue 0 without books
    w.put(0, 6); w.put(0, 16); w.put(0, 1); w.put(0, 1); w.put(0, 2);  // one mapping, one submap
    w.put(0, 8); w.put(0, 8); w.put(0, 8);
    w.put(0, 6); w.put(0, 1); w.put(0, 16); w.put(0, 16); w.put(0, 8);  // one short-block mode
    w.put(1, 1);
    auto setup = w.take();

    std::vector<uint8_t> out;
    // The identification packet has the first page to itself, marked as the start of the stream.
    // The last page carries the end mark.
    oggPage(out, {ident}, 0x02, 0, 0);
    oggPage(out, {comment, setup}, 0, 0, 1);
    // Audio packet: type 0, floor unused.
    std::vector<std::vector<uint8_t>> audio(size_t(audioPackets), std::vector<uint8_t>{0});
    // The first packet only primes the overlap between blocks and yields no samples. Each later
    // one adds half a block, 128, so 101 packets end at position 12800.
    oggPage(out, audio, 0x04, uint64_t(audioPackets - 1) * 128, 2);
    return out;
}

TEST(AudioClip, OggVorbisDecodesWithItsLength) {
    std::string error;
    auto clip = decodeOgg(silentOgg(24000, 101), "silence.ogg", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), 24000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frameCount(), 100u * 128u);
    EXPECT_FLOAT_EQ(clip->length(), 12800.0f / 24000.0f);

    auto cut = silentOgg(24000, 101);
    // The first page takes 58 bytes: 27 of header, 1 length byte and 30 of packet. The cut leaves
    // it whole and stops 2 bytes into the second, so the other Vorbis headers are gone.
    cut.resize(60);
    EXPECT_FALSE(decodeOgg(cut, "cut.ogg", error));
    EXPECT_EQ(error.rfind("cut.ogg: ", 0), 0u) << error;
}

class AudioClipFiles : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sb_audio_clip_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        auto p = (dir / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
};

TEST_F(AudioClipFiles, ResourceLoadersReadWavAndReportBadFiles) {
    // The lookup goes by the name alone, so these files need not exist.
    const AssetLoader* wav = findAssetLoader("sounds/hit.wav");
    const AssetLoader* ogg = findAssetLoader("music/loop.ogg");
    ASSERT_TRUE(wav && ogg);

    std::string error;
    auto asset = (*wav)(write("hit.wav", encodeWav(*test::tone(0.2))), error);
    auto* clip = dynamic_cast<AudioClip*>(asset.get());
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length(), 0.2f);

    std::string missing = (dir / "absent.wav").string();
    EXPECT_FALSE((*wav)(missing, error));
    EXPECT_EQ(error, missing + ": cannot open the file");

    // Begins with the Ogg page mark but has no valid page behind it, so the failure has to come
    // from the decoder.
    std::string badOgg = write("bad.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
    EXPECT_FALSE((*ogg)(badOgg, error));
    EXPECT_EQ(error.rfind(badOgg + ": not a readable Ogg Vorbis stream", 0), 0u) << error;

    // A good WAV under an .ogg name still goes to the Ogg decoder, since the loader is chosen by
    // suffix and not by content.
    std::string wavAsOgg = write("wav.ogg", encodeWav(*test::tone(0.1)));
    EXPECT_FALSE((*ogg)(wavAsOgg, error));
    EXPECT_NE(error.find("no Ogg page"), std::string::npos) << error;
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

// Every prefix of a good file either decodes or fails with the file's name.
TEST(AudioClip, CutFilesFailCleanly) {
    // Kept very short because each prefix length is decoded separately, so the work grows with the
    // square of the file size.
    auto wav = encodeWav(*test::tone(0.01));
    auto ogg = silentOgg(22050, 8);
    // Lets one loop run both decoders, which share a signature. The bytes are held by reference,
    // so the two buffers above must outlive it.
    struct Kind {
        const std::vector<uint8_t>& bytes;
        std::shared_ptr<AudioClip> (*decode)(std::span<const uint8_t>, std::string_view, std::string&);
    };
    for (const Kind& k : {Kind{wav, decodeWav}, Kind{ogg, decodeOgg}})
        for (size_t n = 0; n < k.bytes.size(); ++n) {
            std::string error;
            // Passes the first n bytes as a view without copying them. n starts at 0, so the empty
            // input is covered too.
            auto clip = k.decode(std::span(k.bytes.data(), n), "cut", error);
            // A prefix may decode, for instance when the cut falls late in the stream, so only
            // failures are checked for their message.
            if (!clip) {
                EXPECT_EQ(error.rfind("cut: ", 0), 0u) << n << ": " << error;
            }
        }
}

}  // namespace
}  // namespace sb
