// Expands the level table (tools/levels.json) into one template per level,
// and writes the props of the harbour and the rooftops. The same table always makes the
// same files.
//
//   make_levels [--out DIR]     write (DIR defaults to the content folder)
//   make_levels --check [DIR]   compare with what is there; exit 1 on any difference,
//                               on a level file no row makes, or on a game scene whose
//                               level list is not the table's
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

Node enemy(const EnemySpec& e, int index, float x, float z, float toughness) {
    Node n = copyOf("Characters/Enemies/" + e.kind, e.kind + std::to_string(index), {x, 0.05f, z});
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

// The enemies of every wave: those ahead stand a few steps into the wave's arena, those
// marked as behind wait on the side the player comes from.
Node enemies(const LevelSpec& l) {
    Node root = group("Enemies");
    int index = 0;
    for (size_t w = 0; w < l.waves.size(); ++w) {
        const WaveSpec& wave = l.waves[w];
        const float entrance = w == 0 ? 0 : l.waves[w - 1].area;
        int ahead = 0, behind = 0;
        for (const EnemySpec& e : wave.enemies) {
            float x = e.behind ? std::min(entrance + 3.5f + 1.2f * float(behind++), 4.0f)
                               : std::max(entrance - 6.5f - 1.3f * float(ahead++), wave.area + 1.5f);
            root.add(enemy(e, index, x, kLanes[size_t(index) % std::size(kLanes)], l.toughness));
            ++index;
        }
    }
    return root;
}

struct Output {
    std::map<std::string, std::string> files;  // path under the content folder -> text
};

void buildLevel(const LevelSpec& l, int id, Output& out) {
    Node root = group(l.name);
    root.add(sun());
    const int seed = id * 7 + 3;
    if (l.setting == "Street") street::build(root, l);
    else if (l.setting == "Harbour") harbour::build(root, l, seed);
    else rooftop::build(root, l, seed);

    // "Level07_Street" keeps its enemies in "Level07_Enemies", which a run can replace to play the level empty.
    const std::string enemiesPath = "Levels/" + l.name.substr(0, l.name.find('_')) + "_Enemies";
    root.add(copyOf(enemiesPath, "Enemies", {0, 0, 0}));
    out.files[enemiesPath + ".json"] =
        templateFile("The enemies of " + l.name + ", made by tools/make_levels from tools/levels.json.", enemies(l));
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
    for (const LevelSpec& l : t.levels) wanted.push_back("Levels/" + l.name);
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
    for (size_t i = 0; i < table.levels.size(); ++i) buildLevel(table.levels[i], int(i), out);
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
