#include "engine/render/texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/asset_loaders.h"

namespace sb {

namespace {
uint64_t nextId = 1;
// Never freed: textures held by statics die after any other static would.
std::vector<uint64_t>& released() {
    static auto* ids = new std::vector<uint64_t>();
    return *ids;
}
}  // namespace

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Image::savePng(const std::string& path, std::string& error) const {
    if (width <= 0 || height <= 0) {
        error = path + ": nothing to write (empty image)";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

bool Image::loadFile(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = path + ": cannot read the picture (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

Texture::Texture() : id_(nextId++) {}
Texture::~Texture() { released().push_back(id_); }

std::vector<uint64_t> Texture::takeReleased() {
    std::vector<uint64_t> out;
    out.swap(released());
    return out;
}

std::shared_ptr<Texture> Texture::fromImage(Image image) {
    auto t = std::make_shared<Texture>();
    t->setPixels(image.width, image.height, std::move(image.rgba));
    return t;
}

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
    ++version_;
}

std::shared_ptr<Texture> Texture::load(const std::string& path, std::string& error) {
    Image img;
    if (!Image::loadFile(path, img, error)) return nullptr;
    auto t = fromImage(std::move(img));
    t->setPath(path);
    return t;
}

std::shared_ptr<Texture> Texture::softSpot(int size) {
    Image img;
    img.width = img.height = size;
    img.rgba.resize(size_t(size) * size_t(size) * 4);
    float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
            float a = clamp01(1.0f - d);
            uint8_t* p = &img.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * a * (3 - 2 * a) * 255));
        }
    auto t = fromImage(std::move(img));
    t->repeat = false;
    return t;
}

std::shared_ptr<Texture> Texture::white() {
    static std::shared_ptr<Texture> w = [] {
        Image img;
        img.width = img.height = 1;
        img.rgba = {255, 255, 255, 255};
        return fromImage(std::move(img));
    }();
    return w;
}

namespace {
std::shared_ptr<Asset> loadTexture(const std::string& path, std::string& error) { return Texture::load(path, error); }
[[maybe_unused]] const bool textureLoaders = [] {
    for (const char* s : {".png", ".jpg", ".jpeg"}) registerAssetLoader(s, loadTexture);
    return true;
}();
}  // namespace

}  // namespace sb
