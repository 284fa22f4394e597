#pragma once
// The settings panel: the graphics quality, stepped through Low, Medium and High by two
// arrows, stored and handed to the renderer's presets; and a sound switch over the
// settings asset's two volume factors and the listener volume. The stored quality is
// applied when the panel first starts.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/frame/game_settings.h"

class Settings : public sb::Component {
public:
    sb::AssetRef<sb::ui::Sprite> soundOnSprite;
    sb::AssetRef<sb::ui::Sprite> soundOffSprite;
    sb::AssetRef<GameSettings> settings;  // loaded from "GameSettings" at start
    sb::Ref<sb::ui::Text> qualityLevelText;
    sb::Ref<sb::ui::Image> soundImage;

    template <class Visit> void fields(Visit& v) {
        v("soundOnSprite", soundOnSprite);
        v("soundOffSprite", soundOffSprite);
        v("settings", settings);
        v("qualityLevelText", qualityLevelText);
        v("soundImage", soundImage);
    }

    void start() override;

    // One step down or up, wrapping: High, Medium, Low, High.
    void Left();
    void Right();
    void SetLowQuality();
    void SetMediumQuality();
    void SetHighQuality();
    // Sound off (both factors and the listener at 0) or back on.
    void SetSound();
    void Back();

    // The stored level (1 Low, 2 Medium, 3 High; Medium when none is stored). A value
    // out of range is clamped into it with an error line, and the clamped one stored.
    static int storedQuality();

private:
    void setQuality(int level);
    void showSoundIcon();
};
