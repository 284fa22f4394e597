// The shipped main menu's More-games page, promo tile and self-promotion window, filled
// from a cache as on a start without network, and used through their buttons.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/data_folder.h"
#include "engine/online/app_services.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/temp_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string png() {
    std::vector<uint8_t> px(8 * 8 * 4, 180);
    std::string out;
    auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); };
    stbi_write_png_to_func(sink, &out, 8, 8, 4, px.data(), 8 * 4);
    return out;
}

class MainMenuPromo : public testing::Test {
protected:
    sb::LogCapture log;
    sb::test::TempFolder data;
    sb::World world;
    std::vector<std::string> opened;

    void SetUp() override {
        sb::setDataFolder(data.str());
        sb::ui::UiSystem::of(world).setScreenSize({1280, 720});
        auto& app = world.setService(std::make_unique<sb::AppServices>(world));
        app.setLauncher([this](const std::vector<std::string>& argv, std::string&) {
            opened.push_back(argv.back());
            return true;
        });
        // Two apps and the running one, cached by each of the three handlers.
        const std::string desc = R"({"Version": 1, "AppsList-Android": [
            {"AppTitle": "Tile Rush", "Id": "com.example.tiles", "IconUrl": "http://127.0.0.1:9/0.png"},
            {"AppTitle": "Us", "Id": ")" + std::string(app.packageId()) + R"(", "IconUrl": "http://127.0.0.1:9/1.png"},
            {"AppTitle": "Moon Golf", "Id": "com.example.golf", "IconUrl": "http://127.0.0.1:9/2.png"}]})";
        std::string error;
        for (auto [file, prefix] : {std::pair{"Tessel_MoreApps.json", "MoreAppIcon_"}, {"Tessel_NativeAds.json", "NativeAds_"},
                                    {"Tessel_SelfCrossPromo.json", "SelfCrossPromo_"}}) {
            ASSERT_TRUE(sb::writeDataFile(file, desc, error)) << error;
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(sb::writeDataFile(prefix + std::to_string(i) + ".png", png(), error));
        }
    }
    void TearDown() override { sb::setDataFolder({}); }

    sb::SceneObject* at(const std::string& path) const { return world.find(path); }
    void tap(const std::string& path) {
        SCOPED_TRACE(path);
        sb::SceneObject* button = at(path);
        ASSERT_TRUE(button);
        auto& interface = sb::ui::UiSystem::of(world);
        interface.refreshLayout();
        sb::Vec2 p = sb::ui::RectTransform::of(*button).outputBounds().center();
        interface.eventSystem()->pointerDown(1, p);
        interface.eventSystem()->pointerUp(1, p);
        world.frame(kFrame);
    }
};

TEST_F(MainMenuPromo, CachedAppsFillThePageTheTileAndTheWindow) {
    ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("00_MainMenu"));
    world.runSeconds(1.0f, kFrame);

    // The tile shows one app (its card only when that app is not the running one).
    auto* tileIcon = at("MainMenu/PromoTile/Icon")->get<sb::ui::Image>();
    EXPECT_EQ(tileIcon->enabled(), at("MainMenu/PromoTile/Icon/Card") != nullptr);

    tap("MainMenu/Panel/Column/MoreGames");
    sb::SceneObject* list = at("MainMenu/MoreGames/Page/Panel/Viewport/List");
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (sb::SceneObject* entry : list->children()) names.push_back(entry->name());
    EXPECT_EQ(names.size(), 2u);  // never the running app
    tap("MainMenu/MoreGames/Page/Panel/Viewport/List/Entry/Play");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.example.tiles");

    tap("MainMenu/MoreGames/Page/Panel/Featured");
    ASSERT_TRUE(at("MainMenu/MoreGames/SelfPromo/Window"));
    tap("MainMenu/MoreGames/SelfPromo/Window/Panel/Ok");  // leads to the app and closes
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(at("MainMenu/MoreGames/SelfPromo/Window"), nullptr);
    tap("MainMenu/MoreGames/Page/Panel/Back");
    EXPECT_EQ(at("MainMenu/MoreGames/Page"), nullptr);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
