/*
 * Turns WAV and Ogg Vorbis bytes into AudioClip objects holding interleaved 16-bit samples, and a
 * clip back into WAV bytes. loadAudioClip reads the file, picks decodeOgg or decodeWav by the
 * path's ending and records the path on the clip it gets. Both decoders report trouble by filling
 * the error string and returning null, and hand finished samples to the AudioClip constructor. A
 * static initializer registers loadAudioClip for both endings, so assets can be loaded without
 * naming it.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/whole_file.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace sb {

namespace {

// Atomic, so clips made on several threads at once still get different ids. Counting starts at 1.
std::atomic<uint64_t> nextClipId{1};

constexpr int kMaxSampleRate = 384000;
// Longer than any sound the game plays; guards against absurd headers.
constexpr double kMaxSeconds = 30 * 60;

// Assembles the value byte by byte in little-endian order, as RIFF stores it, so neither the
// host's byte order nor the pointer's alignment matters. The caller must have checked that four
// bytes are there.
uint32_t readU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Scales by 32767 on both sides: 1.0 gives 32767, -1.0 gives -32767 and 0.5 rounds to 16384.
// Clamping first keeps louder input from overflowing the cast; NaN passes through a clamp, so the
// caller has to filter it out.
int16_t toShort(float f) {
    f = std::clamp(f, -1.0f, 1.0f);
    return int16_t(std::lround(f * 32767.0f));
}

struct WavFormat {
    int tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Codes without a case of their own, 0 included, get the last text.
const char* vorbisErrorText(int e) {
    switch (e) {
        case VORBIS_need_more_data: return "the stream ends early";
        case VORBIS_outofmem: return "out of memory";
        case VORBIS_unexpected_eof: return "the stream ends early";
        case VORBIS_invalid_setup: return "invalid setup header";
        case VORBIS_invalid_stream: return "invalid stream";
        case VORBIS_missing_capture_pattern: return "no Ogg page (missing \"OggS\")";
        case VORBIS_invalid_stream_structure_version: return "unknown Ogg stream version";
        case VORBIS_continued_packet_flag_invalid: return "bad packet continuation";
        case VORBIS_incorrect_stream_serial_number: return "unexpected stream serial number";
        case VORBIS_invalid_first_page: return "the first page is not a Vorbis identification header";
        case VORBIS_bad_packet_type: return "bad packet type";
        case VORBIS_cant_find_last_page: return "cannot find the last page";
        case VORBIS_seek_failed: return "seek failed";
        case VORBIS_ogg_skeleton_not_supported: return "Ogg skeleton streams are not supported";
        default: return "not a Vorbis stream";
    }
}

}  // namespace

// Corrects bad arguments instead of failing: a rate of 0 or less becomes 1, so lengthSeconds()
// never divides by zero, and a channel count other than 2 becomes 1.
AudioClip::AudioClip(int sampleRate, int channels, std::vector<int16_t> samples)
    : sampleRate_(sampleRate > 0 ? sampleRate : 1),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)),
      id_(nextClipId++) {
    // Drops a trailing partial frame: 5 values in stereo leave 4.
    samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

// Walks the RIFF chunks up to the data chunk, checks the format found on the way, then converts
// sample by sample to 16 bits.
std::shared_ptr<AudioClip> decodeWav(std::span<const uint8_t> bytes, std::string_view name, std::string& error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
        error = concat(name, ": ", what);
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");

    WavFormat fmt;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = readU32(chunk + 4);
        size_t bodyAt = pos + 8;
        size_t available = bytes.size() - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both sizes matter: size is what the chunk claims, available what the file really
            // holds.
            if (size < 16 || available < 16) return fail(concat("byte ", pos, ": the fmt chunk is too short"));
            const uint8_t* f = chunk + 8;
            fmt.tag = readU16(f);
            fmt.channels = readU16(f + 2);
            // A rate of 2^31 or more turns negative here and is refused by the range check below.
            fmt.rate = int(readU32(f + 4));
            fmt.blockAlign = readU16(f + 12);
            fmt.bits = readU16(f + 14);
            if (fmt.tag == 0xFFFE) {
                if (size < 40 || available < 40) return fail(concat("byte ", pos, ": the extensible fmt chunk is too short"));
                fmt.tag = readU16(f + 24);  // the sub-format GUID starts with the format tag
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The walk ends at the data chunk, so a fmt chunk after it would go unread.
            if (!haveFmt) return fail(concat("byte ", pos, ": the data chunk comes before the fmt chunk"));
            // Streaming writers leave the size open; anything else must fit.
            if (size == 0xFFFFFFFFu || size == 0) size = uint32_t(std::min<size_t>(available, UINT32_MAX));
            if (size > available)
                return fail(concat("byte ", pos, ": the data chunk claims ", size, " bytes but the file ends after ", available));
            data = chunk + 8;
            dataSize = size;
            break;
        }
        if (size > available) return fail(concat("byte ", pos, ": chunk claims ", size, " bytes but the file ends after ", available));
        // RIFF pads chunks of odd size with one byte: a 5-byte body moves pos on by 8 + 5 + 1 =
        // 14.
        pos = bodyAt + size + (size & 1);
    }
    if (!haveFmt) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    if (fmt.channels != 1 && fmt.channels != 2)
        return fail(concat(fmt.channels, " channels; only mono and stereo are supported"));
    if (fmt.rate <= 0 || fmt.rate > kMaxSampleRate) return fail(concat("unsupported sample rate ", fmt.rate));
    bool pcm = fmt.tag == 1 && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    bool flt = fmt.tag == 3 && (fmt.bits == 32 || fmt.bits == 64);
    if (!pcm && !flt) return fail(concat("unsupported sample format (format tag ", fmt.tag, ", ", fmt.bits, " bits)"));
    int bytesPerSample = fmt.bits / 8;
    size_t frameBytes = size_t(bytesPerSample) * size_t(fmt.channels);
    // A block size of 0 is let through; any other must equal one packed frame, such as 4 for
    // 16-bit stereo.
    if (fmt.blockAlign != 0 && size_t(fmt.blockAlign) != frameBytes)
        return fail(concat("block size ", fmt.blockAlign, " does not match ", fmt.channels, " channels of ", fmt.bits, " bits"));
    // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames.
    size_t frames = dataSize / frameBytes;
    if (frames == 0) return fail("holds no samples");
    if (double(frames) / fmt.rate > kMaxSeconds) return fail("longer than 30 minutes");

    std::vector<int16_t> out(frames * size_t(fmt.channels));
    const uint8_t* p = data;
    for (size_t i = 0; i < out.size(); ++i, p += bytesPerSample) {
        if (flt) {
            double v;
            if (fmt.bits == 32) {
                float f;
                std::memcpy(&f, p, 4);
                v = f;
            } else {
                std::memcpy(&v, p, 8);
            }
            // NaN and infinities become silence, since toShort cannot round a NaN.
            out[i] = std::isfinite(v) ? toShort(float(v)) : 0;
        } else {
            switch (fmt.bits) {
                // 8-bit WAV is unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives
                // 32512.
                case 8: out[i] = int16_t((int(p[0]) - 128) * 256); break;
                case 16: out[i] = int16_t(readU16(p)); break;
                // Skips the lowest byte and keeps the upper two; the 32-bit case below does the
                // same with its upper half.
                case 24: out[i] = int16_t(int16_t(p[1] | p[2] << 8)); break;
                default: out[i] = int16_t(readU16(p + 2)); break;
            }
        }
    }
    return std::make_shared<AudioClip>(fmt.rate, fmt.channels, std::move(out));
}

std::shared_ptr<AudioClip> decodeOgg(std::span<const uint8_t> bytes, std::string_view name, std::string& error) {
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > size_t(INT_MAX)) {
        error = concat(name, ": too large for an Ogg Vorbis clip");
        return nullptr;
    }
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &err, nullptr);
    if (!v) {
        error = concat(name, ": not a readable Ogg Vorbis stream: ", vorbisErrorText(err));
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(v);
        error = concat(name, ": ", info.channels, " channels; only mono and stereo are supported");
        return nullptr;
    }
    std::vector<int16_t> out;
    std::vector<short> block(4096 * size_t(info.channels));
    while (true) {
        // The buffer length is given in shorts, but the answer counts frames, hence the
        // multiplication by the channel count when appending.
        int n = stb_vorbis_get_samples_short_interleaved(v, info.channels, block.data(), int(block.size()));
        if (n <= 0) break;
        out.insert(out.end(), block.begin(), block.begin() + ptrdiff_t(n) * info.channels);
        // Checked on what was really decoded; past the limit decoding stops and the samples so far
        // are kept.
        if (double(out.size()) / info.channels / info.sample_rate > kMaxSeconds) break;
    }
    // Has to be read before the close frees the decoder. The code is used just when nothing was
    // decoded; a stream that breaks off later still yields the samples before the break.
    err = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (out.empty()) {
        error = concat(name, err ? concat(": cannot decode the Ogg Vorbis stream: ", vorbisErrorText(err)) : std::string(": holds no samples"));
        return nullptr;
    }
    return std::make_shared<AudioClip>(int(info.sample_rate), info.channels, std::move(out));
}

std::shared_ptr<AudioClip> loadAudioClip(const std::string& filePath, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(filePath, bytes)) {
        error = concat(filePath, ": cannot open the file");
        return nullptr;
    }
    // The comparison is case-sensitive, and any other ending goes to decodeWav.
    bool ogg = filePath.size() >= 4 && filePath.compare(filePath.size() - 4, 4, ".ogg") == 0;
    auto clip = ogg ? decodeOgg(bytes, filePath, error) : decodeWav(bytes, filePath, error);
    if (clip) clip->setPath(filePath);
    return clip;
}

std::vector<uint8_t> encodeWav(const AudioClip& clip) {
    const auto& s = clip.samples();
    uint32_t dataBytes = uint32_t(s.size() * 2);
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the data
    // chunk's header. The writes below fill the buffer in sequence and must add up to its size.
    std::vector<uint8_t> out(44 + size_t(dataBytes));
    size_t at = 0;
    auto put = [&](const char* four) { for (int i = 0; i < 4; ++i) out[at++] = uint8_t(four[i]); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out[at++] = uint8_t(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { out[at++] = uint8_t(v); out[at++] = uint8_t(v >> 8); };
    put("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
    u32(36 + dataBytes);
    put("WAVE");
    put("fmt ");
    u32(16);
    u16(1);
    u16(uint16_t(clip.channels()));
    u32(uint32_t(clip.sampleRate()));
    // Bytes per second, followed by bytes per frame: 48000 Hz stereo gives 192000 and 4.
    u32(uint32_t(clip.sampleRate() * clip.channels() * 2));
    u16(uint16_t(clip.channels() * 2));
    u16(16);
    put("data");
    u32(dataBytes);
    for (int16_t v : s) u16(uint16_t(v));
    return out;
}

namespace {
[[maybe_unused]] const bool registered = [] {
    auto loader = [](const std::string& path, std::string& error) -> std::shared_ptr<Asset> { return loadAudioClip(path, error); };
    registerAssetLoader(".wav", loader);
    registerAssetLoader(".ogg", loader);
    return true;
}();
}  // namespace

}  // namespace sb
