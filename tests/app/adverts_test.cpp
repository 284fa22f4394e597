// The ad-off switch from outside: --no-ads and the settings asset's "adverts" both hide
// the main menu's coin offer and leave the dump with no advert asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/dump_reading.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

using nlohmann::json;

namespace {

TEST(Adverts, TheSwitchTurnsEveryAdvertAndOfferOff) {
    struct Case {
        const char* name;
        const char* args;
        const char* settings;  // GameSettings.json in a content overlay, or none
        bool on;
    };
    const Case cases[] = {
        {"on as shipped", "", nullptr, true},
        {"--no-ads", "--no-ads", nullptr, false},
        {"the setting", "", R"({"type": "GameSettings", "fields": {"adverts": false}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        std::string args = std::string("--headless --scene 00_MainMenu --frames 40 --data-dir ") + dir.file("data") +
                           " --dump-state " + dir.file("dump.json") + " " + c.args;
        if (c.settings) {
            dir.write("overlay/GameSettings.json", c.settings);
            args += " --content " + dir.file("overlay");
        }
        test::AppRun r = test::runApp(args);
        ASSERT_EQ(r.code, 0) << r.output;
        std::ifstream in(dir.file("dump.json"));
        const json dump = json::parse(in);
        EXPECT_EQ(dump["adverts"]["enabled"], c.on);
        if (!c.on) {
            EXPECT_TRUE(dump["adverts"]["requests"].empty());
        }
        const json* offer = test::objectAt(dump, "Adverts/FreeCoins");
        ASSERT_TRUE(offer);
        EXPECT_EQ((*offer)["activeSelf"], c.on);
    }
}

}  // namespace
