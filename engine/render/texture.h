#pragma once
// Pictures in memory: RGBA8 (or one alpha channel for glyph atlases), top row first.
// The renderer uploads a texture the first time it draws with it and again whenever
// its version changes. A texture read from a file keeps the file's bytes and lets its
// decoded pixels go once uploaded (at once where nothing uploads: headless runs);
// asking for its pixels again decodes them again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/io/picture.h"

namespace sb {

// A pixel of an RGB8 or RGBA8 image, top-left origin; clear outside it.
Color pixelAt(const Picture& image, int x, int y);
// Writes a PNG; false with `error` naming the file on failure.
bool savePng(const Picture& image, const std::string& path, std::string& error);
// A PNG or JPEG file; null with `error` naming the file.
std::shared_ptr<Picture> loadPictureFile(const std::string& path, std::string& error);

class Texture : public Asset {
public:
    Texture();
    ~Texture() override;

    static std::shared_ptr<Texture> fromPicture(const Picture& image);
    // One texture per live image (decoded pictures do not change), made on first use.
    static std::shared_ptr<Texture> forPicture(const std::shared_ptr<const Picture>& image);
    static std::shared_ptr<Texture> alphaOnly(int width, int height, std::vector<uint8_t> alpha);
    static std::shared_ptr<Texture> load(const std::string& path, std::string& error);
    // A soft round spot, white with alpha falling to 0 at the rim: blob shadows, particles.
    static std::shared_ptr<Texture> softSpot(int size = 64);
    static std::shared_ptr<Texture> white();

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }  // 4 RGBA, 1 alpha
    const std::vector<uint8_t>& pixels() const;
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    // Drops the decoded pixels of a texture read from a file (they are a copy of the
    // file's); no effect on any other.
    void releasePixels() const;
    bool pixelsInMemory() const { return !pixels_.empty(); }
    // Whether textures read from now on keep their decoded pixels until uploaded (the
    // default); off in runs that never draw.
    static void setKeepPixelsAfterLoad(bool keep);

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    bool smooth = true;    // linear filtering
    bool repeat = true;    // wrap, so offsets scroll

    // Ids of textures destroyed since the last call, so GPU copies can go too.
    static std::vector<uint64_t> takeReleased();

private:
    int width_ = 0, height_ = 0, channels_ = 4;
    mutable std::vector<uint8_t> pixels_;
    std::shared_ptr<const std::string> encoded_;  // the file's bytes, when read from one
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace sb
