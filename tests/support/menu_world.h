#pragma once
// A headless world for the shipped menus: its own empty data folder, a 1280x720 screen,
// and store links caught in `opened` instead of launched.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/data_folder.h"
#include "engine/online/app_services.h"
#include "engine/ui/ui_system.h"
#include "support/tap.h"
#include "support/temp_folder.h"
#include "support/without_adverts.h"

namespace sb::test {

class MenuWorld : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    sb::LogCapture log;
    TempFolder data;  // no promotion cache of the machine's own runs
    sb::World world;
    std::vector<std::string> opened;

    void SetUp() override {
        sb::setDataFolder(data.str());
        withoutAdverts(world);
        sb::ui::UiSystem::of(world).setScreenSize({1280, 720});
        auto& app = world.setService(std::make_unique<sb::AppServices>(world));
        app.setLauncher([this](const std::vector<std::string>& argv, std::string&) {
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override { sb::setDataFolder({}); }

    void bringUp(const char* scene) {
        ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow(scene));
        world.runSeconds(1.0f, kFrame);
    }
    sb::SceneObject* at(const std::string& path) const { return world.find(path); }

    // A finger on the middle of a button, then one frame for its handler.
    void tap(const std::string& path) {
        SCOPED_TRACE(path);
        sb::SceneObject* button = at(path);
        ASSERT_TRUE(button);
        ASSERT_NO_FATAL_FAILURE(tapOn(world, *button));
        world.frame(kFrame);
    }
};

}  // namespace sb::test
