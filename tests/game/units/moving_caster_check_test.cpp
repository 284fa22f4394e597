/*
 * Writes small object templates into temporary content, runs the content check over them and reads
 * the captured error log. One template has a moving body above shadow-casting renderers and must
 * be reported; the other three each lack one part of that combination and must stay silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content_check.h"
#include "engine/core/content_fixture.h"
#include "engine/core/log.h"

namespace {

std::vector<std::string> linesAbout(const sb::LogCapture& log, const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& line : log.errors())
        if (line.find(file) != std::string::npos) out.push_back(line);
    return out;
}

std::string box(const std::string& name, bool casts) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "MeshRenderer", "fields": {"castShadows": )" +
           (casts ? "true" : "false") + "}}]}";
}

// A body that moves may not cast into the shadow map, wherever below it the renderer
// sits; one that code moves (kinematic) and a crate without a body may.
TEST(MovingCasterCheck, NamesTemplatesWhoseMovingBodiesCastIntoTheShadowMap) {
    sbtest::TempContent content;
    // Head and Arm cast and Blob does not, so the check has two renderers to count, both two
    // levels below the body.
    content.write("Runner.json", R"({"type": "template", "root": {"name": "Runner",
        "components": [{"type": "PhysicsBody"}, {"type": "BoxCollider"}],
        "children": [{"name": "Model", "children": [)" + box("Head", true) + ", " + box("Arm", true) + ", " +
                                     box("Blob", false) + "]}]}}");
    content.write("Quiet.json", R"({"type": "template", "root": {"name": "Quiet",
        "components": [{"type": "PhysicsBody"}, {"type": "BoxCollider"}], "children": [)" + box("Body", false) + "]}}");
    content.write("Lift.json", R"({"type": "template", "root": {"name": "Lift",
        "components": [{"type": "PhysicsBody", "fields": {"isKinematic": true}}, {"type": "BoxCollider"}],
        "children": [)" + box("Deck", true) + "]}}");
    content.write("Crate.json", R"({"type": "template", "root": {"name": "Crate", "components": [{"type": "BoxCollider"}],
        "children": [)" + box("Planks", true) + "]}}");

    // The capture has to exist before the check runs, since the test reads its findings from the
    // log.
    sb::LogCapture log;
    sb::checkContent();
    const std::vector<std::string> runner = linesAbout(log, "Runner.json");
    // Two casters under one body share a single line, which gives the path of the first, Head, and
    // the count.
    ASSERT_EQ(runner.size(), 1u);
    EXPECT_NE(runner[0].find("/root/Model/Head: 2 mesh renderers under a moving physics body"), std::string::npos)
        << runner[0];
    for (const char* file : {"Quiet.json", "Lift.json", "Crate.json"})
        EXPECT_EQ(linesAbout(log, file), std::vector<std::string>{}) << file;
}

}  // namespace
