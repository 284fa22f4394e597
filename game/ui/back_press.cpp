/*
 * Keeps one record per world of the frame whose back press was claimed and of the enabled targets.
 * The record is made on first use by whichever function comes first.
 */
#include "game/ui/back_press.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace {

struct BackPress {
    long claimedFrame = -1;
    std::vector<BackPressTarget*> targets;  // in the order enabled; removed when disabled
};

BackPress& shared(sb::World& world) {
    if (auto* b = world.service<BackPress>()) return *b;
    return world.setService(std::make_unique<BackPress>());
}

}  // namespace

bool claimBackPress(sb::World& world) {
    BackPress& b = shared(world);
    const long frame = world.time().frameCount;
    if (b.claimedFrame == frame) return false;
    b.claimedFrame = frame;
    return true;
}

void addBackPressTarget(sb::World& world, BackPressTarget* target) {
    // Removing first keeps a target from being listed twice and moves one added again to the top.
    removeBackPressTarget(world, target);
    shared(world).targets.push_back(target);
}

// The list holds plain pointers, so a target has to be removed before it is destroyed.
void removeBackPressTarget(sb::World& world, BackPressTarget* target) { std::erase(shared(world).targets, target); }

BackPressTarget* topBackPressTarget(sb::World& world) {
    const auto& t = shared(world).targets;
    return t.empty() ? nullptr : t.back();
}
