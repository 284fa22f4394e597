/*
 * Tests how component fields travel between live objects and JSON templates. AllKinds is the
 * component used throughout, with fields from plain numbers to object references, shared records
 * and resources. One test fills it, writes it with writeTemplateJson(), loads the text through
 * Resources and instantiates it, then compares copy and original. Others load handwritten
 * templates to check defaults, short forms and error messages. Content files have to be written
 * before the load that needs them, and a LogCapture has to exist before the load whose errors it
 * should hold.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content_fixture.h"
#include "content_test_types.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/world.h"

using namespace sb;
using sbtest::AllKinds;
using sbtest::Hit;
using sbtest::Mood;
using sbtest::Wave;

namespace {

// The smallest template that loads. It serves as the resource for spawn, and as one of the wrong
// type where text is wanted.
const char* kSpark = R"({"type": "template", "root": {"name": "Spark"}})";

// Sets values for the round trip. Names.txt and Spark.json must be in the content folder before
// the call, because names and spawn are loaded here. A field left at its initialiser would not be
// written at all, so the values should differ from those of a new component.
void fillEveryKind(AllKinds& a, SceneObject* model, AllKinds* peer) {
    a.flag = true;
    a.count = -42;
    a.speed = 0.7f;
    // Quotes and a letter outside ASCII, so escaping and encoding are tested too.
    a.label = "héllo \"quoted\"";
    a.mood = Mood::ANGRY;
    a.v2 = {1.25f, -2};
    // The initialiser is (1, 2, 3), so these zeros have to be written out and not be taken for an
    // unset value.
    a.v3 = {0, 0, 0};
    a.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    a.turn = Quat::euler(0, 90, 0);
    a.numbers = {5, 6, 7};
    a.triple = {1, 2, 3};
    a.switches = {true, false, true};
    a.hit = {7, 0.5f, "Punch"};
    a.combo = {{1, 1, "A"}, {2, 2, "B"}};
    a.waveA = std::make_shared<Wave>(Wave{9, {ObjectRef(model)}});
    // The same record, not an equal one: the test later checks that the two fields still share it
    // after loading.
    a.waveB = a.waveA;
    a.target = model;
    a.peer = peer;
    // A null in the middle must keep its place in the list, and the last entry points up to the
    // root that owns the component.
    a.targets = {ObjectRef(model), ObjectRef(), ObjectRef(model->root())};
    a.names = Resources::load<TextAsset>("Names");
    a.spawn = Resources::load<ObjectTemplate>("Spark");
    a.hitsByName = {{"jab", {1, 0.5f, "A"}}, {"cross", {3, 1.5f, "B"}}};
    a.either = Hit{4, 2.5f, "C"};
}

// Compares values only. target, peer, targets and the members of a wave are left to the caller,
// because a copy must point at its own objects and not at those of the original. The ASSERT lines
// leave only this function, so the calling test goes on after a failure.
void expectSameValues(const AllKinds& x, const AllKinds& y) {
    EXPECT_EQ(x.flag, y.flag);
    EXPECT_EQ(x.count, y.count);
    EXPECT_EQ(x.speed, y.speed);
    EXPECT_EQ(x.label, y.label);
    EXPECT_EQ(x.mood, y.mood);
    EXPECT_EQ(x.v2, y.v2);
    EXPECT_EQ(x.v3, y.v3);
    EXPECT_EQ(x.tint, y.tint);
    // Compared by the angle between the two, as a rotation need not come back bit for bit.
    EXPECT_NEAR(Quat::angle(x.turn, y.turn), 0.0f, 0.01f);
    EXPECT_EQ(x.numbers, y.numbers);
    EXPECT_EQ(x.triple, y.triple);
    EXPECT_EQ(x.switches, y.switches);
    EXPECT_EQ(x.hit.damage, y.hit.damage);
    EXPECT_EQ(x.hit.force, y.hit.force);
    EXPECT_EQ(x.hit.sfx, y.hit.sfx);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(x.combo.size(), y.combo.size());
    for (size_t i = 0; i < x.combo.size(); ++i) EXPECT_EQ(x.combo[i].sfx, y.combo[i].sfx);
    ASSERT_EQ(bool(x.waveA), bool(y.waveA));
    if (x.waveA) {
        EXPECT_EQ(x.waveA->id, y.waveA->id);
    }
    // Equal pointers: loading the same name again must give the same asset, not a second one with
    // equal text.
    EXPECT_EQ(x.names.get(), y.names.get());
    EXPECT_EQ(x.spawn.get(), y.spawn.get());
    ASSERT_EQ(x.hitsByName.size(), y.hitsByName.size());
    for (const auto& [name, hit] : x.hitsByName) {
        ASSERT_TRUE(y.hitsByName.count(name)) << name;
        EXPECT_EQ(hit.damage, y.hitsByName.at(name).damage);
        EXPECT_EQ(hit.sfx, y.hitsByName.at(name).sfx);
    }
    // Both must hold the same alternative, or std::get below would throw.
    ASSERT_EQ(x.either.index(), y.either.index());
    if (auto* hit = std::get_if<Hit>(&x.either)) {
        EXPECT_EQ(hit->sfx, std::get<Hit>(y.either).sfx);
    }
}

}  // namespace

TEST(ContentFields, EveryKindRoundTripsThroughTemplateContent) {
    sbtest::TempContent content;
    content.write("Names.txt", "Bob\nAlice\n");
    content.write("Spark.json", kSpark);
    World world;
    SceneObject* unit = world.create("Unit");
    SceneObject* model = world.create("Model", unit);
    auto* a = unit->add<AllKinds>();
    auto* b = model->add<AllKinds>();
    fillEveryKind(*a, model, b);
    // The two components now refer to each other, so one of the references points to something
    // that comes later in the file.
    b->peer = a;
    b->names = a->names;
    b->waveB = a->waveA;  // shared across two components as well

    // The originals stay in the world next to the copy, so a reference resolved to the wrong tree
    // would show in the checks below.
    std::string text = writeTemplateJson(*unit);
    content.write("Unit.json", text);
    LogCapture log;
    auto tmpl = Resources::load<ObjectTemplate>("Unit");
    ASSERT_TRUE(tmpl) << text;
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    SceneObject* copy = instantiate(world, *tmpl);
    SceneObject* copyModel = copy->find("Model");
    ASSERT_TRUE(copyModel);
    auto* ca = copy->get<AllKinds>();
    auto* cb = copyModel->get<AllKinds>();
    ASSERT_TRUE(ca && cb);
    expectSameValues(*a, *ca);
    expectSameValues(*b, *cb);
    // References must move with the copy: what pointed at the original Model now points at the
    // copied one, and the reference to the root at the copied root.
    EXPECT_EQ(ca->target.get(), copyModel);
    EXPECT_EQ(ca->peer.get(), cb);
    EXPECT_EQ(cb->peer.get(), ca);
    ASSERT_EQ(ca->targets.size(), 3u);
    EXPECT_EQ(ca->targets[0].get(), copyModel);
    EXPECT_EQ(ca->targets[1].get(), nullptr);
    EXPECT_EQ(ca->targets[2].get(), copy);
    ASSERT_TRUE(ca->waveA);
    EXPECT_EQ(ca->waveA, ca->waveB) << "one shared record after loading";
    EXPECT_EQ(cb->waveB, ca->waveA);
    // The copy shares one record among its own fields, but not with the original it was written
    // from.
    EXPECT_NE(ca->waveA, a->waveA);
    ASSERT_EQ(ca->waveA->members.size(), 1u);
    EXPECT_EQ(ca->waveA->members[0].get(), copyModel);
    EXPECT_EQ(ca->names->text, "Bob\nAlice\n");
}

TEST(ContentFields, WritesOnlyValuesThatDifferFromANewComponent) {
    sbtest::TempContent content;
    World world;
    SceneObject* root = world.create("Root");
    auto* a = root->add<AllKinds>();
    a->count = 4;
    a->hit.sfx = "Kick";
    a->label = "plain";  // the initialiser's own value

    auto doc = nlohmann::json::parse(writeTemplateJson(*root));
    const auto& fields = doc["root"]["components"][0]["fields"];
    // The rule holds inside nested records as well: hit is written with sfx alone, without damage
    // and force, and label is left out because its value did not change.
    EXPECT_EQ(fields, nlohmann::json::parse(R"({"count": 4, "hit": {"sfx": "Kick"}})"));
}

TEST(ContentFields, MissingKeysKeepTheInitialisers) {
    sbtest::TempContent content;
    // speed is given as the whole number 9, which a float field accepts, and hit is given only in
    // part.
    content.write("T.json", R"({"type": "template", "root": {"name": "T",
        "components": [{"type": "AllKinds", "fields": {"speed": 9, "hit": {"damage": 4}}}]}})");
    World world;
    auto t = Resources::load<ObjectTemplate>("T");
    ASSERT_TRUE(t);
    auto* c = instantiate(world, *t)->get<AllKinds>();
    EXPECT_EQ(c->speed, 9.0f);
    EXPECT_EQ(c->hit.damage, 4);
    // Only damage was in the file, so the rest of the record keeps its initialiser, 2.
    EXPECT_EQ(c->hit.force, 2.0f);
    EXPECT_EQ(c->count, 3);
    EXPECT_EQ(c->v3, Vec3(1, 2, 3));
    EXPECT_EQ(c->countAtAwake, 3) << "fields are in place before awake";
}

TEST(ContentFields, ColoursAndRotationsHaveHumanForms) {
    sbtest::TempContent content;
    // A colour is a hex text with alpha last or a list of numbers; a rotation is three Euler
    // angles in degrees, for a node as well as for a field.
    content.write("T.json", R"({"type": "template", "root": {"rotation": [0, 90, 0], "components": [
        {"type": "AllKinds", "fields": {"tint": "#ff000080", "turn": [0, 0, 90]}},
        {"type": "AllKinds", "fields": {"tint": [0.5, 0.25, 1]}}]}})");
    World world;
    auto t = Resources::load<ObjectTemplate>("T");
    ASSERT_TRUE(t);
    SceneObject* o = instantiate(world, *t);
    auto kinds = o->getAll<AllKinds>();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_NEAR(kinds[0]->tint.r, 1.0f, 1e-6f);
    EXPECT_NEAR(kinds[0]->tint.g, 0.0f, 1e-6f);
    // The last hex pair, 80, is 128, so alpha is 128 / 255, about 0.502.
    EXPECT_NEAR(kinds[0]->tint.a, 128 / 255.0f, 1e-6f);
    // A list of three numbers leaves alpha at 1.
    EXPECT_EQ(kinds[1]->tint, Color(0.5f, 0.25f, 1, 1));
    EXPECT_NEAR(Quat::angle(kinds[0]->turn, Quat::euler(0, 0, 90)), 0.0f, 0.01f);
    EXPECT_NEAR(Quat::angle(o->localRotation(), Quat::euler(0, 90, 0)), 0.0f, 0.01f);
}

struct BadContentCase {
    const char* name;
    const char* fields;    // the AllKinds fields of /root/components/0, or a whole document when it starts with '!'
    const char* expected;  // part of the error line
};

void PrintTo(const BadContentCase& c, std::ostream* os) { *os << c.name; }

class ContentErrors : public testing::TestWithParam<BadContentCase> {};

// Writes the case as Bad.json, loads it and looks for one error line with both the file name and
// the expected text. A field case must also still give a usable template, and a second load must
// add no error.
TEST_P(ContentErrors, NameTheFileAndThePlace) {
    const BadContentCase& c = GetParam();
    sbtest::TempContent content;
    content.write("Spark.json", kSpark);
    // The '!' is dropped and the rest used as the whole document; otherwise the fields go into a
    // ready template. Its child C is there for the case where peer names an object that exists but
    // lacks the component.
    std::string doc = c.fields[0] == '!'
                          ? std::string(c.fields + 1)
                          : std::string(R"({"type": "template", "root": {"name": "R", "children": [{"name": "C"}],
                                "components": [{"type": "AllKinds", "fields": )") + c.fields + "}]}}";
    content.write("Bad.json", doc);
    LogCapture log;
    auto asset = Resources::load("Bad");
    // Taken as a copy, so it stays valid for the messages when the log is cleared further down.
    auto errors = log.errors();
    ASSERT_FALSE(errors.empty()) << "no error for " << c.name;
    bool found = false;
    for (const auto& e : errors) found = found || (e.find(c.expected) != std::string::npos && e.find("Bad.json") != std::string::npos);
    EXPECT_TRUE(found) << "got: " << errors.front();
    if (c.fields[0] != '!') {
        // A field error keeps the initialiser and the rest of the template.
        ASSERT_TRUE(asset);
        World world;
        // The cast relies on the document being of type template, which the wrapper above ensures
        // for field cases.
        auto* k = instantiate(world, static_cast<ObjectTemplate&>(*asset))->get<AllKinds>();
        ASSERT_TRUE(k);
        // Some cases give count a bad value and others do not mention it; in both the initialiser
        // 3 must remain.
        EXPECT_EQ(k->count, 3);
    }
    // Cleared so that only errors from the second load can show up.
    log.clear();
    Resources::load("Bad");
    EXPECT_TRUE(log.errors().empty()) << "a file is reported once";
}

INSTANTIATE_TEST_SUITE_P(
    Content, ContentErrors,
    testing::Values(
        BadContentCase{"text for int", R"({"count": "three"})", "/root/components/0/fields/count: expected a whole number"},
        BadContentCase{"fraction for int", R"({"count": 2.5})", "/fields/count: expected a whole number"},
        BadContentCase{"bool for float", R"({"speed": true})", "/fields/speed: expected a number"},
        BadContentCase{"unknown enum name", R"({"mood": "SAD"})", "/fields/mood: expected one of CALM, ANGRY"},
        BadContentCase{"short vector", R"({"v3": [1, 2]})", "/fields/v3: expected a list of 3 numbers"},
        BadContentCase{"fixed array size", R"({"triple": [1, 2]})", "/fields/triple: expected a list of 3 elements"},
        BadContentCase{"unknown field", R"({"speedy": 1})", "/fields/speedy: unknown field"},
        BadContentCase{"unknown nested field", R"({"hit": {"damag": 3}})", "/fields/hit/damag: unknown field"},
        BadContentCase{"bad list element", R"({"combo": [{"damage": "x"}]})", "/fields/combo/0/damage: expected a whole number"},
        BadContentCase{"broken object reference", R"({"target": "Nowhere"})", "/fields/target: no object \"Nowhere\""},
        BadContentCase{"map entry of the wrong kind", R"({"hitsByName": {"jab": {"force": "hard"}}})",
                       "/fields/hitsByName/jab/force: expected a number"},
        BadContentCase{"value of no shape the field takes", R"({"either": true})",
                       "/fields/either: expected a text, a whole number or an object, got true"},
        BadContentCase{"a key given twice", R"(!{"type": "template", "root": {"name": "A", "name": "B"}})",
                       "Bad.json: the key \"name\" appears twice in one object"},
        BadContentCase{"component reference to an object without it", R"({"peer": "C"})", "/fields/peer: \"C\" has no"},
        BadContentCase{"missing resource", R"({"names": "Missing/File"})", "/fields/names: missing resource \"Missing/File\""},
        BadContentCase{"resource of another type", R"({"names": "Spark"})", "/fields/names: resource \"Spark\" is a ObjectTemplate, not a TextAsset"},
        BadContentCase{"undefined shared record", R"({"waveA": {"$ref": "w9"}})", "no shared record has \"$id\": \"w9\""},
        BadContentCase{"unknown component type",
                       R"(!{"type": "template", "root": {"components": [{"type": "Nope"}]}})",
                       "/root/components/0/type: unknown component type \"Nope\""},
        BadContentCase{"unknown node key", R"(!{"type": "template", "root": {"nmae": "X"}})", "/root/nmae: unknown field"},
        BadContentCase{"missing nested template", R"(!{"type": "template", "root": {"children": [{"template": "Gone"}]}})",
                       "/root/children/0/template: missing template \"Gone\""},
        BadContentCase{"template containing itself", R"(!{"type": "template", "root": {"children": [{"template": "Bad"}]}})",
                       "template \"Bad\" contains itself"},
        BadContentCase{"unknown content type", R"(!{"type": "Gizmo"})", "/type: unknown content type \"Gizmo\""},
        BadContentCase{"malformed JSON", "!{\"type\": \"template\",\n  \"root\": {\"name\": }\n}",
                       "malformed JSON at line 2, column 20"},
        // Numbers the parser or the field cannot hold are reported, never thrown or wrapped.
        BadContentCase{"number beyond a double", "!{\"type\": \"template\",\n  \"root\": {\"name\": 1e400}}",
                       "malformed JSON at line 2, column 20: number overflow parsing '1e400'"},
        BadContentCase{"whole number beyond 64 bits", R"({"count": 18446744073709551615})",
                       "/fields/count: expected a whole number in the int range, got 18446744073709551615"},
        BadContentCase{"whole number beyond 32 bits", R"({"count": 4294967296})", "/fields/count: expected a whole number in the int range"},
        BadContentCase{"number beyond a float", R"({"speed": 1e39})", "/fields/speed: expected a number within the float range"}));
