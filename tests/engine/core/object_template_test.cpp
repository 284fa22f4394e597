/*
 * Checks that copies made from an object template have their references wired inside the copy and
 * share no state with each other or with the template. The JSON texts are written to a temporary
 * content folder and loaded through Resources, then instantiated into a world. One helper inspects
 * the whole wiring of a squad, so the same rules are applied to copies of a template, to a copy of
 * a live object and to a copy that was written out as JSON and read back.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "content_test_types.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/world.h"

using namespace sb;
using sbtest::AllKinds;

namespace {

// References are written as paths from the object that holds the component: "." is that object and
// "Model" its child. waveB points back by "$ref" to the record that waveA defines with "$id", so
// both fields must end up sharing one record.
const char* kEnemy = R"({"type": "template", "root": {"name": "Enemy", "tag": "Enemy", "layer": "Enemy",
  "components": [{"type": "AllKinds", "fields": {"target": "Model", "peer": "Model", "count": 10,
      "waveA": {"$id": "w", "id": 1, "members": [".", "Model"]}, "waveB": {"$ref": "w"}}}],
  "children": [{"name": "Model", "position": [0, 1, 0],
      "components": [{"type": "AllKinds", "fields": {"target": ".", "label": "model"}}]}]}})";

// Nests the enemy twice. Left gains a child, while Right changes fields through overrides keyed by
// the path inside the nested template. The override's target "Left" is looked up from the squad,
// since the enemy has no such child.
const char* kSquad = R"({"type": "template", "root": {"name": "Squad",
  "components": [{"type": "AllKinds", "fields": {"targets": ["Left", "Right/Model"], "peer": "Right"}}],
  "children": [
    {"template": "Enemies/Enemy", "name": "Left", "position": [-2, 0, 0], "children": [{"name": "Extra"}]},
    {"template": "Enemies/Enemy", "name": "Right", "position": [2, 0, 0],
     "overrides": {".": {"components": {"AllKinds": {"count": 20, "target": "Left"}}},
                   "Model": {"active": false}}}]}})";

// Members are destroyed in reverse order: the template and the world go before the log capture and
// the content folder.
class TemplateCopies : public testing::Test {
protected:
    void SetUp() override {
        content.write("Enemies/Enemy.json", kEnemy);
        content.write("Squad.json", kSquad);
        squad = Resources::load<ObjectTemplate>("Squad");
        ASSERT_TRUE(squad);
        // The message after the check is evaluated on failure alone, so front() is not called on
        // an empty list.
        ASSERT_TRUE(log.errors().empty()) << log.errors().front();
    }

    sbtest::TempContent content;
    LogCapture log;
    World world;
    std::shared_ptr<ObjectTemplate> squad;
};

// Checks that every internal reference of a squad copy points inside that copy.
void expectSquadWiredInside(SceneObject* s) {
    SceneObject* left = s->find("Left");
    SceneObject* right = s->find("Right");
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // line.
    ASSERT_TRUE(left && right);
    auto* root = s->get<AllKinds>();
    auto* l = left->get<AllKinds>();
    auto* r = right->get<AllKinds>();
    ASSERT_EQ(root->targets.size(), 2u);
    EXPECT_EQ(root->targets[0].get(), left);
    EXPECT_EQ(root->targets[1].get(), right->find("Model"));
    // The JSON gives "Right" for peer, the path of an object, and the field receives the AllKinds
    // component found on it.
    EXPECT_EQ(root->peer.get(), r);

    EXPECT_EQ(l->count, 10);
    EXPECT_EQ(l->target.get(), left->find("Model"));
    EXPECT_EQ(l->peer.get(), left->find("Model")->get<AllKinds>());
    EXPECT_EQ(left->find("Model")->get<AllKinds>()->target.get(), left);
    ASSERT_TRUE(l->waveA);
    // Compares which record the two fields hold, not its contents: a load that made two equal
    // records would fail here.
    EXPECT_EQ(l->waveA, l->waveB);
    ASSERT_EQ(l->waveA->members.size(), 2u);
    EXPECT_EQ(l->waveA->members[0].get(), left);
    EXPECT_EQ(l->waveA->members[1].get(), left->find("Model"));

    // The override reaches across to the sibling instance; the rest stays the nested template's.
    EXPECT_EQ(r->count, 20);
    EXPECT_EQ(r->countAtAwake, 20);
    // Without the override this would be Right's own Model, as it is for Left.
    EXPECT_EQ(r->target.get(), left);
    EXPECT_EQ(r->peer.get(), right->find("Model")->get<AllKinds>());
    EXPECT_FALSE(right->find("Model")->activeSelf());
    EXPECT_NE(r->waveA, l->waveA) << "each nested instance has its own records";
    EXPECT_TRUE(left->find("Extra")) << "an instance may add children";
    EXPECT_FALSE(right->find("Extra"));
    EXPECT_EQ(left->tag(), "Enemy");
    EXPECT_EQ(left->layer(), Layers::nameToLayer("Enemy"));
    EXPECT_EQ(right->localPosition(), Vec3(2, 0, 0));
}

}  // namespace

TEST_F(TemplateCopies, TwoCopiesAreIndependentAndWiredInsideThemselves) {
    SceneObject* a = instantiate(world, *squad);
    SceneObject* b = instantiate(world, *squad, Vec3(5, 0, 0), Quat::identity());
    ASSERT_NE(a, b);
    expectSquadWiredInside(a);
    expectSquadWiredInside(b);
    EXPECT_EQ(b->position(), Vec3(5, 0, 0));
    EXPECT_NE(a->find("Left")->get<AllKinds>()->waveA, b->find("Left")->get<AllKinds>()->waveA);

    // Changes one copy and destroys it, with a frame run afterwards, before looking at the other.
    // A reference from b into a, or a shared record, would show up in the second check of b.
    a->find("Left")->get<AllKinds>()->count = 99;
    world.destroy(a);
    world.frame(1.0f / 60);
    expectSquadWiredInside(b);
    // A fresh copy reads 10 and not 99, so the change made to the first copy did not reach the
    // template.
    EXPECT_EQ(instantiate(world, *squad)->find("Left")->get<AllKinds>()->count, 10) << "the template is untouched";
}

TEST_F(TemplateCopies, CopyOfALiveObjectRemapsItsOwnReferencesAndKeepsOthers) {
    SceneObject* outsider = world.create("Outsider");
    SceneObject* a = instantiate(world, *squad);
    // The helper does not look at the root's target, the label or the enabled flag, so these three
    // can be changed without upsetting the wiring check on the copy.
    a->get<AllKinds>()->target = outsider;
    a->find("Left")->get<AllKinds>()->label = "changed";
    a->find("Left")->get<AllKinds>()->setEnabled(false);

    SceneObject* c = instantiate(*a);
    ASSERT_NE(c, a);
    expectSquadWiredInside(c);
    // Outsider is not below the copied object, so there is no counterpart to map it to and the
    // copy keeps the same pointer.
    EXPECT_EQ(c->get<AllKinds>()->target.get(), outsider);
    EXPECT_EQ(c->find("Left")->get<AllKinds>()->label, "changed");
    EXPECT_FALSE(c->find("Left")->get<AllKinds>()->enabled());
    EXPECT_EQ(c->position(), a->position());
}

TEST_F(TemplateCopies, WrittenBackAndReloadedTheCopyIsTheSame) {
    SceneObject* a = instantiate(world, *squad);
    // The path given to write carries the .json ending, while the load below names the asset
    // without it.
    content.write("Flat.json", writeTemplateJson(*a));
    auto flat = Resources::load<ObjectTemplate>("Flat");
    ASSERT_TRUE(flat);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    // The full check runs again, so shared records, sibling references, overridden values and the
    // inactive Model must all survive the trip through JSON.
    expectSquadWiredInside(instantiate(world, *flat));
}

TEST(TemplateLoads, ATemplateMayReferToItselfAsAnAsset) {
    sbtest::TempContent content;
    // The spawn field names the very asset being loaded, so the path has to resolve while that
    // load is still under way.
    content.write("Bullet.json", R"({"type": "template", "root": {"name": "Bullet",
        "components": [{"type": "AllKinds", "fields": {"spawn": "Bullet"}}]}})");
    LogCapture log;
    auto bullet = Resources::load<ObjectTemplate>("Bullet");
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    World world;
    // Compares addresses: the reference must lead to the loaded template itself, not to a second
    // load of the same file.
    EXPECT_EQ(instantiate(world, *bullet)->get<AllKinds>()->spawn.get(), bullet.get());
}
