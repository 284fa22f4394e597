/*
 * Supplies the sample types that content tests read and write. Each type lists its members in a
 * fields template, and the visitor passed in decides what happens to each name and reference, so
 * one list can serve different visitors. AllKinds nests the smaller Hit and Wave records in plain,
 * list, map, pointer and variant form. Journal instead appends its callbacks to one list shared by
 * its instances.
 */
#pragma once
// Component and record types that use every field kind, for the content tests.
#include <array>
#include <memory>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"

namespace sbtest {

enum class Mood { CALM = 0, ANGRY = 5 };
inline std::span<const sb::EnumEntry> enumNames(Mood*) {
    // Static storage keeps the table alive after the return; the span only points at it. The
    // values have a gap, 0 then 5, so a name's position in the table is not its value.
    static constexpr sb::EnumEntry e[] = {{"CALM", 0}, {"ANGRY", 5}};
    return e;
}

struct Hit {
    int damage = 1;
    float force = 2.0f;
    std::string sfx;
    template <class Visit> void fields(Visit& v) {
        v("damage", damage);
        v("force", force);
        v("sfx", sfx);
    }
};

struct Wave {
    int id = 0;
    std::vector<sb::ObjectRef> members;
    template <class Visit> void fields(Visit& v) {
        v("id", id);
        v("members", members);
    }
};

struct AllKinds : sb::Component {
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "plain";
    Mood mood = Mood::CALM;
    sb::Vec2 v2;
    sb::Vec3 v3{1, 2, 3};
    sb::Color tint;
    sb::Quat turn;
    std::vector<int> numbers;
    std::array<float, 3> triple{};
    std::vector<bool> switches;
    Hit hit;
    std::vector<Hit> combo;
    // Two pointers to the same record type, so both fields can hold one Wave between them; both
    // start null.
    std::shared_ptr<Wave> waveA, waveB;
    sb::ObjectRef target;
    sb::Ref<AllKinds> peer;
    std::vector<sb::ObjectRef> targets;
    sb::AssetRef<sb::TextAsset> names;
    sb::TemplateRef spawn;
    std::map<std::string, Hit> hitsByName;
    std::variant<std::monostate, std::string, int, Hit> either;  // chosen by the shape in content

    // What awake saw, to show that fields are set before any callback.
    int countAtAwake = -1;
    // The start value of -1 differs from the default count of 3, so a component that was never
    // awoken can be told from one awoken with defaults. The field is left out of fields below, so
    // a visitor never sees it.
    void awake() override { countAtAwake = count; }

    template <class Visit> void fields(Visit& v) {
        v("flag", flag);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("mood", mood);
        v("v2", v2);
        v("v3", v3);
        v("tint", tint);
        v("turn", turn);
        v("numbers", numbers);
        v("triple", triple);
        v("switches", switches);
        v("hit", hit);
        v("combo", combo);
        v("waveA", waveA);
        v("waveB", waveB);
        v("target", target);
        v("peer", peer);
        v("targets", targets);
        v("names", names);
        v("spawn", spawn);
        v("hitsByName", hitsByName);
        v("either", either);
    }
};

// A component that records its lifecycle calls in a shared journal.
struct Journal : sb::Component {
    std::string label;
    // The list is made on first use and lives until the program ends, so entries carry over from
    // one test to the next unless a test clears them.
    static std::vector<std::string>& entries() {
        static std::vector<std::string> e;
        return e;
    }
    void onEnable() override { entries().push_back("enable " + label); }
    void onDisable() override { entries().push_back("disable " + label); }
    void onDestroy() override { entries().push_back("destroy " + label); }
    template <class Visit> void fields(Visit& v) { v("label", label); }
};

}  // namespace sbtest
