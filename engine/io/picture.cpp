/*
 * Turns PNG or JPEG bytes into tightly packed pixels through stb_image. loadDataPicture reads a
 * data-folder file, hands its bytes to decode and puts the file's name on the result. decode
 * replaces the picture's size, format and pixels together, and copyWithoutMipmaps duplicates them
 * into a separate picture.
 */
#include "engine/io/picture.h"

#include <climits>
#include <stb_image.h>

#include "engine/io/data_folder.h"

namespace sb {

Picture::Picture(int width, int height, PixelFormat format)
    : width_(width), height_(height), format_(format),
      pixels_(size_t(width) * size_t(height) * size_t(bytesPerPixel(format)), 0xff) {}

bool Picture::decode(std::string_view bytes, std::string& error) {
    return decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}

bool Picture::decode(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.empty()) {
        error = "no image data";
        return false;
    }
    // stb_image takes the length as an int, so a larger count would not survive the casts below.
    if (bytes.size() > size_t(INT_MAX)) {
        error = "image data too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The header is read first because its channel count decides the format to ask for: a 100 by
    // 50 grey picture with alpha has 2 channels, becomes RGBA8 and fills 100 * 50 * 4 = 20000
    // bytes.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) {
        error = std::string("not a PNG or JPEG image: ") + stbi_failure_reason();
        return false;
    }
    // Pictures with alpha keep it; grey ones become colour.
    PixelFormat format = (channels == 2 || channels == 4) ? PixelFormat::RGBA8 : PixelFormat::RGB8;
    int want = bytesPerPixel(format);
    stbi_set_flip_vertically_on_load(0);
    uint8_t* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, want);
    if (!data) {
        error = std::string("cannot decode image: ") + stbi_failure_reason();
        return false;
    }
    // Members change only past the last failure return, which keeps the old picture intact on an
    // error.
    width_ = w;
    height_ = h;
    format_ = format;
    pixels_.assign(data, data + size_t(w) * size_t(h) * size_t(want));
    stbi_image_free(data);
    return true;
}

std::shared_ptr<Picture> Picture::copyWithoutMipmaps() const {
    auto copy = std::make_shared<Picture>(width_, height_, format_);
    copy->mipmaps_ = false;
    copy->pixels_ = pixels_;
    copy->setPath(path());
    return copy;
}

std::shared_ptr<Picture> loadDataPicture(std::string_view name, std::string& error) {
    auto bytes = readDataFile(name, error);
    if (!bytes) return nullptr;
    auto image = std::make_shared<Picture>();
    std::string why;
    if (!image->decode(*bytes, why)) {
        error = "image '" + std::string(name) + "' in the data folder: " + why;
        return nullptr;
    }
    image->setPath(std::string(name));
    return image;
}

}  // namespace sb
