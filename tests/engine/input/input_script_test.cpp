/*
 * Covers the text format for input scripts along with the player and recorder built on it. Parsing
 * turns lines of time and event into a list, formatEvent turns events back into lines, and parse
 * errors name the file and line. ScriptPlayer feeds a parsed script into a world's Input as a
 * source, while ScriptRecorder writes what an Input receives to a file that can be loaded again.
 */
#include <gtest/gtest.h>

#include "support/temp_path.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/input/input_script.h"

using namespace sb;
using T = DeviceEvent::Type;

namespace {

// Holds 13 events and one line that is just a comment. It also has a comment after an event, runs
// of spaces and two events at the same time, all of which the parser must accept.
const char* kScript = R"(# a playtest
0     key down RightArrow
0.25  key up RightArrow   # walked a little
0.5   button down A
0.5   button up A
0.75  axis Joypad Left-Right -0.8
0.75  axis Joypad Up-Down 1
1     pointer down 1 640 360
1.1   pointer move 1 650.5 360
1.2   pointer up 1 650.5 360
1.5   focus lost
1.75  focus gained
1.8   scroll 640 360 0 -1
2     quit
)";

TEST(InputScript, ParsesEveryEventKindAndFormatsBackTheSame) {
    std::vector<std::string> errors;
    auto s = InputScript::parse(kScript, "play.txt", errors);
    ASSERT_TRUE(s) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(s->events.size(), 13u);
    const auto& e = s->events;
    EXPECT_EQ(e[0].event.type, T::KeyDown);
    EXPECT_EQ(e[0].event.key, Key::RightArrow);
    // "button down A" means the joypad's A, whereas "key down A" is the keyboard letter.
    EXPECT_EQ(e[2].event.key, Key::JoypadA);
    EXPECT_EQ(e[4].event.axis, JoypadAxis::LeftRight);
    EXPECT_FLOAT_EQ(e[4].event.value, -0.8f);
    EXPECT_EQ(e[5].event.axis, JoypadAxis::UpDown);
    EXPECT_EQ(e[7].event.type, T::PointerMove);
    EXPECT_EQ(e[7].event.pointer, 1);
    EXPECT_EQ(e[7].event.position, (Vec2{650.5f, 360}));
    EXPECT_EQ(e[9].event.type, T::FocusLost);
    EXPECT_EQ(e[11].event.type, T::Scroll);
    EXPECT_EQ(e[11].event.position, (Vec2{640, 360}));
    EXPECT_EQ(e[11].event.delta, (Vec2{0, -1}));
    EXPECT_EQ(e[12].event.type, T::Quit);
    EXPECT_DOUBLE_EQ(e[8].time, 1.2);

    // Compares formatted text, not the original, because comments and spacing are not kept.
    std::string text;
    for (const auto& te : e) text += formatEvent(te) + "\n";
    auto again = InputScript::parse(text, "formatted", errors);
    ASSERT_TRUE(again) << errors[0];
    ASSERT_EQ(again->events.size(), e.size());
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(formatEvent(again->events[i]), formatEvent(e[i])) << i;
}

