#include "game/autoplay/bot_brain.h"

#include <algorithm>
#include <cmath>

namespace {

// Distances in world units, times in seconds: what a practised player keeps to.
constexpr float kDangerX = 2.1f;       // an enemy winding up this near is guarded against
constexpr float kDangerZ = 1.2f;
constexpr float kStrikeX = 1.45f;      // the combos' reach along x
constexpr float kStrikeZ = 0.55f;      // and in depth
constexpr float kCrowdX = 2.6f;        // enemies this near on both sides are a crowd
constexpr double kTapGap = 0.13;       // between two presses of a combo
constexpr float kLowHealth = 0.55f;    // goes for a health kit below this share
constexpr float kPickupReach = 0.6f;
constexpr float kPlankZ = 0.2f;        // the middle of a plank across a pit
constexpr float kPlankHalf = 0.9f;

int sign(float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool attacking(UNITSTATE s) { return s == UNITSTATE::ATTACK; }
bool downed(UNITSTATE s) {
    return s == UNITSTATE::KNOCKDOWN || s == UNITSTATE::KNOCKDOWNGROUNDED || s == UNITSTATE::GROUNDHIT ||
           s == UNITSTATE::STANDUP;
}

}  // namespace

BotIntent BotBrain::decide(const BotView& v, double now) {
    if (v.levelComplete || v.gameOver || v.mainMenu || v.levelSelection) return endScreen(v, now);
    screenSince_ = -1;
    if (!v.hasPlayer || v.playerDead || v.paused) return {};
    if (v.health < lastHealth_ - 1e-4f) {
        hurtCount_ = now - lastHurt_ < 2.5 ? hurtCount_ + 1 : 1;
        lastHurt_ = now;
    }
    lastHealth_ = v.health;
    return mode_ == AutoplayMode::Lose ? lose(v) : fight(v, now);
}

BotIntent BotBrain::endScreen(const BotView& v, double now) {
    BotIntent out;
    if (screenSince_ < 0) screenSince_ = now;
    // The screen counts the coins up first; then a button, again now and then until it goes.
    if (!keepPlaying_ || now - screenSince_ < 2.0 || now - lastClick_ < 2.0) return out;
    lastClick_ = now;
    // Next Level while there is one, then from the main menu the first level again.
    if (v.levelComplete) out.click = v.nextOffered ? kNextLevel : kHome;
    else if (v.gameOver) out.click = kTryAgain;
    else if (v.mainMenu) out.click = kPlay;
    else out.click = kFirstLevelTile;
    return out;
}

BotIntent BotBrain::lose(const BotView& v) {
    BotIntent out;
    // Into the nearest enemy, or on toward the next one.
    const SeenEnemy* near = nullptr;
    for (const SeenEnemy& e : v.enemies)
        if (!near || std::fabs(e.position.x - v.player.x) < std::fabs(near->position.x - v.player.x)) near = &e;
    if (!near) {
        out.walkX = -1;
        return out;
    }
    walkTo(v, near->position, 0.9f, 0.3f, out);
    return out;
}

bool BotBrain::walkTo(const BotView& v, sb::Vec3 goal, float reachX, float reachZ, BotIntent& out) const {
    const float dx = goal.x - v.player.x;
    float dz = goal.z - v.player.z;
    // Near a pit only the plank carries: get onto its line before going on along x.
    bool nearPit = false;
    for (const SeenPit& p : v.pits) nearPit = nearPit || std::fabs(v.player.x - p.x) < p.halfWidth + 2.0f;
    if (nearPit) dz = kPlankZ - v.player.z;
    out.walkZ = std::fabs(dz) > (nearPit ? kPlankHalf * 0.5f : reachZ) ? sign(dz) : 0;
    const bool offPlank = nearPit && std::fabs(kPlankZ - v.player.z) > kPlankHalf;
    out.walkX = std::fabs(dx) > reachX && !offPlank ? sign(dx) : 0;
    return std::fabs(dx) <= reachX && std::fabs(goal.z - v.player.z) <= reachZ;
}

void BotBrain::strike(const BotView& v, double now, bool useKick, BotIntent& out) {
    if (now - lastTap_ < kTapGap) return;
    const UNITSTATE s = v.playerState;
    const bool ready = s == UNITSTATE::IDLE || s == UNITSTATE::WALK || s == UNITSTATE::DEFEND ||
                       s == UNITSTATE::PUNCH || s == UNITSTATE::KICK;
    if (!ready) return;
    lastTap_ = now;
    // Three punches, then two kicks: both chains end in a knock-down blow.
    if (s != UNITSTATE::PUNCH && s != UNITSTATE::KICK) tapsInCombo_ = 0;
    const bool kick = useKick || (tapsInCombo_ % 5) >= 3;
    (kick ? out.kick : out.punch) = true;
    ++tapsInCombo_;
}

void BotBrain::unstick(const BotView& v, double now, BotIntent& out) {
    // Walking and going nowhere: something stands in the way; step round it in depth.
    const bool meansToWalk = out.walkX != 0;
    if (!meansToWalk || (v.player - lastPos_).length() > 0.02f) {
        stillSince_ = now;
        lastPos_ = v.player;
    }
    if (now < detourUntil_) {
        out.walkZ = detourZ_;
        return;
    }
    if (now - stillSince_ > 0.8) {
        detourZ_ = v.player.z > 0 ? -1 : 1;
        detourUntil_ = now + 0.7;
        stillSince_ = now;
    }
}

BotIntent BotBrain::fight(const BotView& v, double now) {
    BotIntent out;
    const sb::Vec3 p = v.player;

    // 1. A blow winding up within reach: guard, facing it.
    const SeenEnemy* threat = nullptr;
    int left = 0, right = 0;  // enemies near on either side along x
    for (const SeenEnemy& e : v.enemies) {
        const float dx = e.position.x - p.x, dz = e.position.z - p.z;
        if (std::fabs(dz) < kDangerZ && std::fabs(dx) < kCrowdX && !downed(e.state)) (dx > 0 ? right : left)++;
        if (!attacking(e.state) || std::fabs(dx) > kDangerX || std::fabs(dz) > kDangerZ) continue;
        if (!threat || std::fabs(dx) < std::fabs(threat->position.x - p.x)) threat = &e;
    }
    if (threat) {
        out.defend = true;
        const int side = sign(threat->position.x - p.x);
        if (side != 0 && side != v.facing) out.walkX = side;  // guarding turns without walking
        return out;
    }

    // 2. Health when low, if one is in sight.
    const float want = v.enemies.empty() ? 0.9f : kLowHealth;
    if (v.health < want) {
        const sb::Vec3* best = nullptr;
        for (const sb::Vec3& k : v.healthKits)
            if (std::fabs(k.x - p.x) < 14 && (!best || (k - p).length() < (*best - p).length())) best = &k;
        if (best) {
            walkTo(v, *best, 0.2f, 0.2f, out);
            unstick(v, now, out);
            return out;
        }
    }

    // 3. Out of a crowd: enemies on both sides step back toward the side with fewer.
    if (left > 0 && right > 0 && now >= retreatUntil_ && hurtCount_ >= 2) {
        retreatX_ = left <= right ? -1 : 1;
        retreatUntil_ = now + 0.6;
    }
    if (now < retreatUntil_) {
        out.walkX = retreatX_;
        out.walkZ = p.z > 0.5f ? -1 : p.z < -0.5f ? 1 : 0;
        unstick(v, now, out);
        return out;
    }

    // 4. A weapon close by, when the hands are free and nobody is on top of the fighter.
    const SeenEnemy* target = nullptr;
    float best = 1e9f;
    for (const SeenEnemy& e : v.enemies) {
        float cost = std::fabs(e.position.x - p.x) + 1.5f * std::fabs(e.position.z - p.z);
        if (cost < best) best = cost, target = &e;
    }
    if (!v.armed && (!target || best > 3.0f)) {
        for (const sb::Vec3& w : v.weapons) {
            if (std::fabs(w.x - p.x) > 7) continue;
            if (walkTo(v, w, kPickupReach, 0.4f, out) && now - lastTap_ > 0.3) {
                out.walkX = out.walkZ = 0;
                out.punch = true;  // takes it up
                lastTap_ = now;
            }
            unstick(v, now, out);
            return out;
        }
    }

    // 5. The nearest enemy: line up in depth, close in, face it and strike.
    if (target) {
        const float dx = target->position.x - p.x, dz = target->position.z - p.z;
        const int side = sign(dx);
        if (std::fabs(dz) > kStrikeZ * 0.6f) out.walkZ = sign(dz);
        if (std::fabs(dx) > kStrikeX) {
            walkTo(v, target->position, kStrikeX, kStrikeZ * 0.6f, out);
        } else if (std::fabs(dz) <= kStrikeZ) {
            if (side != 0 && side != v.facing) out.walkX = side;
            else strike(v, now, false, out);
        }
        unstick(v, now, out);
        return out;
    }

    // 6. Nobody in the fight: crates on the way, then on toward the next area.
    for (const sb::Vec3& b : v.breakables) {
        if (std::fabs(b.x - p.x) > 6 || gaveUpOn(b)) continue;
        if (!(b == crate_)) crate_ = b, crateSince_ = now;
        // One that will not break (out of reach behind a wall) is left after a while.
        if (now - crateSince_ > 8) {
            skipped_.push_back(b);
            break;
        }
        const float dx = b.x - p.x, dz = b.z - p.z;
        const int side = sign(dx);
        if (std::fabs(dx) > 0.5f && std::fabs(dx) < 1.35f && std::fabs(dz) < 0.5f) {
            if (side != v.facing) out.walkX = side;
            else strike(v, now, false, out);
        } else {
            walkTo(v, {b.x - (side == 0 ? 1 : side) * 1.0f, 0, b.z}, 0.3f, 0.4f, out);
        }
        unstick(v, now, out);
        return out;
    }
    walkTo(v, {p.x - 5, 0, p.z}, 0.1f, 10, out);
    unstick(v, now, out);
    return out;
}

bool BotBrain::gaveUpOn(sb::Vec3 crate) const {
    for (const sb::Vec3& c : skipped_)
        if ((c - crate).length() < 0.05f) return true;
    return false;
}
