#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_app.h"
#include "support/temp_folder.h"

namespace {

// A windowed start where the sound library finds no device, on any machine: OpenAL
// limited to ALSA, and ALSA given a configuration with no device in it. The window
// opens through SDL's offscreen driver, so no display is needed.
TEST(App, WithoutASoundDeviceAWindowedStartSaysSoInOneLine) {
    sb::test::TempFolder dir;
    const std::string conf = dir.str() + "/asound.conf";
    std::ofstream(conf) << "# no devices\n";
    const std::string env = "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=" + conf + " ";
    // Without adverts: a slow run can see the banner's load event logged within its two frames.
    test::AppRun r = test::runProgram(env + test::appPath(), "--frames 2 --no-ads --scene 01_Game --data-dir " + dir.str() + "/data");
    if (r.code == 3) GTEST_SKIP() << "no offscreen GL here: " << r.output;
    ASSERT_EQ(r.code, 0) << r.output;

    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::vector<std::string> expected = {"audio: no sound device, running silent", "sidebrawl: ran 2 frames"};
    EXPECT_EQ(lines, expected) << r.output;
}

}  // namespace
