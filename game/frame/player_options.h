#pragma once
// The player's game and accessibility choices, kept in the preference store. Read once
// per world on first use; a stored value outside its choices is replaced by the default
// with one error line. With every choice at its default the game plays as authored.
#include <span>

#include "game/frame/difficulty.h"

namespace sb { class World; }

struct PlayerOptions {
    Difficulty difficulty = Difficulty::Normal;
    bool hitStop = false;          // a landed blow freezes attacker and victim a few steps
    bool screenShake = true;
    bool slowMotion = true;
    int textScale = 100;           // percent of every interface text's size: 100, 125 or 150
    bool colourSafeBars = false;   // health bars in a palette safe for colour-blind players
    bool subtitles = false;        // voice lines captioned at the bottom of the screen
    bool touchRepeat = false;      // holding a touch attack button repeats the attack

    // One stored choice: its preference key, the values it may take in the order the
    // panel steps through them, and its default.
    struct Choice {
        const char* key;
        std::span<const int> values;
        int defaultValue;
        int (*read)(const PlayerOptions&);
        void (*write)(PlayerOptions&, int);
    };
    static std::span<const Choice> choices();
    static const Choice* choice(const char* key);

    // The world's options, read from the store on first use, which also hands the text
    // scale to the world's interface.
    static PlayerOptions& of(sb::World& world);
    void applyTextScale(sb::World& world) const;

    int get(const Choice& c) const { return c.read(*this); }
    // Sets and stores one choice; a value outside its list is refused with an error line.
    void set(const Choice& c, int value);
    // The next value in the choice's list, wrapping; stored.
    void step(const Choice& c, int by = 1);

    // Reads every choice from the store (the defaults for what is absent or bad).
    static PlayerOptions stored();
};
