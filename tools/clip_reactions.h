#pragma once
// The reactions every fighter shares, for any build of the rig: the flinches, the
// knock-down from the launch to lying on the back, getting up, and death.
#include <cmath>
#include <string>
#include <vector>

#include "tools/clip_rig.h"

namespace rig {

// What tells one fighter's reactions from another's.
struct Reactor {
    Pose guard;                   // where the reactions start and end
    Pose (*lying)(float breath);  // flat on the back; `breath` lifts the chest (degrees)
    float turn = 1;               // +1 or -1: the way the head turns on this model's side of the screen
};

// The flinches "hit1" (face) and "hit2" (body), from the blow's pose back to the guard in
// `length` seconds. Each starts most of the way into its pose, as the state cuts in
// without a fade.
inline std::vector<Clip> flinchClips(const Reactor& r, const Pose& snap, const Pose& fold, float length) {
    const Pose& g = r.guard;
    float unused = 0;
    std::vector<Clip> out;
    Clip c;
    c.name = "hit1";
    c.comment = "Flinch from a blow to the face: the head snaps back, the guard flies open. It starts "
                "snapped (the state cuts in without a fade); the code says when it is over.";
    c.length = length;
    c.at = keyed({{0, mix(g, snap, 0.6f, &unused)}, {0.05f, snap}, {0.16f, snap}, {length - 0.02f, g}});
    out.push_back(c);
    c.name = "hit2";
    c.comment = "Flinch from a blow to the body: doubled over, arms drawn in. It starts folding (the "
                "state cuts in without a fade); the code says when it is over.";
    c.at = keyed({{0, mix(g, fold, 0.6f, &unused)}, {0.06f, fold}, {0.18f, fold}, {length - 0.02f, g}});
    out.push_back(c);
    return out;
}

// "knockdown_up", "knockdown_down" and "knockdown_end" as the code fires them through a
// knock-down, the looping "lying", "standup" in the `standUp` seconds the code gives it, and
// "death".
inline std::vector<Clip> knockDownClips(const Reactor& r, float standUp) {
    const Pose& g = r.guard;
    const float turn = r.turn;
    float unused = 0;
    std::vector<Clip> out;

    Pose thrown;
    thrown.hips = {0, 0.9f, 0};
    thrown.hipsPitch = -35;
    thrown.spine = {-18, 0, 0};
    thrown.head = {-20, 0, 0};
    thrown.shoulderL = {-150, 0, -30};
    thrown.elbowL = {-30, 0, 0};
    thrown.shoulderR = {-140, 0, 35};
    thrown.elbowR = {-40, 0, 0};
    thrown.legL = posed({-40, 0, 0}, {50, 0, 0}, {10, 0, 0});
    thrown.legR = posed({-15, 0, 0}, {70, 0, 0}, {10, 0, 0});
    {
        Clip c;
        c.name = "knockdown_up";
        c.comment = "Launched up and away: the body arches back, the arms fly up, the knees fold; held while rising.";
        c.length = 0.3f;
        c.at = keyed({{0, mix(g, thrown, 0.5f, &unused)}, {0.1f, thrown}, {0.3f, thrown}});
        out.push_back(c);
    }
    Pose falling;
    falling.hips = {0, 0.6f, 0};
    falling.hipsPitch = -70;
    falling.spine = {4, 0, 0};
    falling.head = {22, 0, 0};
    falling.shoulderL = {-70, 0, -40};
    falling.elbowL = {-20, 0, 0};
    falling.shoulderR = {-60, 0, 40};
    falling.elbowR = {-30, 0, 0};
    falling.legL = posed({-45, 0, 0}, {40, 0, 0}, {0, 0, 0});
    falling.legR = posed({-30, 0, 0}, {60, 0, 0}, {0, 0, 0});
    {
        Clip c;
        c.name = "knockdown_down";
        c.comment = "Falling back down: the body tips nearly flat, legs up; held until the ground.";
        c.length = 0.35f;
        c.at = keyed({{0, thrown}, {0.25f, falling}, {0.35f, falling}});
        out.push_back(c);
    }
    {
        Pose impact = r.lying(0);
        impact.spine.x = 10;
        impact.head.x = 30;
        impact.legL = posed({-40, 0, -6}, {35, 0, 0});
        impact.legR = posed({-50, 0, 6}, {55, 0, 0});
        Pose bounce = impact;
        bounce.hips.y = 0.24f;
        bounce.spine.x = 4;
        Clip c;
        c.name = "knockdown_end";
        c.comment = "Slamming into the ground on the back: a bounce, the legs drop, then lying still.";
        c.length = 0.6f;
        c.at = keyed({{0, falling}, {0.06f, impact}, {0.16f, bounce}, {0.3f, impact}, {0.6f, r.lying(0)}});
        out.push_back(c);
    }
    {
        Clip c;
        c.name = "lying";
        c.comment = "Down on the back, the chest heaving.";
        c.length = 1.6f;
        c.loop = true;
        c.at = [lying = r.lying](float t) { return lying(-3 * (0.5f - 0.5f * std::cos(2 * kPi * t / 1.6f))); };
        out.push_back(c);
    }
    {
        Pose sit = r.lying(0);
        sit.hips = {0, 0.2f, -0.1f};
        sit.hipsPitch = -30;
        sit.spine = {45, 0, 0};
        sit.head = {0, 0, 0};
        sit.shoulderL = {30, 0, -15};
        sit.elbowL = {-20, 0, 0};
        sit.shoulderR = {-40, 0, 20};
        sit.elbowR = {-60, 0, 0};
        sit.legL = posed({-70, 0, 0}, {120, 0, 0}, {-20, 0, 0});
        sit.legR = posed({-60, 0, 0}, {60, 0, 0}, {0, 0, 0});
        Pose crouch = g;
        crouch.hips = {0, 0.46f, 0.02f};
        crouch.hipsPitch = 15;
        crouch.spine = {30, 0, 0};
        crouch.head = {-20, 0, 0};
        crouch.shoulderL = {-30, 0, -20};
        crouch.elbowL = {-60, 0, 0};
        crouch.shoulderR = {-20, 0, 25};
        crouch.elbowR = {-70, 0, 0};
        crouch.legL = planted(-1, 0.16f);
        crouch.legR = planted(1, -0.22f);
        Pose rise = g;
        rise.hips = {0, 0.74f, 0};
        rise.spine = {22, 8 * turn, 0};
        Clip c;
        c.name = "standup";
        c.comment = "Getting up: sit up, draw the feet in, push up through a crouch into the guard, in the " +
                    num(standUp) + " s the code gives it.";
        c.length = standUp;
        c.at = keyed({{0, r.lying(0)},
                      {0.28f * standUp, sit},
                      {0.55f * standUp, crouch},
                      {0.8f * standUp, rise},
                      {standUp, g}});
        out.push_back(c);
    }
    {
        Pose recoil = g;
        recoil.hips = {0, 0.84f, -0.06f};
        recoil.spine = {-15, 0, 8};
        recoil.head = {-30, 15 * turn, 0};
        recoil.shoulderL = {-30, 0, -35};
        recoil.elbowL = {-40, 0, 0};
        recoil.shoulderR = {-20, 0, 35};
        recoil.elbowR = {-50, 0, 0};
        Pose buckle;
        buckle.hips = {0, 0.55f, -0.1f};
        buckle.hipsPitch = -15;
        buckle.spine = {20, 0, 0};
        buckle.head = {20, 10 * turn, 0};
        buckle.shoulderL = {-10, 0, -20};
        buckle.elbowL = {-30, 0, 0};
        buckle.shoulderR = {0, 0, 20};
        buckle.elbowR = {-30, 0, 0};
        buckle.legL = posed({-80, 0, -4}, {110, 0, 0}, {-20, 0, 0});
        buckle.legR = posed({-70, 0, 4}, {120, 0, 0}, {-30, 0, 0});
        Pose topple = buckle;
        topple.hips = {0, 0.3f, -0.3f};
        topple.hipsPitch = -65;
        topple.spine = {-10, 0, 0};
        topple.head = {-10, 20 * turn, 0};
        topple.shoulderL = {-80, 0, -50};
        topple.shoulderR = {-70, 0, 50};
        topple.legL = posed({-60, 0, -6}, {70, 0, 0});
        topple.legR = posed({-45, 0, 6}, {50, 0, 0});
        Pose thud = r.lying(0);
        thud.hips.z = -0.35f;
        thud.head = {20, 25 * turn, 0};
        Pose rest = r.lying(0);
        rest.hips.z = -0.35f;
        Pose bounce = rest;
        bounce.hips.y = 0.2f;
        bounce.spine.x = 8;
        Clip c;
        c.name = "death";
        c.comment = "Death: the last blow rocks the head back, the knees give, the body topples onto its back "
                    "and stays down.";
        c.length = 1.1f;
        c.at = keyed({{0, mix(g, recoil, 0.6f, &unused)}, {0.08f, recoil}, {0.4f, buckle}, {0.62f, topple},
                      {0.75f, thud}, {0.85f, bounce}, {1.1f, rest}});
        c.events = {{0.75f, "PlaySFX", "\"Drop\""}};
        out.push_back(c);
    }
    return out;
}

// The states that play the defence, the flinches and the knock-down up to lying, as every
// fighter's state machine names them; the clips are in `folder` ("anim/enemy/").
inline void addReactionStates(std::vector<std::string>* states, const std::string& folder) {
    const char* named[][2] = {{"Defend", "defend"},
                              {"Hit1", "hit1"},
                              {"Hit2", "hit2"},
                              {"KnockDownUp", "knockdown_up"},
                              {"KnockDownDown", "knockdown_down"},
                              {"KnockDownEnd", "knockdown_end"},
                              {"Lying", "lying"}};
    for (const auto& n : named) states->push_back(clipState(n[0], folder + n[1]));
}

}  // namespace rig
