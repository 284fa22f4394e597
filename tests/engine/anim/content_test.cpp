/*
 * Checks how hand-written animation JSON becomes clips and controllers, and what is reported when
 * it can't. The two tables of broken documents go straight to the parsers as strings with a
 * made-up file name, and each row expects a null result plus an error that names the place as a
 * slash-separated path with zero-based list indexes. One good clip is then read back value by
 * value, to pin down defaults and argument types. The last test takes the route through files: a
 * loader is looked up by file name suffix, run on the example content, and its generic asset is
 * cast to the concrete type.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/core/asset_loaders.h"

namespace sb {
namespace {

// One broken document and the error it must cause. The expected text is matched as a substring, so
// a row can pin just the path, or the path and the start of the message, without fixing the rest
// of the wording.
struct BadContent {
    // Names the row in failure output, since all rows share the same expectations in one loop.
    const char* what;
    const char* json;
    const char* expected;  // part of the error line
};

TEST(AnimContent, BadControllersNameFileAndPlace) {
    const BadContent cases[] = {
        {"syntax", "{\n  \"states\": [\n    {\"name\": \"A\",}\n  ]\n}", "test.controller.json: malformed JSON at line 3, column"},
        {"no states", R"({"parameters": {}})", "test.controller.json: /states: expected a list of at least one state, got nothing"},
        {"typo in a key", R"({"states": [{"name": "A", "clpi": {}}]})", "/states/0/clpi: unknown field \"clpi\""},
        {"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name: a second state named \"A\""},
        {"unknown entry", R"({"entry": "B", "states": [{"name": "A"}]})", "/entry: no state \"B\""},
        {"unknown target state",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "/transitions/0/to: no state \"B\""},
        {"unknown source state",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "C", "to": "A", "exitTime": 1}]})",
         "/transitions/0/from: no state \"C\""},
        {"unknown parameter in a condition",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "when": ["Jump"]}]})",
         "/transitions/0/when/0: no parameter \"Jump\""},
        {"float used as a bool",
         R"({"parameters": {"MovementSpeed": 0}, "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "when": "MovementSpeed"}]})",
         "/transitions/0/when: \"MovementSpeed\" is a float: compare it"},
        {"bool compared",
         R"({"parameters": {"Run": false}, "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "when": "Run > 1"}]})",
         "\"Run\" is not a float"},
        {"bad number", R"({"parameters": {"S": 0}, "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "when": "S > fast"}]})",
         "expected a number after \">\""},
        {"transition that can never fire",
         R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         "/transitions/0: a transition needs a condition"},
        {"toSelf on a state's own transition",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1, "toSelf": true}]})",
         "/transitions/0/toSelf"},
        {"blend by an unknown parameter",
         R"({"states": [{"name": "A", "blend": {"by": "Speed", "clips": [{"clip": {}, "at": 0}]}}]})",
         "/states/0/blend/by: no parameter \"Speed\""},
        {"blend thresholds out of order",
         R"({"parameters": {"S": 0}, "states": [{"name": "A", "blend": {"by": "S",
             "clips": [{"clip": {}, "at": 1}, {"clip": {}, "at": 0}]}}]})",
         "/states/0/blend/clips/1/at: blend clips go in increasing"},
        {"missing clip file", R"({"states": [{"name": "A", "clip": "anim/none/such"}]})",
         "/states/0/clip: no clip \"anim/none/such\""},
        {"unknown behaviour", R"({"states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
         "/states/0/behaviours/0/type: expected a state behaviour type, got \"Nope\""},
        {"bad inline clip key order",
         R"({"states": [{"name": "A", "clip": {"tracks": {"Body": {"position": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}}}]})",
         "/states/0/clip/tracks/Body/position/1: key at 0.2 s comes after one at 0.5 s"},
        {"a key given twice", R"({"parameters": {"Run": false, "Run": true}, "states": [{"name": "A"}]})",
         "test.controller.json: the key \"Run\" appears twice in one object"},
        {"bad parameter kind", R"({"parameters": {"X": "int"}, "states": [{"name": "A"}]})", "/parameters/X"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so text left by an earlier failure can't satisfy the search below.
        std::string error;
        auto controller = parseController(c.json, "test.controller.json", error);
        // Expectations rather than assertions, so one wrong row doesn't hide the results of the
        // rows after it.
        EXPECT_EQ(controller, nullptr) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << "\n  got: " << error;
        // A message must stay on one line even when the JSON it is about spans several, as the
        // syntax row does.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

// The number rows separate three limits. 1e400 is too big for a double, so the JSON parser itself
// stops at column 11, where the number starts. 1e39 fits a double but not a float, whose largest
// value is about 3.4e38, so the field check reports it with a path. 4294967296 is 2^32, above the
// int maximum of 2147483647. In the row for the object's own position the track name is empty,
// which is why its path has two slashes in a row.
TEST(AnimContent, BadClipsNameFileAndPlace) {
    const BadContent cases[] = {
        {"key with too few numbers", R"({"tracks": {"Arm": {"rotation": [[0, 1, 2]]}}})",
         "c.clip.json: /tracks/Arm/rotation/0: expected a list of 4 elements, got 3"},
        {"key past the length", R"({"length": 0.5, "tracks": {"Arm": {"scale": [[0.7, 1, 1, 1]]}}})",
         "length: a key or event at 0.7 s lies past the length of 0.5 s"},
        {"event without an operation", R"({"events": [{"time": 0.1}]})", "/events/0/call: expected the name of the operation the event runs, got nothing"},
        {"event argument of the wrong kind", R"({"events": [{"time": 0.1, "call": "PlaySFX", "arg": [1]}]})",
         "/events/0/arg"},
        {"the object's own position", R"({"tracks": {"": {"position": [[0, 0, 0, 1]]}}})",
         "/tracks//position: the animated object itself moves by rootMotion"},
        {"unknown interpolation", R"({"interpolation": "cubic"})", "/interpolation: expected one of linear, smooth, step, got \"cubic\""},
        {"negative speed", R"({"speed": -1})", "/speed: expected a speed above 0, got -1"},
        {"number beyond a double", R"({"speed": 1e400})", "c.clip.json: malformed JSON at line 1, column 11: number overflow parsing '1e400'"},
        {"number beyond a float", R"({"speed": 1e39})", "/speed: expected a number within the float range, got 1e+39"},
        {"event argument beyond an int", R"({"events": [{"time": 0.1, "call": "PlaySFX", "arg": 4294967296}]})",
         "/events/0/arg: expected a whole number in the int range, got 4294967296"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The parse runs inside this expectation and fills the error that the next line searches,
        // so the two lines must keep this order.
        EXPECT_EQ(parseClip(c.json, "c.clip.json", error), nullptr) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << "\n  got: " << error;
    }
}

// The document gives no length and lists its events out of time order on purpose: both are checked
// below.
TEST(AnimContent, ClipReadsKeysEventsAndDefaultLength) {
    std::string error;
    auto clip = parseClip(R"(
        // comments are allowed in hand-written files
        {
          "loop": true,
          "tracks": {"Body/ArmR": {"rotation": [[0, 0, 0, 0], [0.5, 0, 90, 0]], "interpolation": "step"}},
          "rootMotion": [[0, 0, 0, 0], [0.8, 0, 0, 2]],
          "events": [{"time": 0.3, "call": "PlaySFX", "arg": "Punch"}, {"time": 0.1, "call": "CamShake", "arg": 0.5},
                     {"time": 0.2, "call": "Pick", "arg": 2}]
        })", "c.clip.json", error);
    // Stops the test here on failure, because the lines below read through the pointer.
    ASSERT_NE(clip, nullptr) << error;
    // The rotation keys end at 0.5 s, the events at 0.3 s and the root motion at 0.8 s, so root
    // motion counts towards the default length too.
    EXPECT_FLOAT_EQ(clip->length, 0.8f);  // the last key or event
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->tracks.size(), 1u);
    // The mode is written inside the track, not at the top of the clip, so this shows a track can
    // set its own.
    EXPECT_EQ(clip->tracks[0].interpolation, Interpolation::Step);
    // Rotations are written as Euler degrees.
    EXPECT_NEAR(Quat::angle(clip->tracks[0].rotation[1].value, Quat::euler(0, 90, 0)), 0.0f, 0.01f);
    // Halfway between the keys at 0 and 0.8 s, z is halfway from 0 to 2.
    EXPECT_NEAR(clip->rootMotionAt(0.4f).z, 1.0f, 1e-5f);
    // Events keep their order in the file, not their time order: index 0 is the one at 0.3 s,
    // ahead of those at 0.1 s and 0.2 s.
    ASSERT_EQ(clip->events.size(), 3u);
    EXPECT_EQ(std::get<std::string>(clip->events[0].arg.value), "Punch");
    // The JSON number decides the type held: 0.5 becomes a float and 2 an int. std::get throws if
    // the variant holds another type, so these lines check the type as well as the value.
    EXPECT_FLOAT_EQ(std::get<float>(clip->events[1].arg.value), 0.5f);
    EXPECT_EQ(std::get<int>(clip->events[2].arg.value), 2);
}

TEST(AnimContent, LoadersFindClipsAndControllersBySuffix) {
    namespace fs = std::filesystem;
    const std::string dir = (fs::path(contentDir()) / "anim/examples").string();
    const AnimationClip* clip = nullptr;
    std::string error;
    // The lookup needs only a name ending in the right suffix. The full path is given to the
    // loader afterwards.
    const AssetLoader* clipLoader = findAssetLoader("boxer_punch.clip.json");
    ASSERT_NE(clipLoader, nullptr);
    auto clipAsset = (*clipLoader)(dir + "/boxer_punch.clip.json", error);
    // The cast gives null both for a failed load and for an asset of another type, so the one
    // assertion below covers both. The raw pointer is valid only as long as clipAsset holds the
    // asset.
    clip = dynamic_cast<const AnimationClip*>(clipAsset.get());
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->events.size(), 4u);

    const AssetLoader* controllerLoader = findAssetLoader("boxer.controller.json");
    ASSERT_NE(controllerLoader, nullptr);
    auto asset = (*controllerLoader)(dir + "/boxer.controller.json", error);
    auto* controller = dynamic_cast<const AnimatorController*>(asset.get());
    ASSERT_NE(controller, nullptr) << error;
    // The entry state is stored as an index into the state list, so the name is reached through
    // it.
    EXPECT_EQ(controller->states[size_t(controller->entryState)].name, "Locomotion");
    // The clips named by path are loaded once each, with the inline one: idle, walk, run, punch, hit.
    EXPECT_EQ(controller->clips.size(), 5u);

    // The suffix is right but no such file exists, so the loader is found and the failure comes
    // from reading. The error string is reused from the loads above, which is why the check
    // searches for this file's own name.
    auto missing = (*controllerLoader)(dir + "/nothing.controller.json", error);
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(error.find("nothing.controller.json: cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace sb
