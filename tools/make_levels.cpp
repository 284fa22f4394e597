// Expands the level table (tools/levels.json) into one template per level,
// and writes the props of the harbour and the rooftops. The same table always makes the
// same files.
//
//   make_levels [--out DIR]     write (DIR defaults to the content folder)
//   make_levels --check [DIR]   compare with what is there; exit 1 on any difference,
//                               on a level file no row makes, or on a game scene whose
//                               level list is not the table's
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/io/json.h"
#include "game/units/health_system.h"
#include "tools/generator_args.h"
#include "tools/level_nodes.h"
#include "tools/level_props.h"
#include "tools/level_settings.h"
#include "tools/level_table.h"

namespace {

using namespace lv;

// Health of each enemy kind, from its template, so the table's factors scale what ships.
int baseHealth(const std::string& kind) {
    static std::map<std::string, int> known;
    if (auto it = known.find(kind); it != known.end()) return it->second;
    int hp = 30;
    if (auto t = sb::Resources::load<sb::ObjectTemplate>("Characters/Enemies/" + kind))
        for (const sb::ProtoComponent& c : t->root().components)
            if (auto* h = dynamic_cast<const HealthSystem*>(c.instance.get())) hp = h->MaxHp;
    return known[kind] = hp;
}

// Lanes of depth the enemies of a wave take in turn, so they do not stand in a file.
constexpr float kLanes[] = {0.9f, -1.4f, 1.9f, -0.4f, -2.4f, 1.4f, -1.9f};

Node enemy(const EnemyEntry& e, const std::string& name, float x, float z, float toughness) {
    Node n = copyOf("Characters/Enemies/" + e.kind, name, {x, 0.05f, z});
    n.rotation = V3{0, e.behind ? -90.0f : 90.0f, 0};
    const float factor = toughness * (e.tough ? 1.35f : 1.0f);
    if (factor != 1.0f || e.tough) {
        const int hp = int(std::lround(float(baseHealth(e.kind)) * factor));
        J comps = J::object();
        J health = J::object();
        health.set("MaxHp", hp);
        health.set("CurrentHp", hp);
        comps.set("HealthSystem", health);
        if (e.tough) {
            J ai = J::object();
            ai.set("defendChance", 25);
            comps.set("EnemyAI", ai);
        }
        J self = J::object();
        self.set("components", comps);
        n.overrides.set(".", self);
    }
    return n;
}

// Where each enemy of a wave stands: those ahead a few steps into the wave's arena,
// those marked as behind on the side the player comes from.
struct Placed {
    const EnemyEntry* entry;
    std::string name;
    float x, z;
};
std::vector<std::vector<Placed>> placeEnemies(const LevelRow& l) {
    std::vector<std::vector<Placed>> waves;
    int index = 0;
    for (size_t w = 0; w < l.waves.size(); ++w) {
        const WaveEntry& wave = l.waves[w];
        const float entrance = w == 0 ? 0 : l.waves[w - 1].area;
        int ahead = 0, behind = 0;
        auto& placed = waves.emplace_back();
        for (const EnemyEntry& e : wave.enemies) {
            const float x = e.behind ? std::min(entrance + 2.5f + 1.0f * float(behind++), 4.0f)
                                     : std::max(entrance - l.lead - 1.3f * float(ahead++), wave.area + 1.5f);
            placed.push_back({&e, e.kind + std::to_string(index), x, kLanes[size_t(index) % std::size(kLanes)]});
            ++index;
        }
    }
    return waves;
}

// The level's fight: the wave system on the root, each wave's area collider (a wall on
// the far side of its arena until the wave is cleared; only the first starts on) and
// the enemies. Its own template, so a run can play a level empty.
Node fight(const LevelRow& l, const std::vector<std::vector<Placed>>& placed) {
    Node root = group("Enemies");
    J waves = J::array();
    for (size_t w = 0; w < l.waves.size(); ++w) {
        J wave = J::object();
        wave.set("WaveName", "Wave " + std::to_string(w + 1));
        wave.set("AreaCollider", "Area" + std::to_string(w));
        J list = J::array();
        for (const Placed& p : placed[w]) list.push(p.name);
        wave.set("EnemyList", list);
        waves.push(wave);
    }
    J system = J::object();
    system.set("MaxAttackers", l.maxAttackers);
    system.set("EnemyWaves", waves);
    system.set("activateSlowMotionOnLastHit", true);
    root.with(component("EnemyWaveSystem", system));
    for (size_t w = 0; w < l.waves.size(); ++w) {
        Node area = group("Area" + std::to_string(w));
        // Thick and tall, so that no one knocked against it or flung high ends up beyond it.
        area.position = V3{l.waves[w].area, 6, 0.5f};
        area.active = w == 0;
        area.collider = true;
        area.colliderSize = V3{2, 14, 9};
        root.add(area);
    }
    for (const auto& wave : placed)
        for (const Placed& p : wave) root.add(enemy(*p.entry, p.name, p.x, p.z, l.toughness));
    return root;
}

struct Output {
    std::map<std::string, std::string> files;  // path under the content folder -> text
    std::vector<std::string> problems;
};

// A pit that reaches `x`, with `margin` units to spare on either side.
const PitEntry* pitAt(const LevelRow& l, float x, float margin) {
    for (const PitEntry& p : l.pits)
        if (std::fabs(x - p.x) < p.width / 2 + margin) return &p;
    return nullptr;
}

// Crates, barrels, the dummy and items on the ground.
void placeProps(Node& root, const LevelRow& l, const LevelTable& t) {
    std::map<std::string, int> counts;
    for (const PropEntry& p : l.props) {
        const std::string name = (p.kind == "Dummy" ? std::string("TrainingDummy") : p.kind) +
                                 (p.kind == "Dummy" ? std::string() : std::to_string(counts[p.kind]++));
        if (p.kind == "Dummy") {
            root.add(copyOf("Levels/Props/TrainingDummy", name, {p.x, 0, p.z}));
        } else if (p.kind == "Crate" || p.kind == "Barrel") {
            Node n = copyOf("Levels/Props/" + p.kind, name, {p.x, 0, p.z});
            if (!p.drops.empty()) {
                J items = J::array();
                for (const std::string& d : p.drops) items.push(t.items.at(d));
                J breakable = J::object();
                breakable.set("spawnItems", items);
                J comps = J::object();
                comps.set("BreakableObject", breakable);
                J self = J::object();
                self.set("components", comps);
                n.overrides.set(".", self);
            }
            root.add(n);
        } else {
            root.add(copyOf(t.items.at(p.kind), name, {p.x, 0, p.z}));
        }
    }
}

// A kill box under each pit: whoever falls in is gone, and a player starts the level again.
void placeKillBoxes(Node& root, const LevelRow& l) {
    for (size_t i = 0; i < l.pits.size(); ++i) {
        const PitEntry& p = l.pits[i];
        Node box = group("KillBox" + std::to_string(i));
        box.position = V3{p.x, -3, -0.7f};
        box.collider = box.trigger = true;
        box.colliderSize = V3{p.width, 2, 10};
        J f = J::object();
        f.set("RestartOnPlayerKill", true);
        box.with(component("KillBox", f));
        root.add(box);
    }
}

// What the table cannot see row by row: nothing may stand over a pit.
void checkPits(const LevelRow& l, const std::vector<std::vector<Placed>>& placed, Output& out) {
    auto problem = [&](const std::string& what, float x) {
        out.problems.push_back("tools/levels.json: " + l.name + ": " + what + " would stand over the pit at x = " +
                               std::to_string(int(std::lround(pitAt(l, x, 1.2f)->x))));
    };
    for (size_t w = 0; w < l.waves.size(); ++w) {
        if (pitAt(l, l.waves[w].area, 1.2f)) problem("the area collider of wave " + std::to_string(w + 1), l.waves[w].area);
        for (const Placed& p : placed[w])
            if (pitAt(l, p.x, 1.2f)) problem(p.name + " of wave " + std::to_string(w + 1), p.x);
    }
    for (const PropEntry& p : l.props)
        if (pitAt(l, p.x, 1.2f)) problem("the " + p.kind + " at x = " + std::to_string(int(std::lround(p.x))), p.x);
}

void buildLevel(const LevelRow& l, int id, const LevelTable& t, Output& out) {
    Node root = group(l.name);
    // The camera stops where the far end's wall or barrier stands at the right edge of the
    // view. On a road that tiles ahead the floor is only laid 80 units at a time: the camera
    // end stays on the road as first laid, and in play the wave areas bound the camera.
    J ends = J::object();
    ends.set("MinLeft", 0);
    ends.set("MaxRight", l.tilingRoad ? std::max(l.end + 4.6f, kFloorStart - 80 + 6.5f) : l.end + 4.6f);
    root.with(component("CameraEnds", ends));
    const int seed = id * 7 + 3;
    if (l.setting == "Street") street::build(root, l);
    else if (l.setting == "Harbour") harbour::build(root, l, seed);
    else rooftop::build(root, l, seed);
    // The far view; behind a street with traffic it stands back beyond the far pavement.
    root.add(copyOf("Levels/Backdrops/" + l.setting, "Backdrop", {0, 0, l.traffic ? street::kTrafficSetBack : 0}));
    placeProps(root, l, t);
    placeKillBoxes(root, l);

    const auto placed = placeEnemies(l);
    checkPits(l, placed, out);
    // "Level07_Street" keeps its fight in "Level07_Enemies", which a run can replace to play the level empty.
    const std::string enemiesPath = "Levels/" + l.name.substr(0, l.name.find('_')) + "_Enemies";
    root.add(copyOf(enemiesPath, "Enemies", {0, 0, 0}));
    out.files[enemiesPath + ".json"] = templateFile(
        "The fight of " + l.name + ": its waves, their area colliders and enemies. Made by tools/make_levels from tools/levels.json.",
        fight(l, placed));
    out.files["Levels/" + l.name + ".json"] = templateFile(
        "Level " + std::to_string(id + 1) + " (" + l.setting + "), made by tools/make_levels from tools/levels.json.", root);
}

// The game scene's level list must be the table's, in its order.
int checkSceneLevels(const std::filesystem::path& dir, const LevelTable& t) {
    const std::filesystem::path scene = dir / "Scenes/01_Game.json";
    std::string error;
    sb::JsonValue doc = sb::JsonValue::parseObjectFile(scene.string(), error);
    if (!error.empty()) {
        std::fprintf(stderr, "make_levels: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> listed;
    sb::JsonValue objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        sb::JsonValue comps = objects[i]["components"];
        for (size_t c = 0; c < comps.size(); ++c)
            if (comps[c]["type"].getString() == std::optional<std::string>("GameManager")) {
                sb::JsonValue levels = comps[c]["fields"]["levels"];
                for (size_t k = 0; k < levels.size(); ++k) listed.push_back(levels[k].getString().value_or("?"));
            }
    }
    std::vector<std::string> wanted;
    for (const LevelRow& l : t.levels) wanted.push_back("Levels/" + l.name);
    if (listed == wanted) return 0;
    std::fprintf(stderr, "make_levels: %s: GameManager's levels are not the %zu levels of the table, in its order\n",
                 scene.c_str(), wanted.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path dir = sb::contentDir();
    if (!gen::parseArgs(argc, argv, "make_levels", &check, &dir)) return 2;

    const std::filesystem::path tablePath = std::filesystem::path(sb::contentDir()).parent_path() / "tools/levels.json";
    TableReader reader(tablePath.string());
    const LevelTable table = reader.read(gen::readFile(tablePath));
    for (const std::string& p : reader.problems()) std::fprintf(stderr, "make_levels: %s\n", p.c_str());
    if (!reader.problems().empty()) return 1;

    Output out;
    for (size_t i = 0; i < table.levels.size(); ++i) buildLevel(table.levels[i], int(i), table, out);
    for (const std::string& p : out.problems) std::fprintf(stderr, "make_levels: %s\n", p.c_str());
    if (!out.problems.empty()) return 1;
    for (const PropFile& p : props::all()) out.files[p.path + ".json"] = templateFile(p.comment, p.root);

    int problems = 0;
    for (const auto& [name, text] : out.files) {
        const std::filesystem::path file = dir / name;
        if (check) {
            if (gen::readFile(file) != text) {
                std::fprintf(stderr, "make_levels: %s differs from what this tool makes\n", file.c_str());
                ++problems;
            }
            continue;
        }
        std::filesystem::create_directories(file.parent_path());
        std::ofstream f(file, std::ios::binary);
        f << text;
        if (!f) {
            std::fprintf(stderr, "make_levels: cannot write %s\n", file.c_str());
            ++problems;
        }
    }
    if (check) {
        // A level or setting prop file that no row makes any more is left over.
        for (const char* folder : {"Levels", "Levels/Props/Harbour", "Levels/Props/Rooftop"}) {
            if (!std::filesystem::is_directory(dir / folder)) continue;
            for (const auto& e : std::filesystem::directory_iterator(dir / folder)) {
                const std::string rel = std::filesystem::relative(e.path(), dir).generic_string();
                const std::string stem = e.path().filename().string();
                const bool ours = std::string(folder) != "Levels" || (stem.rfind("Level", 0) == 0 && e.path().extension() == ".json");
                if (e.is_regular_file() && ours && !out.files.count(rel)) {
                    std::fprintf(stderr, "make_levels: %s is not made by this tool\n", e.path().c_str());
                    ++problems;
                }
            }
        }
        problems += checkSceneLevels(dir, table);
    }
    std::printf("make_levels: %s %zu levels and %zu files in %s\n", check ? "checked" : "wrote", table.levels.size(),
                out.files.size(), dir.c_str());
    return problems ? 1 : 0;
}
