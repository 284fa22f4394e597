#pragma once
// --autoplay: a bot plays the run through the world's device input, as a player at the
// keyboard or the touch screen would (the device the run started with). It plays
// `levels` levels one after the other (Next Level, or Try Again after a defeat), and
// once the last one's end screen has counted the coins up it closes the game.
#include <string>

namespace sb { class World; }

// `mode` is "", "win" or "lose"; false with `error` naming the option otherwise.
bool startAutoplay(sb::World& world, const std::string& mode, int levels, std::string& error);
