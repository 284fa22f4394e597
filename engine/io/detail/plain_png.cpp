#include "engine/io/detail/plain_png.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sb::detail {

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

#if defined(__SSE2__)
// Paeth for whole pixels of 3 or 4 bytes at once, the channels side by side in 16-bit
// lanes: each pixel still waits for the one to its left, but not channel by channel.
template <size_t bpp>
void paethPixels(uint8_t* row, const uint8_t* in, const uint8_t* up, size_t width) {
    auto load = [](const uint8_t* p) {
        uint32_t v = 0;
        std::memcpy(&v, p, bpp);
        return _mm_cvtsi32_si128(int(v));
    };
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;  // left and upper left, widened
    for (size_t x = 0; x < width; ++x) {
        const __m128i b = _mm_unpacklo_epi8(load(up + x * bpp), zero);
        __m128i pa = _mm_sub_epi16(b, c), pb = _mm_sub_epi16(a, c);
        __m128i pc = _mm_add_epi16(pa, pb);
        pa = _mm_max_epi16(pa, _mm_sub_epi16(zero, pa));
        pb = _mm_max_epi16(pb, _mm_sub_epi16(zero, pb));
        pc = _mm_max_epi16(pc, _mm_sub_epi16(zero, pc));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // a where pa is smallest, else b where pb is, else c: ties go that way round.
        const __m128i useA = _mm_cmpeq_epi16(smallest, pa), useB = _mm_cmpeq_epi16(smallest, pb);
        __m128i pick = _mm_or_si128(_mm_and_si128(useB, b), _mm_andnot_si128(useB, c));
        pick = _mm_or_si128(_mm_and_si128(useA, a), _mm_andnot_si128(useA, pick));
        const __m128i d = _mm_add_epi8(_mm_packus_epi16(pick, pick), load(in + x * bpp));
        const uint32_t out = uint32_t(_mm_cvtsi128_si32(d));
        std::memcpy(row + x * bpp, &out, bpp);
        a = _mm_unpacklo_epi8(d, zero);
        c = b;
    }
}

void paethRow(uint8_t* row, const uint8_t* in, const uint8_t* up, size_t width, size_t bpp) {
    if (bpp == 4) paethPixels<4>(row, in, up, width);
    else paethPixels<3>(row, in, up, width);
}
#else
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

void paethRow(uint8_t* row, const uint8_t* in, const uint8_t* up, size_t width, size_t bpp) {
    const size_t stride = width * bpp;
    for (size_t i = 0; i < bpp; ++i) row[i] = uint8_t(in[i] + up[i]);
    for (size_t i = bpp; i < stride; ++i) row[i] = uint8_t(in[i] + paeth(row[i - bpp], up[i], up[i - bpp]));
}
#endif

// Undoes the row filters; `rows` holds each row's filter byte before it. The first
// row's missing row above reads as zeros, as does the missing pixel left of each row.
bool unfilter(const uint8_t* rows, size_t width, size_t height, size_t bpp, std::vector<uint8_t>& out) {
    const size_t stride = width * bpp;
    out.resize(stride * height);
    const std::vector<uint8_t> zeros(stride, 0);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t filter = rows[y * (stride + 1)];
        const uint8_t* in = rows + y * (stride + 1) + 1;
        uint8_t* row = out.data() + y * stride;
        const uint8_t* up = y ? row - stride : zeros.data();
        switch (filter) {
        case 0: std::memcpy(row, in, stride); break;
        case 1:
            for (size_t i = 0; i < bpp; ++i) row[i] = in[i];
            for (size_t i = bpp; i < stride; ++i) row[i] = uint8_t(in[i] + row[i - bpp]);
            break;
        case 2:
            for (size_t i = 0; i < stride; ++i) row[i] = uint8_t(in[i] + up[i]);
            break;
        case 3:
            for (size_t i = 0; i < bpp; ++i) row[i] = uint8_t(in[i] + (up[i] >> 1));
            for (size_t i = bpp; i < stride; ++i) row[i] = uint8_t(in[i] + ((row[i - bpp] + up[i]) >> 1));
            break;
        case 4: paethRow(row, in, up, width, bpp); break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

bool decodePlainPng(std::span<const uint8_t> bytes, int& width, int& height, int& channels, std::vector<uint8_t>& pixels) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), signature, 8) != 0) return false;
    const uint8_t* p = bytes.data() + 8;
    const uint8_t* end = bytes.data() + bytes.size();
    // IHDR first: width, height, depth 8, colour type 2 (RGB) or 6 (RGBA), no interlace.
    if (be32(p) != 13 || std::memcmp(p + 4, "IHDR", 4) != 0) return false;
    const uint32_t w = be32(p + 8), h = be32(p + 12);
    const uint8_t depth = p[16], colour = p[17], compression = p[18], filterMethod = p[19], interlace = p[20];
    if (w == 0 || h == 0 || w > (1u << 14) || h > (1u << 14) || depth != 8 || (colour != 2 && colour != 6) ||
        compression != 0 || filterMethod != 0 || interlace != 0)
        return false;
    const size_t bpp = colour == 6 ? 4 : 3;
    const size_t rawSize = (size_t(w) * bpp + 1) * h;
    std::unique_ptr<uint8_t[]> raw(new uint8_t[rawSize]);  // every byte is written before it is read

    // The zlib wrapper's two bytes are checked here, and the stream inflated raw: its
    // trailing checksum goes unchecked, as the general decoder leaves it.
    z_stream z{};
    bool started = false;
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_out = raw.get();
    z.avail_out = uInt(rawSize);
    bool ended = false, ok = true;
    for (p += 25; ok && !ended;) {
        if (end - p < 12) { ok = false; break; }
        const uint32_t length = be32(p);
        const uint8_t* type = p + 4;
        if (length > size_t(end - p) - 12) { ok = false; break; }
        const uint8_t* data = p + 8;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            z.next_in = const_cast<uint8_t*>(data);
            z.avail_in = length;
            if (!started && length >= 2) {
                const uint8_t cmf = data[0], flg = data[1];
                started = true;
                ok = (cmf & 15) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 && !(flg & 32);
                z.next_in += 2;
                z.avail_in -= 2;
            } else if (!started) {
                ok = false;
            }
            // Z_BUF_ERROR: more pixels than the header promises.
            while (ok && z.avail_in > 0) {
                int r = inflate(&z, Z_NO_FLUSH);
                if (r == Z_STREAM_END) break;
                ok = r == Z_OK;
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if ((type[0] & 0x20) == 0 || std::memcmp(type, "tRNS", 4) == 0 || std::memcmp(type, "CgBI", 4) == 0) {
            // Critical chunks other than these, a transparent colour or Apple's variant:
            // the general decoder knows what to do with them.
            ok = false;
        }
        p = data + length + 4;  // past the check value
    }
    // Exactly the rows the header promises, and the stream ends with them.
    ok = ok && ended && z.avail_out == 0 && inflate(&z, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&z);
    if (!ok || !unfilter(raw.get(), w, h, bpp, pixels)) return false;
    width = int(w);
    height = int(h);
    channels = int(bpp);
    return true;
}

}  // namespace sb::detail
