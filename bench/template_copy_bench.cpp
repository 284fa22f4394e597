// Copying a 200-object template: the cost of spawning an enemy squad or a level chunk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/asset_loaders.h"
#include "engine/core/component_registry.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

namespace {

// A record inside BenchUnit's list, so a copy has to go into nested fields too. The squad's JSON
// sets damage and sfx but not force.
struct BenchHit {
    int damage = 1;
    float force = 2;
    std::string sfx;
    template <class Visit> void fields(Visit& v) {
        v("damage", damage);
        v("force", force);
        v("sfx", sfx);
    }
};

// Holds one field of each kind a copy has to deal with: plain values, a string, a vector, a list
// of records, a reference to an object and one to a component.
struct BenchUnit : sb::Component {
    float speed = 3.5f;
    int hp = 10;
    std::string label;
    sb::Vec3 offset;
    std::vector<BenchHit> combo;
    sb::ObjectRef target;
    sb::Ref<BenchUnit> peer;
    template <class Visit> void fields(Visit& v) {
        v("speed", speed);
        v("hp", hp);
        v("label", label);
        v("offset", offset);
        v("combo", combo);
        v("target", target);
        v("peer", peer);
    }
};
// Registration runs during static initialisation, so the type name in the JSON is known before a
// benchmark loads the template. The constant itself is not read again.
[[maybe_unused]] const auto benchUnitType = sb::registerComponent<BenchUnit>("BenchUnit");

// 1 root, 19 groups of 9 children, 9 loose children: 200 objects, each with a
// component that refers to its parent and to the root's component.
std::string squadJson() {
    // Just the target differs between units: the nested children pass their group's name, the rest
    // pass ".".
    auto unit = [](const std::string& target) {
        return R"({"type": "BenchUnit", "fields": {"speed": 4, "label": "u", "offset": [1, 2, 3],
                  "combo": [{"damage": 2, "sfx": "Punch"}, {"damage": 3, "sfx": "Kick"}],
                  "target": ")" + target + R"(", "peer": "."}})";
    };
    std::string kids;
    for (int g = 0; g < 19; ++g) {
        std::string group = "G" + std::to_string(g);
        std::string inner;
        for (int k = 0; k < 9; ++k)
            inner += std::string(k ? "," : "") + R"({"name": "K)" + std::to_string(k) + R"(", "components": [)" + unit(group) + "]}";
        kids += std::string(g ? "," : "") + R"({"name": ")" + group + R"(", "components": [)" + unit(".") +
                R"(], "children": [)" + inner + "]}";
    }
    // The comma can lead here without a test because the 19 groups are already in the list. In
    // total 1 + 19 + 19 * 9 + 9 = 200.
    for (int l = 0; l < 9; ++l) kids += R"(,{"name": "L)" + std::to_string(l) + R"(", "components": [)" + unit(".") + "]}";
    return R"({"type": "template", "root": {"name": "Squad", "components": [)" + unit(".") + R"(], "children": [)" + kids + "]}}";
}

// Points the content directory at a temporary one holding Squad.json for as long as it lives, then
// puts the old one back. The cache is cleared on both sides, so neither directory's assets are
// served for the other.
class BenchContent {
public:
    BenchContent() : old_(sb::contentDir()) {
        // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
        // string literal.
        char t[] = "/tmp/sb-bench-XXXXXX";
        dir_ = ::mkdtemp(t);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir_ + "/Squad.json") << squadJson();
        sb::setContentDir(dir_);
        sb::Resources::clearCache();
    }
    ~BenchContent() {
        sb::Resources::clearCache();
        sb::setContentDir(old_);
        std::filesystem::remove_all(dir_);
    }

private:
    std::string old_, dir_;
};

// Counts the object itself and all its descendants; a leaf gives 1.
size_t countObjects(const sb::SceneObject& o) {
    size_t n = 1;
    for (auto* c : o.children()) n += countObjects(*c);
    return n;
}

void BM_InstantiateTemplate200(benchmark::State& state) {
    BenchContent content;
    auto squad = sb::Resources::load<sb::ObjectTemplate>("Squad");
    if (!squad) {
        state.SkipWithError("the squad template did not load");
        return;
    }
    sb::World world;
    // This first copy is made outside the timing, gives the object count and stays in the world
    // during the loop.
    size_t objects = countObjects(*sb::instantiate(world, *squad));
    for (auto _ : state) {
        sb::SceneObject* copy = sb::instantiate(world, *squad, sb::Vec3(1, 0, 0), sb::Quat::identity());
        benchmark::DoNotOptimize(copy);
        // Destroying is left out of the timing, yet has to happen each round, or the world would
        // grow by 200 objects per iteration.
        state.PauseTiming();
        world.destroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

// Same loop as BM_InstantiateTemplate200, but the source is a live object in the world instead of
// a loaded template.
void BM_CopyLiveObject200(benchmark::State& state) {
    BenchContent content;
    auto squad = sb::Resources::load<sb::ObjectTemplate>("Squad");
    if (!squad) {
        state.SkipWithError("the squad template did not load");
        return;
    }
    sb::World world;
    sb::SceneObject* original = sb::instantiate(world, *squad);
    for (auto _ : state) {
        sb::SceneObject* copy = sb::instantiate(*original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        world.destroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(countObjects(*original));
}
BENCHMARK(BM_CopyLiveObject200)->Unit(benchmark::kMicrosecond);

// Clearing the cache inside the loop makes each iteration read and parse the file again; the
// clearing itself is part of the time.
void BM_LoadTemplate200(benchmark::State& state) {
    BenchContent content;
    for (auto _ : state) {
        sb::Resources::clearCache();
        benchmark::DoNotOptimize(sb::Resources::load<sb::ObjectTemplate>("Squad"));
    }
}
BENCHMARK(BM_LoadTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace
