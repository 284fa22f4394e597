#pragma once
// The interface of one world: its screen size, its root canvases, layout before
// drawing and hit testing, drawing through a painter, and the pointer ray cast.
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_types.h"

namespace sb {
class World;
}

namespace sb::ui {
class Canvas;
class EventSystem;
class Graphic;
class UiCamera;

struct UiRaycastHit {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    const UiCamera* camera = nullptr;  // the canvas's event camera; null for an overlay
    Vec2 localPoint;                   // in the graphic's rectangle space
};

class UiSystem {
public:
    explicit UiSystem(World& world) : world_(world) {}
    // The world's interface, made on first use.
    static UiSystem& of(World& world);

    World& world() const { return world_; }
    // Window size in pixels; whoever owns the window keeps it current.
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 pixels) { screen_ = pixels; }

    // Every text is drawn this many times its font size where its rectangle has room
    // (Text::drawnSize); setting it rebuilds every text of the world, shown or hidden.
    float textScale() const { return textScale_; }
    void setTextScale(float scale);

    // Enabled root canvases, lowest sorting order first (then in the order enabled).
    std::vector<Canvas*> canvases() const;
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);

    // The most recently enabled event system still enabled.
    EventSystem* eventSystem() const;
    void addEventSystem(EventSystem* e);
    void removeEventSystem(EventSystem* e);

    // Runs every active layout container, innermost first, so containers that size
    // themselves to their content are measured before their parents place them.
    void refreshLayout();
    // Draws every overlay canvas, in order; each element's graphics before its children.
    void paint(UiPainter& painter);
    // Graphics that take pointers under a screen point, top-most first.
    std::vector<UiRaycastHit> raycast(Vec2 screenPoint);

private:
    World& world_;
    Vec2 screen_{1280.0f, 720.0f};
    float textScale_ = 1;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<EventSystem>> eventSystems_;
};

}  // namespace sb::ui