TEST(InputScript, BadLinesAreNamedByFileAndLine) {
    struct Case { const char* line; const char* message; };
    // Each message is just a fragment, so the wording around it may change without breaking the
    // test.
    for (Case c : {Case{"abc key down A", "expected a time"},
                   Case{"-1 key down A", "expected a time"},
                   Case{"1 key down Spcae", "unknown key 'Spcae'"},
                   Case{"1 button down Q", "unknown button 'Q'"},
                   Case{"1 key sideways A", "expected 'down' or 'up'"},
                   Case{"1 key down", "expected 'TIME key down|up KEY'"},
                   Case{"1 axis Horizontal 1", "unknown axis 'Horizontal'"},
                   Case{"1 axis Joypad Up-Down 2", "from -1 to 1"},
                   Case{"1 pointer down x 1 2", "pointer id"},
                   Case{"1 pointer down 0 1", "TIME pointer"},
                   Case{"1 scroll 1 2 3", "TIME scroll X Y DX DY"},
                   Case{"1 scroll 1 2 up 0", "scroll steps"},
                   Case{"1 focus maybe", "'lost' or 'gained'"},
                   Case{"1 jump", "unknown event 'jump'"},
                   Case{"1", "an event must follow"}}) {
        std::vector<std::string> errors;
        // The bad line comes third, after a valid line and an empty one, so the empty line must
        // count in the numbering. The valid time of 0.5 keeps the lines starting at 1 in order.
        std::string text = std::string("0.5 key down A\n\n") + c.line + "\n";
        EXPECT_FALSE(InputScript::parse(text, "s.txt", errors)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with position 0 tests for a prefix.
        EXPECT_EQ(errors[0].rfind("s.txt:3: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
    std::vector<std::string> errors;
    // Times may repeat but not go back.
    EXPECT_FALSE(InputScript::parse("1 key down A\n0.5 key up A\n", "s.txt", errors));
    EXPECT_NE(errors.at(0).find("s.txt:2: time 0.5 is earlier"), std::string::npos) << errors[0];
    errors.clear();
    EXPECT_FALSE(InputScript::load("/nonexistent/play.txt", errors));
    EXPECT_NE(errors.at(0).find("/nonexistent/play.txt"), std::string::npos);
}

TEST(InputScript, PlaysInTheFirstFrameAtOrAfterEachTime) {
    std::vector<std::string> errors;
    auto s = InputScript::parse("0.5 key down Z\n0.5 key up Z\n1 key down X\n", "s", errors);
    ASSERT_TRUE(s);
    World w;
    Input& in = Input::of(w);
    auto player = std::make_unique<ScriptPlayer>(std::move(*s));
    // Ownership moves to the Input below; this pointer stays usable while the world lives.
    ScriptPlayer* p = player.get();
    in.addSource(std::move(player));
    std::vector<long> zFrames, xFrames;
    // Key edges last one frame, so they are read inside each frame and not after the run.
    w.addHook(Phase::Render, [&] {
        // Both Z events fall due in the same frame, which must show the press and the release
        // together.
        if (in.getKeyDown(Key::Z) && in.getKeyUp(Key::Z)) zFrames.push_back(w.time().frameCount);
        if (in.getKeyDown(Key::X)) xFrames.push_back(w.time().frameCount);
    });
    // At 1/60 s a frame, 59 frames end just short of 1 s: Z has played at frame 30, but X waits
    // for frame 60.
    w.runFrames(59);
    EXPECT_FALSE(p->done());
    w.runFrames(10);
    EXPECT_EQ(zFrames, std::vector<long>{30});
    EXPECT_EQ(xFrames, std::vector<long>{60});
    EXPECT_TRUE(p->done());
    // The script never releases X, and the end of the script does not release it either.
    EXPECT_TRUE(in.getKey(Key::X));
}

TEST(InputScript, RecordingWritesAScriptThatReplaysTheSession) {
    auto path = test::tempPath("input_record_test", ".txt");
    std::string error;
    {
        // The inner scope destroys the recorder and the world before the file is read back.
        World w;
        Input& in = Input::of(w);
        auto rec = ScriptRecorder::open(path, error);
        ASSERT_TRUE(rec) << error;
        rec->attach(in);
        // Stands in for a live device by sending events on its 13th and 25th polls, one poll a
        // frame.
        struct Live : InputSource {
            void poll(double, Input& input) override {
                ++frame;
                if (frame == 13) input.apply(DeviceEvent::keyDown(Key::JoypadX));
                if (frame == 25) input.apply(DeviceEvent::pointerEvent(T::PointerDown, 3, {12, 34}));
            }
            int frame = 0;
        };
        in.addSource(std::make_unique<Live>());
        w.runFrames(30);
    }
    std::vector<std::string> errors;
    auto s = InputScript::load(path, errors);
    ASSERT_TRUE(s) << errors.at(0);
    // Nothing but the two events is recorded; no quit is added when the session ends.
    ASSERT_EQ(s->events.size(), 2u);
    EXPECT_EQ(s->events[0].event.key, Key::JoypadX);
    // Frame 13 is at about 0.2167 s, and the tolerance allows for rounding in the written time.
    EXPECT_NEAR(s->events[0].time, 13.0 / 60, 1e-3);
    EXPECT_EQ(s->events[1].event.pointer, 3);
    EXPECT_EQ(s->events[1].event.position, (Vec2{12, 34}));
    std::remove(path.c_str());
    EXPECT_FALSE(ScriptRecorder::open("/nonexistent/dir/rec.txt", error));
    EXPECT_NE(error.find("/nonexistent/dir/rec.txt"), std::string::npos);
}

}  // namespace
