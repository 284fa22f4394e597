#pragma once
// What the interface needs from a 2D overlay renderer. Meshes arrive in window pixels
// (top-left origin, y down), in drawing order: each one covers what came before.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/ui/ui_types.h"

namespace sb {
class SceneObject;
}

namespace sb::ui {

class UiPainter {
public:
    virtual ~UiPainter() = default;
    virtual void begin(Vec2 screenSize) = 0;
    // Names the scene object whose meshes follow (for debugging and tests).
    virtual void beginObject(const SceneObject& /*object*/) {}
    // texture: a sprite's texture or a font atlas; null means plain vertex colours.
    virtual void drawMesh(const UiMesh& mesh, const std::shared_ptr<Asset>& texture) = 0;
    // Window pixels, top-left corner first. Clips nest: the interface has already cut
    // a new one to the current one.
    virtual void pushClip(const Rect& screenRect) = 0;
    virtual void popClip() = 0;
    virtual void end() = 0;
};

// Keeps every call, for tests and headless runs.
class RecordingPainter : public UiPainter {
public:
    struct Draw {
        std::string object;       // path of the graphic's scene object
        UiMesh mesh;
        std::shared_ptr<Asset> texture;
        Rect clip;                // active clip, or the whole screen
        bool clipped = false;
    };

    void begin(Vec2 screenSize) override;
    void drawMesh(const UiMesh& mesh, const std::shared_ptr<Asset>& texture) override;
    void pushClip(const Rect& screenRect) override { clips_.push_back(screenRect); }
    void popClip() override { if (!clips_.empty()) clips_.pop_back(); }
    void end() override {}
    void beginObject(const SceneObject& object) override;

    const std::vector<Draw>& draws() const { return draws_; }
    const Draw* find(std::string_view objectPath) const;  // the last draw of that object
    std::vector<std::string> order() const;                // object paths in drawing order
    Vec2 screenSize() const { return screen_; }

private:
    std::vector<Draw> draws_;
    std::vector<Rect> clips_;
    std::string current_;
    Vec2 screen_;
};

}  // namespace sb::ui
