// What --check-content asks of every level the game scene's GameManager builds: a wave
// system whose waves each name present enemies and an area collider, the areas in play
// order along the street (toward -x), each wave's enemies on the near side of its area,
// and the camera ends inside the floor. Each problem is one line naming the level and
// the item.
#include <algorithm>
#include <limits>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/required_content.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/bootstrap/game_manager.h"
#include "game/camera/camera_ends.h"
#include "game/camera/camera_follow.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_wave_system.h"
#include "game/units/unit_template_check.h"

namespace {

// A level's nodes with their placement in the world, the level built where it stands.
struct Placed {
    const sb::ProtoNode* node;
    sb::Mat4 toWorld;
};

// A template flattened into a list, so a level can be examined without building it. The entries
// point into the template, which must outlive the tree, and `of` and `all` return pointers into
// `nodes`, which hold because nothing is added after construction.
struct LevelTree {
    std::vector<Placed> nodes;
    std::map<const sb::Object*, size_t> byObject;  // nodes and their components, to their entry

    explicit LevelTree(const sb::ProtoNode& root) { add(root, sb::Mat4::identity()); }

    void add(const sb::ProtoNode& n, const sb::Mat4& parent) {
        // The parent's placement is applied on top of the node's own: a node at x = -2 under an
        // unturned, unscaled parent at x = -10 stands at x = -12.
        const sb::Mat4 m = parent * sb::Mat4::trs(n.position, n.rotation, n.scale);
        // The map stores positions in the list and not pointers, because `nodes` moves its entries
        // as it grows.
        const size_t i = nodes.size();
        nodes.push_back({&n, m});
        byObject[&n] = i;
        // Components lead to their node's entry too, so a reference to a collider or an enemy
        // component is resolved as readily as one to the node.
        for (const sb::ProtoComponent& c : n.components) byObject[c.instance.get()] = i;
        for (const auto& child : n.children) add(*child, m);
    }
    // Null means the object is not part of this tree, which checkWaves reports as a broken
    // reference.
    const Placed* of(const sb::Object* o) const {
        auto it = byObject.find(o);
        return it == byObject.end() ? nullptr : &nodes[it->second];
    }
    // The cast also accepts classes derived from T. Results come in tree order, parents before
    // children, so front() is the first one met from the root down.
    template <class T> std::vector<std::pair<const Placed*, const T*>> all() const {
        std::vector<std::pair<const Placed*, const T*>> out;
        for (const Placed& p : nodes)
            for (const sb::ProtoComponent& c : p.node->components)
                if (auto* t = dynamic_cast<const T*>(c.instance.get())) out.emplace_back(&p, t);
        return out;
    }
};

// Starts inside out, so the first value taken in sets both ends and a span that took in nothing
// reads as empty.
struct Span {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    bool empty() const { return low > high; }
};

// Where the ground is along x: solid boxes on "Environment" whose top is at street level.
Span floorSpan(const LevelTree& tree) {
    constexpr float kStreetLevel = 0.3f;  // world units either side of y = 0
    const int environment = sb::Layers::nameToLayer("Environment");
    Span s;
    for (auto [p, box] : tree.all<sb::BoxCollider>()) {
        // Triggers and boxes on other layers carry nobody, so they are no floor.
        if (p->node->layer != environment || box->isTrigger.get()) continue;
        Span x, y;
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` choose the signs: corner 5, binary 101, is +x, -y, +z.
            // All eight are placed in the world because a turned box may have any of them as its
            // outermost.
            const sb::Vec3 h = box->size.get() * 0.5f;
            const sb::Vec3 local = box->center.get() + sb::Vec3{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y,
                                                                  corner & 4 ? h.z : -h.z};
            const sb::Vec3 w = p->toWorld.transformPoint(local);
            x.low = std::min(x.low, w.x), x.high = std::max(x.high, w.x);
            y.low = std::min(y.low, w.y), y.high = std::max(y.high, w.y);
        }
        // The top decides: a box 1 high centred at y = -0.5 has its top at 0 and counts, while a
        // wall reaching y = 3 is skipped.
        if (std::abs(y.high) > kStreetLevel) continue;
        // The boxes are joined into one span and gaps between them are not kept: -10 to 0 and -30
        // to -20 together give -30 to 0.
        s.low = std::min(s.low, x.low), s.high = std::max(s.high, x.high);
    }
    return s;
}

float worldX(const Placed& p) { return p.toWorld.transformPoint(sb::Vec3::zero()).x; }

// Examines the first wave system of the level. Apart from a missing system, a problem does not end
// the check, so one run names as many as it can.
void checkWaves(const std::string& level, const LevelTree& tree) {
    const auto systems = tree.all<EnemyWaveSystem>();
    if (systems.empty()) {
        sb::logError(level, ": no EnemyWaveSystem: the level can never be completed");
        return;
    }
    const EnemyWaveSystem& waves = *systems.front().second;
    if (waves.EnemyWaves.empty()) sb::logError(level, ": EnemyWaveSystem: no waves: the level can never be completed");
    if (waves.MaxAttackers < 1) sb::logError(level, ": EnemyWaveSystem: MaxAttackers is ", waves.MaxAttackers, ": no enemy would attack");
    // Holds the x of the last wave that had an area, so a wave without one does not interrupt the
    // comparison of its neighbours.
    std::optional<float> previousArea;
    for (size_t k = 0; k < waves.EnemyWaves.size(); ++k) {
        const EnemyWave& wave = waves.EnemyWaves[k];
        const std::string item = level + ": EnemyWaves/" + std::to_string(k) + " (\"" + wave.WaveName + "\")";
        std::optional<float> areaX;
        if (const Placed* area = tree.of(wave.AreaCollider.object())) {
            areaX = worldX(*area);
            // Areas at x = -10 and then -25 pass; -10 and then -8, or -10 twice, are logged.
            if (previousArea && *areaX >= *previousArea)
                sb::logError(item, ": AreaCollider '", area->node->name, "' at x = ", *areaX, " is not beyond the previous wave's at x = ",
                             *previousArea, " (the level runs toward -x)");
            // Taken over even when the order was wrong, so the next wave is measured against this
            // one.
            previousArea = areaX;
        } else {
            sb::logError(item, ": no AreaCollider: the next wave could never start");
        }
        if (wave.EnemyList.empty()) sb::logError(item, ": EnemyList is empty: the wave could never end");
        for (size_t i = 0; i < wave.EnemyList.size(); ++i) {
            const std::string entry = item + ": EnemyList/" + std::to_string(i);
            // An entry is tested in steps, each needing the one before: it is in the level, it has
            // an EnemyAI, and it stands at a greater x than its area. With the area at -20 an
            // enemy at -12 passes and one at -20 is logged; without an area the last step is left
            // out.
            const Placed* enemy = tree.of(wave.EnemyList[i].object());
            if (!enemy) {
                sb::logError(entry, ": names no object of the level (its template is missing or the path is wrong)");
            } else if (!componentOf<EnemyAI>(*enemy->node)) {
                sb::logError(entry, ": '", enemy->node->name, "' is no enemy (no EnemyAI: its template is missing or is not an enemy's)");
            } else if (areaX && worldX(*enemy) <= *areaX) {
                sb::logError(entry, ": '", enemy->node->name, "' at x = ", worldX(*enemy), " stands beyond its wave's AreaCollider at x = ",
                             *areaX);
            }
        }
    }
}

// The level's own CameraEnds go before the limits of the shared GameCamera, which is loaded only
// when the level has none. With neither to be had, there is nothing to compare and the check ends
// quietly.
void checkCameraEnds(const std::string& level, const LevelTree& tree) {
    float minLeft = 0, maxRight = 0;
    std::string from;
    if (auto ends = tree.all<CameraEnds>(); !ends.empty()) {
        minLeft = ends.front().second->MinLeft, maxRight = ends.front().second->MaxRight;
        from = "CameraEnds";
    } else if (auto rig = sb::Resources::load<sb::ObjectTemplate>("GameCamera")) {
        // The tree is a temporary and is gone after this line, so only `second`, which points into
        // the loaded rig, may be used from here on; `first` would point at freed entries.
        auto follows = LevelTree(rig->root()).all<CameraFollow>();
        if (follows.empty()) return;  // the camera rig's own check names that
        minLeft = follows.front().second->MinLeft, maxRight = follows.front().second->MaxRight;
        from = "the GameCamera's CameraFollow";
    } else {
        return;
    }
    const Span floor = floorSpan(tree);
    if (floor.empty()) {
        sb::logError(level, ": no floor: no solid box on \"Environment\" with its top at y = 0");
        return;
    }
    // Since screen right is -x, MinLeft is the larger number: 5 and -40 are in order. On a floor
    // from 10 down to -50, the test after this one logs a MinLeft of 12 or a MaxRight of -55.
    if (maxRight > minLeft)
        sb::logError(level, ": camera ends (", from, "): MaxRight ", maxRight, " lies left of MinLeft ", minLeft,
                     " (screen right is -x)");
    if (minLeft > floor.high || maxRight < floor.low)
        sb::logError(level, ": camera ends (", from, ") MinLeft ", minLeft, " .. MaxRight ", maxRight,
                     " reach beyond the floor, x = ", floor.high, " .. ", floor.low);
}

void checkLevel(int id, const sb::LazyAssetRef<sb::ObjectTemplate>& level) {
    const sb::ObjectTemplate* t = level.get();
    if (!t) return;  // the scene's own check names a missing template
    const std::string name = t->path() + ": level " + std::to_string(id);
    const LevelTree tree(t->root());
    checkWaves(name, tree);
    checkCameraEnds(name, tree);
}

// Searches the whole subtree, as a manager may sit at any depth below a scene's root.
void findGameManagers(const sb::ProtoNode& n, std::vector<const GameManager*>& out) {
    if (const GameManager* g = componentOf<GameManager>(n)) out.push_back(g);
    for (const auto& child : n.children) findGameManagers(*child, out);
}

// Registers the check while the program's static objects are set up; the constant exists just to
// make that call happen.
[[maybe_unused]] const bool levelsChecked = sb::addContentCheck([] {
    // Levels are remembered by template path, so one used by several managers or scenes is checked
    // once, under the id where it was first met.
    std::set<std::string> seen;
    for (const sb::BuildList::Entry& e : sb::BuildList::read().scenes) {
        auto scene = sb::Resources::load<sb::SceneAsset>(e.path);
        if (!scene) continue;
        std::vector<const GameManager*> managers;
        for (const auto& root : scene->roots) findGameManagers(*root, managers);
        for (const GameManager* g : managers)
            for (size_t id = 0; id < g->levels.size(); ++id)
                if (const sb::ObjectTemplate* t = g->levels[id].get(); t && seen.insert(t->path()).second)
                    checkLevel(int(id), g->levels[id]);
    }
});

}  // namespace
