#pragma once
// The 2D layer drawn over the scene, for the user interface. Coordinates are window
// pixels with the origin at the top left. Draw between the frame's start and its
// render hooks; the list is drawn in order and cleared when the next frame starts.
//
//   overlay.pushClip({10, 10, 200, 100});
//   overlay.drawSprite(icon, {20, 20, 64, 64}, {0, 0, 0.5f, 1}, {1, 1, 1, 0.5f});
//   overlay.drawText(*font, "Punch", {20, 90}, 24, Color::white());
//   overlay.popClip();
//   overlay.drawMesh(nullptr, {{{0, 0}, {0, 0}, red}, {{50, 0}, {1, 0}, red}, {{0, 50}, {0, 1}, blue}}, {0, 1, 2});
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace sb {

// A rectangle of the overlay: top-left origin, right and bottom edges outside.
struct OverlayRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr OverlayRect() = default;
    constexpr OverlayRect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    bool operator==(const OverlayRect&) const = default;
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    static OverlayRect intersect(const OverlayRect& a, const OverlayRect& b);
};

struct OverlayQuad {
    std::shared_ptr<Texture> texture;  // null: plain colour
    OverlayRect rect;                          // where, window pixels
    OverlayRect uv;                            // which part of the texture, 0..1, top-left origin
    Color color;                        // tint; alpha is the opacity
    int clip = -1;                      // index into clips(), -1 none
};

struct OverlayVertex {
    Vec2 position;  // window pixels
    Vec2 uv;        // 0..1, top-left origin
    Color color;
};

// Triangles with a colour per vertex (interface graphics), drawn in order with the quads.
struct OverlayMesh {
    std::shared_ptr<Texture> texture;  // null: vertex colours only
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;
    int clip = -1;
    size_t afterQuads = 0;  // drawn after this many of quads()
};

// A run of quads or meshes the backend draws at once: same texture and clip, nothing
// of the other list between them. [begin, end) indexes quads() or meshes().
struct OverlayBatch {
    bool meshes = false;
    size_t begin = 0, end = 0;
    const Texture* texture = nullptr;
    int clip = -1;
};

class Overlay {
public:
    void beginFrame(Vec2 screenSize);
    Vec2 screenSize() const { return screenSize_; }

    // A texture region (uv in 0..1 of the texture, top-left origin) tinted by `tint`.
    void drawSprite(std::shared_ptr<Texture> texture, OverlayRect rect, OverlayRect uv = {0, 0, 1, 1}, Color tint = Color::white());
    // A sprite's region of its texture stretched over `rect`; nothing for a sprite
    // without a render texture.
    void drawSprite(const ui::Sprite& sprite, OverlayRect rect, Color tint = Color::white());
    void drawRect(OverlayRect rect, Color color) { drawSprite(nullptr, rect, {0, 0, 1, 1}, color); }
    // One line per '\n'; `topLeft` is the top of the first line box; `size` the line's pixel height.
    void drawText(const Font& font, std::string_view utf8, Vec2 topLeft, float size, Color color);
    // Width of the widest line and the height of all lines, pixels.
    static Vec2 measureText(const Font& font, std::string_view utf8, float size);

    // Indices outside the vertices drop the mesh with an error line.
    void drawMesh(std::shared_ptr<Texture> texture, std::vector<OverlayVertex> vertices, std::vector<uint32_t> indices);

    // Clips nest: each is cut to the one around it.
    void pushClip(OverlayRect rect);
    void popClip();
    int clipDepth() const { return int(clipStack_.size()); }

    const std::vector<OverlayQuad>& quads() const { return quads_; }
    const std::vector<OverlayMesh>& meshes() const { return meshes_; }
    const std::vector<OverlayRect>& clips() const { return clips_; }
    bool empty() const { return quads_.empty() && meshes_.empty(); }
    std::vector<OverlayBatch> batches() const;
    int batchCount() const { return int(batches().size()); }

private:
    Vec2 screenSize_ = {1280, 720};
    std::vector<OverlayQuad> quads_;
    std::vector<OverlayMesh> meshes_;
    std::vector<OverlayRect> clips_;
    std::vector<int> clipStack_;
};

}  // namespace sb
