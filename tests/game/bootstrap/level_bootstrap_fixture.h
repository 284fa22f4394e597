#pragma once
// A content folder of small service templates (a sound player with a "Music" entry, an
// input manager, an interface with two screens, a camera rig) for bringing scenes up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "tests/engine/core/content_fixture.h"

namespace sbtest {

struct LevelBootstrapFixture : testing::Test {
    TempContent content;
    sb::World world;

    void SetUp() override {
        content.write("music.wav", silentWav());
        content.write("AudioPlayer.json", R"({"type": "template", "root": {"name": "AudioPlayer",
            "components": [{"type": "AudioSource"}, {"type": "AudioPlayer", "fields": {"AudioList": [
                {"name": "Music", "loop": true, "clip": ["music"]}]}}]}})");
        content.write("InputManager.json", R"({"type": "template", "root": {"name": "InputManager",
            "components": [{"type": "InputManager"}]}})");
        content.write("UI.json", R"({"type": "template", "root": {"name": "UI",
            "components": [{"type": "UIManager", "fields": {"UIMenus": [
                {"UI_Name": "HUD", "UI_Gameobject": "HUD"}, {"UI_Name": "Pause", "UI_Gameobject": "Pause"}]}}],
            "children": [{"name": "HUD"}, {"name": "Pause"}]}})");
        content.write("GameCamera.json", R"({"type": "template", "root": {"name": "GameCamera",
            "position": [0, 2, 10], "components": [{"type": "CameraFollow"}]}})");
    }

    // A tenth of a second of 16-bit mono silence at 8 kHz.
    static std::string silentWav() {
        const uint32_t samples = 800, dataBytes = samples * 2;
        std::string w;
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xff); };
        auto u16 = [&](uint16_t v) { w += char(v & 0xff); w += char(v >> 8); };
        w += "RIFF"; u32(36 + dataBytes); w += "WAVEfmt "; u32(16);
        u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
        w += "data"; u32(dataBytes);
        w.append(dataBytes, '\0');
        return w;
    }

    void writeSettings(float timeScale, int framerate) {
        content.write("GameSettings.json", "{\"type\": \"GameSettings\", \"fields\": {\"timeScale\": " +
                                               std::to_string(timeScale) +
                                               ", \"framerate\": " + std::to_string(framerate) + "}}");
    }

    // A copy of a template of this folder, as a scene's content would hold it.
    sb::SceneObject* place(const char* path) {
        auto tmpl = sb::Resources::load<sb::ObjectTemplate>(path);
        EXPECT_NE(tmpl, nullptr) << path;
        return tmpl ? sb::instantiate(world, *tmpl) : nullptr;
    }

    template <class T>
    size_t count() const { return world.findAllActive<T>().size(); }

    size_t rootsNamed(const std::string& name) const {
        size_t n = 0;
        for (sb::SceneObject* r : world.roots())
            if (r->name() == name && !r->isDestroyed()) ++n;
        return n;
    }
};

}  // namespace sbtest
