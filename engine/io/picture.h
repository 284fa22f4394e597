#pragma once
// Decoded pictures in memory (downloaded icons). The renderer uploads a picture when
// it first draws it; nothing here touches the GPU.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace sb {

enum class PixelFormat { RGB8, RGBA8 };

inline int bytesPerPixel(PixelFormat f) { return f == PixelFormat::RGB8 ? 3 : 4; }

class Picture : public Asset {
public:
    // A new image is 2 by 2 opaque white; decoding resizes it to the picture.
    Picture(int width = 2, int height = 2, PixelFormat format = PixelFormat::RGBA8);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    void setMipmaps(bool on) { mipmaps_ = on; }
    // Rows top to bottom, tightly packed.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

    // PNG or JPEG bytes. On failure the image is left as it was and `error` says why.
    bool decode(std::span<const uint8_t> bytes, std::string& error);
    bool decode(std::string_view bytes, std::string& error);

    // Same size and pixel format, pixel by pixel, without mipmaps.
    std::shared_ptr<Picture> copyWithoutMipmaps() const;

private:
    int width_, height_;
    PixelFormat format_;
    bool mipmaps_ = true;
    std::vector<uint8_t> pixels_;
};

// Reads and decodes a file of the data folder; null with `error` naming the file.
std::shared_ptr<Picture> loadDataPicture(std::string_view name, std::string& error);

}  // namespace sb
