#pragma once
// One back press (Escape, which is also the phone's back key, or a joypad's B or Back)
// can reach several listeners in one frame: Escape raises both "Cancel" and "Pause",
// and QuitApp reads the key itself. The first listener to claim the frame's press acts
// on it; the others leave it, so a menu never closes and reopens on one press.
//
// Buttons that a back press presses (a menu's Back, Close, No or Resume) register while
// enabled; the one enabled last belongs to the menu opened last, on top, and takes it.
namespace sb { class World; }

class BackPressTarget {
public:
    virtual ~BackPressTarget() = default;
    virtual void OnBackPress() = 0;
};

// True for the first claim of this frame.
bool claimBackPress(sb::World& world);

void addBackPressTarget(sb::World& world, BackPressTarget* target);
void removeBackPressTarget(sb::World& world, BackPressTarget* target);
// The target enabled last, or null.
BackPressTarget* topBackPressTarget(sb::World& world);
