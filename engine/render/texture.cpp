/*
 * Makes, decodes and shares the pixel data behind textures. Each way of making one ends in a
 * Texture holding RGBA rows, or a single alpha channel for alphaOnly. A texture loaded from a file
 * also holds the encoded bytes, so its decoded pixels can be dropped and rebuilt on demand. Ids
 * and versions tell a renderer what to upload, and the ids of destroyed textures wait in a shared
 * list until takeReleased hands them over. None of this state is locked, so calls must not run at
 * the same time on several threads.
 */
#include "engine/render/texture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/whole_file.h"

namespace sb {

namespace {
uint64_t nextId = 1;
bool keepPixelsAfterLoad = true;

// Widens RGB to RGBA with alpha 255, so 3 source bytes become 4 and a 2-pixel image grows from 6
// bytes to 8. RGBA input is copied unchanged.
std::vector<uint8_t> rgbaOf(const Picture& image) {
    if (image.format() == PixelFormat::RGBA8) return image.pixels();
    std::vector<uint8_t> rgba;
    const auto& rgb = image.pixels();
    rgba.reserve(rgb.size() / 3 * 4);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return rgba;
}
// Never freed: textures held by statics die after any other static would.
std::vector<uint64_t>& released() {
    static auto* ids = new std::vector<uint64_t>();
    return *ids;
}
}  // namespace

Color pixelAt(const Picture& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return Color::clear();
    int bpp = bytesPerPixel(image.format());
    // Rows are tightly packed: in an RGB image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 3
    // = 27. The casts to size_t come before the multiplication so that large images do not
    // overflow int.
    const uint8_t* p = &image.pixels()[(size_t(y) * size_t(image.width()) + size_t(x)) * size_t(bpp)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, bpp == 4 ? p[3] / 255.0f : 1.0f};
}

bool savePng(const Picture& image, const std::string& path, std::string& error) {
    if (image.width() <= 0 || image.height() <= 0) {
        error = path + ": nothing to write (empty image)";
        return false;
    }
    int bpp = bytesPerPixel(image.format());
    // The last argument is the row stride in bytes; it equals width times bytes per pixel because
    // rows have no padding.
    if (!stbi_write_png(path.c_str(), image.width(), image.height(), bpp, image.pixels().data(), image.width() * bpp)) {
        error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

std::shared_ptr<Picture> loadPictureFile(const std::string& path, std::string& error) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        error = path + ": cannot read the picture";
        return nullptr;
    }
    auto img = std::make_shared<Picture>();
    std::string why;
    if (!img->decode(bytes, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    img->setPath(path);
    return img;
}

Texture::Texture() : id_(nextId++) {}
// Ids only count up and are not reused, so a queued id cannot be mistaken for a newer texture.
Texture::~Texture() { released().push_back(id_); }

std::vector<uint64_t> Texture::takeReleased() {
    std::vector<uint64_t> out;
    // The swap empties the shared list, so each id is handed out once.
    out.swap(released());
    return out;
}

std::shared_ptr<Texture> Texture::fromPicture(const Picture& image) {
    auto t = std::make_shared<Texture>();
    t->setPixels(image.width(), image.height(), rgbaOf(image));
    t->setPath(image.path());
    return t;
}

// Takes the buffer as it is, one byte per pixel, without checking its length against width *
// height. Wrapping is off so that samples at one edge do not pick up the opposite one.
std::shared_ptr<Texture> Texture::alphaOnly(int width, int height, std::vector<uint8_t> alpha) {
    auto t = std::make_shared<Texture>();
    t->width_ = width;
    t->height_ = height;
    t->channels_ = 1;
    t->pixels_ = std::move(alpha);
    t->repeat = false;
    return t;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    channels_ = 4;
    pixels_ = std::move(rgba);
    // The file's bytes no longer match. Keeping them would let releasePixels drop the new pixels
    // and pixels() bring back the old picture.
    encoded_.reset();
    ++version_;
}

// The reference is to the member itself, so a later releasePixels or setPixels changes what it
// shows. When decoding fails the result is empty, and the next call tries again.
const std::vector<uint8_t>& Texture::pixels() const {
    if (pixels_.empty() && encoded_) {
        Picture image;
        std::string error;
        // It decoded when it was read; only a lack of memory fails now.
        if (image.decode(*encoded_, error) && image.width() == width_ && image.height() == height_)
            pixels_ = rgbaOf(image);
        else
            logError("Texture \"", path(), "\": cannot decode its picture again: ", error);
    }
    return pixels_;
}

void Texture::releasePixels() const {
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    if (encoded_) std::vector<uint8_t>().swap(pixels_);
}

void Texture::setKeepPixelsAfterLoad(bool keep) { keepPixelsAfterLoad = keep; }

std::shared_ptr<Texture> Texture::forPicture(const std::shared_ptr<const Picture>& image) {
    if (!image) return nullptr;
    struct Entry {
        std::weak_ptr<const Picture> image;
        std::shared_ptr<Texture> texture;
    };
    static auto* cache = new std::unordered_map<const Picture*, Entry>();
    // Entries are keyed by address, so dead ones go before the lookup: a new picture at a reused
    // address must not get the old picture's texture. An entry owns its texture, which therefore
    // stays alive until a later call sweeps it out.
    std::erase_if(*cache, [](const auto& kv) { return kv.second.image.expired(); });
    Entry& e = (*cache)[image.get()];
    if (!e.texture) e = {image, fromPicture(*image)};
    return e.texture;
}

std::shared_ptr<Texture> Texture::load(const std::string& path, std::string& error) {
    auto bytes = std::make_shared<std::string>();
    if (!readWholeFile(path, *bytes)) {
        error = path + ": cannot read the picture";
        return nullptr;
    }
    Picture image;
    std::string why;
    if (!image.decode(*bytes, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    image.setPath(path);
    auto t = fromPicture(image);
    // Must follow fromPicture, whose setPixels call resets encoded_, and come before
    // releasePixels, which does nothing without it.
    t->encoded_ = std::move(bytes);
    if (!keepPixelsAfterLoad) t->releasePixels();
    return t;
}

std::shared_ptr<Texture> Texture::softSpot(int size) {
    Picture img(size, size, PixelFormat::RGBA8);
    float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre as a fraction of the half width: 0 in the middle, 1 at the
            // middle of each edge. Corners reach about 1.41 and clamp to alpha 0.
            float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
            float a = clamp01(1.0f - d);
            uint8_t* p = &img.pixels()[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            // The smoothstep curve flattens the falloff at the centre and the rim. Halfway out, a
            // = 0.5 gives 0.25 * 2 = 0.5, stored as 128.
            p[3] = uint8_t(std::lround(a * a * (3 - 2 * a) * 255));
        }
    auto t = fromPicture(img);
    t->repeat = false;
    return t;
}

std::shared_ptr<Texture> Texture::white() {
    // One instance is shared by all callers, so changing its pixels or flags changes it for
    // everyone.
    static std::shared_ptr<Texture> w = fromPicture(Picture(1, 1, PixelFormat::RGBA8));
    return w;
}

namespace {
std::shared_ptr<Asset> loadTexture(const std::string& path, std::string& error) { return Texture::load(path, error); }
// The lambda runs during static initialization just to register the loaders; the bool exists to
// give it something to initialize.
[[maybe_unused]] const bool textureLoaders = [] {
    for (const char* s : {".png", ".jpg", ".jpeg"}) registerAssetLoader(s, loadTexture);
    return true;
}();
}  // namespace

}  // namespace sb
