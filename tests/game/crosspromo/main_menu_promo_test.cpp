// The shipped main menu's More-games page, promo tile and self-promotion window, filled
// from a cache as on a start without network, and used through their buttons.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/io/data_folder.h"
#include "engine/online/app_services.h"
#include "engine/ui/image.h"
#include "support/menu_world.h"

namespace {

std::string png() {
    std::vector<uint8_t> px(8 * 8 * 4, 180);
    std::string out;
    auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); };
    stbi_write_png_to_func(sink, &out, 8, 8, 4, px.data(), 8 * 4);
    return out;
}

class MainMenuPromo : public sb::test::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        auto& app = sb::AppServices::of(world);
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
};

TEST_F(MainMenuPromo, CachedAppsFillThePageTheTileAndTheWindow) {
    bringUp("00_MainMenu");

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
