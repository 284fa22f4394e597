// What --check-content asks of everything that moves under physics: its mesh renderers
// cast nothing into the light's shadow map. The map holds the still scenery and is drawn
// again whenever a caster in it moves, so one moving body would redraw it every frame;
// a blob shadow (Effects/BlobShadow) stands in. One line per template naming the first.
#include <string>

#include "engine/core/log.h"
#include "engine/core/required_content.h"
#include "engine/physics/physics_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/units/unit_template_check.h"

namespace {

struct Found {
    int count = 0;
    std::string first;
};

void walk(const sb::ProtoNode& node, const std::string& path, bool moving, Found& found) {
    if (const auto* body = componentOf<sb::PhysicsBody>(node)) moving = moving || !body->isKinematic;
    if (const auto* r = componentOf<sb::MeshRenderer>(node); r && moving && r->castShadows)
        if (found.count++ == 0) found.first = path;
    for (const auto& child : node.children) walk(*child, path + "/" + child->name, moving, found);
}

[[maybe_unused]] const bool movingCastersChecked = sb::addContentCheck([] {
    forEachObjectTemplate([](const std::string& file, const sb::ProtoNode& root) {
        Found found;
        walk(root, "/root", false, found);
        if (found.count > 0)
            sb::logError(file, ": ", found.first, ": ", found.count == 1 ? "a mesh renderer" : std::to_string(found.count) + " mesh renderers",
                         " under a moving physics body cast", found.count == 1 ? "s" : "",
                         " into the shadow map; set castShadows false and give the body a blob shadow");
    });
});

}  // namespace
