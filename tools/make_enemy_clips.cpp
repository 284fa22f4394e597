// Writes the enemies' animation clips and state machines under content/anim/enemy/.
// The three enemy models share one skeleton (the node names and leg lengths of
// Characters/Enemies/*), so every clip but the attacks is shared. Legs whose feet touch
// the ground are solved from where the feet stand, so planted feet stay put: the walks
// move the stance foot back at exactly the walking speed.
//
//   make_enemy_clips [--out DIR]     write (DIR defaults to the content folder's anim/enemy/)
//   make_enemy_clips --check [DIR]   compare with what is there; exit 1 on any difference
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "tools/clip_reactions.h"
#include "tools/clip_rig.h"

namespace {

using namespace rig;

// The enemies' tuning the walks are made for (their templates' walkSpeed and
// walkBackwardSpeed); the random spread of up to 20 % either way is covered by faster
// and slower copies in the locomotion blend.
constexpr float kWalkSpeed = 1.95f;
// Kept as a positive size; sharedClips negates it for walk_back, and controllerJson divides a
// kind's own backward speed by it.
constexpr float kWalkBackSpeed = 1.2f;

// ---- poses -------------------------------------------------------------------------------

// Fighting guard: left foot and left fist lead, knees bent, chin tucked.
Pose guard() {
    // Angles are in degrees and +z is forward, so the left ankle stands 0.19 ahead and the right
    // one 0.2 behind. Clips copy this pose and change parts of it, and most of them end in it;
    // moving a foot here moves it in every clip that keeps the guard's legs. The head's y turn of
    // -12 undoes the spine's 12, which keeps the face on the target while the chest is turned.
    Pose p;
    p.hips = {0, 0.86f, 0};
    p.spine = {10, 12, 0};
    p.head = {-6, -12, 0};
    p.shoulderL = {-68, 0, -8};
    p.elbowL = {-100, 0, 0};
    p.shoulderR = {-48, 0, 10};
    p.elbowR = {-125, 0, 0};
    p.legL = planted(-1, 0.19f);
    p.legR = planted(1, -0.2f);
    return p;
}

// Flat on the back, head away from the feet.
Pose lying(float breath = 0) {
    // The hips lie 0.15 above the ground and are pitched back by 90 degrees. The legs are posed by
    // joint angles, not planted, because no foot carries weight here. `breath` is added to the
    // spine's bend; called without it, the pose is the still one that "dead" holds and that
    // "groundhit" starts and ends in.
    Pose p;
    p.hips = {0, 0.15f, 0};
    p.hipsPitch = -90;
    p.spine = {-2 + breath};
    p.head = {8, 25, 0};
    p.shoulderL = {-20, 0, -55};
    p.elbowL = {-12, 0, 0};
    p.shoulderR = {10, 0, 40};
    p.elbowR = {-8, 0, 0};
    p.legL = posed({-4, 0, -8}, {10, 0, 0}, {10, 0, 0});
    p.legR = posed({-22, 0, 6}, {40, 0, 0}, {-5, 0, 0});
    return p;
}

// ---- clips -------------------------------------------------------------------------------

// One pass of a walk at `speed` (negative: backwards). Each foot is planted for `duty` of
// the cycle and moves back under the body at the walking speed; the other part of the
// cycle it swings to its next footfall.
Pose walkPose(float t, float period, float speed, float duty, float height, bool guarded) {
    // With speed 1.95, period 0.58 and duty 0.58 the stride is 1.131 and `half` is about 0.328, so
    // a foot lands 0.328 ahead of its centre and lifts off 0.328 behind it. A negative speed turns
    // both signs round: the foot lands behind and slides forward under the body. A duty above 0.5
    // leaves both feet on the ground for a moment, here 0.16 of the cycle.
    float p = t / period;
    float stride = speed * period;
    float half = speed * duty * period / 2;
    auto foot = [&](float phase, float side, float centre) {
        // Brings the phase back into 0..1: the right foot is asked for at p + 0.5, which runs past
        // 1. It also makes t = period give the same pose as t = 0, so the loop closes.
        phase -= std::floor(phase);
        Leg l = planted(side, 0);
        if (phase < duty) {
            l.ankle.z = centre + half - speed * phase * period;
        } else {
            // The swing starts where the stance ended, at centre - half. The eased stride carries
            // the foot forward while the last term still takes away the ground's movement. At u =
            // 1 that is centre - half + stride - speed * (1 - duty) * period, which equals centre
            // + half, the next footfall, so there is no jump at either end. The lift and the toe
            // angle follow a half sine and are back at zero on landing.
            float u = (phase - duty) / (1 - duty);
            l.ankle.z = centre - half + stride * ease(u) - speed * (phase - duty) * period;
            l.ankle.y = kAnkleHeight + 0.11f * std::sin(kPi * u);
            l.toe = 14 * std::sin(kPi * u);
        }
        return l;
    };
    Pose w = guard();
    float s = std::sin(2 * kPi * p);
    // Two bobs per cycle, one for each step. The body is highest at p = duty / 2, when the left
    // foot is in the middle of its stance, and again half a cycle later for the right foot;
    // changing the duty moves the peaks along with it.
    w.hips.y = height + 0.018f * std::cos(4 * kPi * (p - duty / 2));
    w.legL = foot(p, -1, 0.04f);
    w.legR = foot(p + 0.5f, 1, -0.04f);
    float arm = guarded ? 5 : 10;
    // The chest turns by 6 degrees either way and the head turns back by the same amount, so the
    // two y angles add up to zero throughout. The shoulders swing in opposite directions, by 5
    // degrees when guarded and by 10 otherwise.
    w.spine = {12, 10 - 6 * s, 0};
    w.head = {-8, -10 + 6 * s, 0};
    w.shoulderL = {-64 + arm * s, 0, -8};
    w.shoulderR = {-46 - arm * s, 0, 10};
    w.elbowL = {-102 - 4 * s};
    w.elbowR = {-122 + 4 * s};
    return w;
}

// Filled by the four clip functions that main calls and then read by clipNamed and addClipFiles.
// The controllers take their exit times from it, so all clips have to be in before the first
// controllerJson call.
std::vector<Clip> clips;

// Adds three clips that share one pose function and one length and differ in their playing rate
// alone. At 0.8 and 1.2 times the rate, the 1.95 walk fits ground speeds of 1.56 and 2.34 without
// the feet sliding. The names with "_slow", "" and "_fast" are the ones controllerJson writes into
// its blend.
void walkClips(const std::string& name, float speed, float period, float duty, float height, bool guarded,
               const std::string& comment) {
    for (auto [suffix, factor] : {std::pair<const char*, float>{"_slow", 0.8f}, {"", 1.0f}, {"_fast", 1.2f}}) {
        Clip c;
        c.name = name + suffix;
        c.comment = comment + (factor == 1.0f ? std::string() : std::string(" Played ") +
                                                                    (factor < 1 ? "at 0.8 times" : "at 1.2 times") +
                                                                    " the rate for enemies whose speed came out lower or higher.");
        c.length = period;
        c.loop = true;
        c.speed = factor;
        // Captured by value, because the clip is sampled long after this call's arguments are
        // gone.
        c.at = [=](float t) { return walkPose(t, period, speed, duty, height, guarded); };
        // The left foot lands at phase 0 and the right one half a period later, which is where
        // walkPose starts their stances. An event's third field is written out as a literal: a
        // string brings its own quotes, a number such as the smash's 0.2 has none.
        c.events = {{0, "PlaySFX", "\"FootStep\""}, {period / 2, "PlaySFX", "\"FootStep\""}};
        clips.push_back(c);
    }
}

// Adds the clips that all kinds of enemy use. The ones built here by hand are joined by those that
// flinchClips and knockDownClips make from this skeleton's guard and lying poses.
void sharedClips() {
    {
        Clip c;
        c.name = "idle";
        c.comment = "Guard stance, breathing: the body sinks a little and the fists bob.";
        c.length = 1.4f;
        c.loop = true;
        c.at = [](float t) {
            Pose p = guard();
            // Runs from 0 to 1 at 0.7 s and back to 0 at 1.4 s. The 1.4 has to stay equal to the
            // clip's length, or the loop jumps where it starts again. The feet remain planted, so
            // lowering the hips bends the knees.
            float b = 0.5f - 0.5f * std::cos(2 * kPi * t / 1.4f);
            p.hips.y -= 0.012f * b;
            p.spine.x += 2.5f * b;
            p.head.x -= 2 * b;
            p.shoulderL.x += 4 * b;
            p.shoulderR.x += 3 * b;
            p.elbowL.x -= 3 * b;
            return p;
        };
        clips.push_back(c);
    }
    walkClips("walk", kWalkSpeed, 0.58f, 0.58f, 0.885f, false,
              "Walk toward the target at 1.95 units per second: 1.13 units per cycle.");
    // Passed as a negative speed, which makes walkPose move the planted foot forward under the
    // body. The figures in the two comment texts are speed times period, 1.95 * 0.58 and 1.2 *
    // 0.72, and are typed by hand; update them with the numbers.
    walkClips("walk_back", -kWalkBackSpeed, 0.72f, 0.62f, 0.875f, true,
              "Backing away at 1.2 units per second, guard up: 0.86 units per cycle.");

    {
        Pose g = guard();
        Pose up = g;
        up.hips = {0, 0.82f, -0.04f};
        up.spine = {16, 4, 0};
        up.head = {8, -4, 0};
        up.shoulderL = {-100, 0, 18};
        up.elbowL = {-118, 0, 0};
        up.shoulderR = {-102, 0, -18};
        up.elbowR = {-122, 0, 0};
        // The blow pushes the hips back from -0.04 to -0.09 and rocks the spine and head
        // backwards, while the arms stay up as in `up`.
        Pose jolt = up;
        jolt.hips = {0, 0.8f, -0.09f};
        jolt.spine.x = 8;
        jolt.head.x = 0;
        Clip c;
        c.name = "defend";
        c.comment = "Block: forearms already up in front of the face (the state cuts in without a fade), "
                    "a jolt as the blow lands, back to the guard.";
        c.length = 0.5f;
        c.at = keyed({{0, up}, {0.07f, jolt}, {0.26f, up}, {0.48f, g}});
        // Ready falls at 0.45 of 0.5 s, so readyShare gives 0.9 and the controller lets "Idle" end
        // the block from there on.
        c.events = {{0.45f, "Ready", ""}};
        clips.push_back(c);
    }
    // The guard and the lying pose are what the reaction clips start from and come back to.
    // controllerJson later looks up "hit1" and "hit2" by name and stops the tool if they are
    // absent; no clip in this function is given those names directly, so they have to come out of
    // these helpers.
    const Reactor me{guard(), lying, 1};
    {
        // Two different flinches: `snap` throws the head and chest back (negative x), `fold`
        // doubles the body over forwards with a spine bend of 38 degrees. Both move the hips back
        // from the blow.
        Pose snap = me.guard;
        snap.hips = {0, 0.85f, -0.07f};
        snap.spine = {-12, 2, 6};
        snap.head = {-30, -20, 10};
        snap.shoulderL = {-40, 0, -25};
        snap.elbowL = {-70, 0, 0};
        snap.shoulderR = {-20, 0, 30};
        snap.elbowR = {-80, 0, 0};
        Pose fold = me.guard;
        fold.hips = {0, 0.8f, -0.08f};
        fold.spine = {38, 0, -4};
        fold.head = {10, -6, 0};
        fold.shoulderL = {-30, 0, 10};
        fold.elbowL = {-95, 0, 0};
        fold.shoulderR = {-25, 0, -10};
        fold.elbowR = {-100, 0, 0};
        for (const Clip& c : flinchClips(me, snap, fold, 0.42f)) clips.push_back(c);
    }
    for (const Clip& c : knockDownClips(me, 1.1f)) clips.push_back(c);  // the enemies' standUpTime
    {
        Clip c;
        c.name = "dead";
        c.comment = "Lying still for good.";
        // A single still pose. readyShare divides by the length, so a clip of length 0 must not be
        // given a "Ready" event.
        c.length = 0;
        c.at = [](float) { return lying(); };
        clips.push_back(c);
    }
    {
        Pose hit = lying();
        hit.hips.y = 0.22f;
        hit.spine.x = 30;
        hit.head.x = 40;
        hit.shoulderL = {-70, 0, -30};
        hit.shoulderR = {-60, 0, 30};
        hit.legL = posed({-50, 0, -6}, {70, 0, 0});
        hit.legR = posed({-45, 0, 6}, {65, 0, 0});
        Clip c;
        c.name = "groundhit";
        c.comment = "Struck while down: the body jack-knifes off the ground and drops back.";
        c.length = 0.55f;
        // Starting and ending in lying() lets the clip restart on a further blow and pass into the
        // lying or dead state without a change of pose. It has no "Ready" event, since its way out
        // is the end of the clip.
        c.at = keyed({{0, lying()}, {0.06f, hit}, {0.16f, hit}, {0.55f, lying()}});
        clips.push_back(c);
    }
}

// Brawler: a jab with the lead hand and a looping right.
void brawlerClips() {
    Pose g = guard();
    {
        // `load` turns the chest from 12 to 4 degrees and bends the elbow a little more; `strike`
        // turns it to 34, which pushes the left shoulder forward, and straightens the elbow to -6.
        // The hips travel 0.19 forward over feet that stay where the guard has them.
        Pose load = g;
        load.spine = {12, 4, 0};
        load.shoulderL = {-62, 0, -12};
        load.elbowL = {-115, 0, 0};
        Pose strike = g;
        strike.hips = {0, 0.82f, 0.19f};
        strike.spine = {20, 34, 0};
        strike.head = {-12, -30, 0};
        strike.shoulderL = {-108, 0, 4};
        strike.elbowL = {-6, 0, 0};
        strike.shoulderR = {-55, 0, 12};
        strike.elbowR = {-125, 0, 0};
        Clip c;
        c.name = "brawler_punch1";
        c.comment = "Jab: a short load, the lead fist snaps out at 0.17 s and comes straight back.";
        c.length = 0.5f;
        c.at = keyed({{0, g}, {0.09f, load}, {0.17f, strike}, {0.24f, strike}, {0.46f, g}});
        // Check4Hit has to stay on the time of the strike key, 0.17 s, and the woosh comes before
        // it. Holding the strike until 0.24 s leaves the extended arm visible after the hit is
        // tested.
        c.events = {{0.09f, "PlaySFX", "\"PunchWoosh\""}, {0.17f, "Check4Hit", ""}, {0.46f, "Ready", ""}};
        clips.push_back(c);
    }
    {
        // The chest winds up to 34 degrees and swings through to -40, a turn of 74 in 0.12 s,
        // while the head turns the other way to keep facing the target. `through` carries the turn
        // on to -48 after the hit, so the arm does not stop dead at the contact.
        Pose load = g;
        load.hips = {0, 0.84f, -0.06f};
        load.spine = {6, 34, 0};
        load.head = {-8, -30, 0};
        load.shoulderR = {-30, 0, 45};
        load.elbowR = {-110, 0, 0};
        Pose strike = g;
        strike.hips = {0, 0.8f, 0.22f};
        strike.spine = {22, -40, 0};
        strike.head = {-12, 32, 0};
        strike.shoulderL = {-50, 0, -15};
        strike.elbowL = {-120, 0, 0};
        strike.shoulderR = {-110, 0, -6};
        strike.elbowR = {-14, 0, 0};
        Pose through = strike;
        through.spine = {26, -48, 0};
        through.shoulderR = {-100, 0, -20};
        through.elbowR = {-30, 0, 0};
        Clip c;
        c.name = "brawler_punch2";
        c.comment = "Right cross: wind up with the hips turned away, the whole body drives the rear fist "
                    "through at 0.3 s, follow-through, back to the guard.";
        c.length = 0.68f;
        c.at = keyed({{0, g}, {0.18f, load}, {0.3f, strike}, {0.4f, through}, {0.64f, g}});
        c.events = {{0.2f, "PlaySFX", "\"PunchWoosh\""}, {0.3f, "Check4Hit", ""}, {0.64f, "Ready", ""}};
        clips.push_back(c);
    }
}

// Kicker: a front kick with the lead leg and a high kick with the rear leg.
void kickerClips() {
    Pose g = guard();
    {
        // The kicking leg is set by joint angles because its foot is off the ground; the other one
        // stays planted at the guard's -0.2. From `chamber` to `strike` the thigh hardly moves,
        // -95 to -92, and the knee opens from 115 to 4, which drives the foot straight out. The
        // same `chamber` is used again at 0.44 s to fold the leg before it steps down.
        Pose chamber = g;
        chamber.hips = {0, 0.86f, -0.06f};
        chamber.spine = {-4, 10, 0};
        chamber.head = {4, -10, 0};
        chamber.shoulderL = {-60, 0, -20};
        chamber.shoulderR = {-40, 0, 25};
        chamber.legL = posed({-95, 0, 0}, {115, 0, 0}, {20, 0, 0});
        chamber.legR = planted(1, -0.2f);
        Pose strike = chamber;
        strike.hips = {0, 0.88f, -0.02f};
        strike.spine = {-14, 10, 0};
        strike.head = {12, -10, 0};
        strike.legL = posed({-92, 0, 0}, {4, 0, 0}, {25, 0, 0});
        Clip c;
        c.name = "kicker_kick1";
        c.comment = "Front kick: the lead knee comes up, the foot drives straight out at 0.24 s, "
                    "folds back and steps down.";
        c.length = 0.62f;
        c.at = keyed({{0, g}, {0.13f, chamber}, {0.24f, strike}, {0.32f, strike}, {0.44f, chamber}, {0.6f, g}});
        c.events = {{0.12f, "PlaySFX", "\"KickWoosh\""}, {0.24f, "Check4Hit", ""}, {0.58f, "Ready", ""}};
        clips.push_back(c);
    }
    {
        // The hips move 0.08 forward, toward the lead foot that has to carry the body alone.
        // `chamber` is copied from `load` and `strike` from `chamber`, so the support foot's place
        // set here holds through all three.
        Pose load = g;
        load.hips = {0, 0.84f, 0.08f};
        load.spine = {14, -20, 0};
        load.head = {-10, 18, 0};
        load.legL = planted(-1, 0.14f);
        load.legR = posed({20, 0, 0}, {60, 0, 0}, {10, 0, 0});
        Pose chamber = load;
        chamber.hips = {0, 0.86f, 0.02f};
        chamber.spine = {-10, -10, 0};
        chamber.shoulderL = {-40, 0, -40};
        chamber.shoulderR = {-30, 0, 40};
        chamber.legR = posed({-100, 0, 0}, {120, 0, 0}, {20, 0, 0});
        Pose strike = chamber;
        strike.hips = {0, 0.87f, -0.04f};
        // Tilts the whole body back by 20 degrees to let the leg reach higher; the head's 26
        // degrees bring the face forward again.
        strike.hipsPitch = -20;
        strike.spine = {-14, -12, 0};
        strike.head = {26, 12, 0};
        strike.legR = posed({-115, 0, 0}, {6, 0, 0}, {30, 0, 0});
        Pose back = g;
        back.legR = posed({-30, 0, 0}, {70, 0, 0}, {10, 0, 0});
        Clip c;
        c.name = "kicker_kick2";
        c.comment = "High kick: weight onto the lead foot, the rear knee swings up and the foot snaps out "
                    "to head height at 0.34 s with the body leaning away, then steps back into the guard.";
        c.length = 0.8f;
        c.at = keyed({{0, g}, {0.12f, load}, {0.24f, chamber}, {0.34f, strike}, {0.44f, strike}, {0.58f, chamber},
                      {0.68f, back}, {0.78f, g}});
        c.events = {{0.22f, "PlaySFX", "\"KickWoosh\""}, {0.34f, "Check4Hit", ""}, {0.76f, "Ready", ""}};
        clips.push_back(c);
    }
}

// Heavy: a wide hook and a two-fisted overhead smash that knocks down.
void heavyClips() {
    Pose g = guard();
    {
        // The elbow stays bent at -60 when the blow lands, unlike the brawler's nearly straight
        // -14, and this makes the swing wide. The chest turns 80 degrees between `load` and
        // `strike`. The long wind-up, 0.28 s, is the player's warning.
        Pose load = g;
        load.hips = {0, 0.83f, -0.05f};
        load.spine = {8, 40, 0};
        load.head = {-6, -34, 0};
        load.shoulderR = {-50, 0, 70};
        load.elbowR = {-80, 0, 0};
        Pose strike = g;
        strike.hips = {0, 0.8f, 0.14f};
        strike.spine = {18, -40, 0};
        strike.head = {-8, 30, 0};
        strike.shoulderL = {-45, 0, -20};
        strike.elbowL = {-115, 0, 0};
        strike.shoulderR = {-100, 0, 20};
        strike.elbowR = {-60, 0, 0};
        Pose through = strike;
        through.spine = {22, -52, 0};
        through.shoulderR = {-95, 0, -10};
        through.elbowR = {-80, 0, 0};
        Clip c;
        c.name = "heavy_hook";
        c.comment = "Hook: a slow wind-up with the fist drawn far back, a wide swing landing at 0.42 s, "
                    "the weight carried on through.";
        c.length = 0.85f;
        c.at = keyed({{0, g}, {0.28f, load}, {0.42f, strike}, {0.54f, through}, {0.82f, g}});
        c.events = {{0.3f, "PlaySFX", "\"PunchWoosh\""}, {0.42f, "Check4Hit", ""}, {0.8f, "Ready", ""}};
        clips.push_back(c);
    }
    {
        // Both arms share their x angles and mirror their z angles, so the fists stay together.
        // The raised pose is keyed at 0.38 and again at 0.52 s, which holds it for 0.14 s before
        // the blow. The hips then drop from 0.88 to 0.72, putting the weight into it.
        Pose raise = g;
        raise.hips = {0, 0.88f, -0.08f};
        raise.spine = {-14, 0, 0};
        raise.head = {-14, 0, 0};
        raise.shoulderL = {-165, 0, 10};
        raise.elbowL = {-50, 0, 0};
        raise.shoulderR = {-165, 0, -10};
        raise.elbowR = {-50, 0, 0};
        Pose smash = g;
        smash.hips = {0, 0.72f, 0.14f};
        smash.spine = {32, 0, 0};
        smash.head = {-26, 0, 0};
        smash.shoulderL = {-122, 0, 12};
        smash.elbowL = {-10, 0, 0};
        smash.shoulderR = {-122, 0, -12};
        smash.elbowR = {-10, 0, 0};
        Pose through = smash;
        through.hips = {0, 0.7f, 0.14f};
        through.spine = {42, 0, 0};
        through.shoulderL = {-85, 0, 12};
        through.shoulderR = {-85, 0, -12};
        Clip c;
        c.name = "heavy_smash";
        c.comment = "Overhead smash: both fists raised high and held, then brought down together at 0.64 s "
                    "with the whole weight behind them; a slow recovery.";
        c.length = 1.15f;
        c.at = keyed({{0, g}, {0.38f, raise}, {0.52f, raise}, {0.64f, smash}, {0.8f, through}, {1.1f, g}});
        // The shake is tied to the clip's time, not to the result of the hit test, so a smash that
        // misses has it too.
        c.events = {{0.52f, "PlaySFX", "\"WeaponSwing\""}, {0.64f, "Check4Hit", ""}, {0.64f, "CamShake", "0.2"},
                    {1.1f, "Ready", ""}};
        clips.push_back(c);
    }
}

// `trigger` serves as the name of both the trigger parameter and the state it starts. `clip` is
// the bare clip name; controllerJson puts "anim/enemy/" in front of it.
struct Attack {
    std::string trigger, clip;
};

// One kind of enemy and the controller written for it. `name` becomes the file's name, and
// `comment` goes behind a single "//", so it has to stay on one line.
struct Kind {
    std::string name, comment;
    float walkSpeed, walkBackSpeed;  // as in the template
    std::vector<Attack> attacks;
};

// Stops the tool on an unknown name, so a misspelt attack clip cannot end up in a controller. The
// reference points into `clips` and does not outlive the next push_back.
const Clip& clipNamed(const std::string& name) {
    for (const Clip& c : clips)
        if (c.name == name) return c;
    std::fprintf(stderr, "make_enemy_clips: no clip %s\n", name.c_str());
    std::exit(1);
}

// Where the clip's "Ready" event falls, as a share of its length.
float readyShare(const std::string& clip) {
    // For brawler_punch1 this is 0.46 / 0.5 = 0.92. A clip without the event answers 1, its very
    // end.
    const Clip& c = clipNamed(clip);
    for (const Event& e : c.events)
        if (e.call == "Ready") return e.time / c.length;
    return 1;
}

// Builds the text of one state machine in file order: parameters, states, transitions. The pieces
// are joined as strings, so a state or trigger name has to be spelt the same in all three
// sections.
std::string controllerJson(const Kind& k) {
    // The state plays the walks at walkSpeed / 1.95 of their rate; the blend points are
    // where the unit logic's "MovementSpeed" (the squared speed, negative backing away)
    // comes out for each copy's speed.
    float rate = k.walkSpeed / kWalkSpeed;
    // Both walks sit in one blend and share the state's one speed, so they must be slowed by the
    // same factor. The heavy gives 1.5 / 1.95 = 0.769 and 0.92 / 1.2 = 0.767, well within the 0.02
    // allowed.
    float backRate = k.walkBackSpeed / kWalkBackSpeed;
    if (std::fabs(rate - backRate) > 0.02f) {
        std::fprintf(stderr, "make_enemy_clips: %s walks back at another rate than forward\n", k.name.c_str());
        std::exit(1);
    }
    auto sq = [](float v) { return num(v * v); };
    std::ostringstream o;
    o << "// " << k.comment << "\n";
    o << "// Written by tools/make_enemy_clips; change the tool, not this file.\n";
    o << "// \"Idle\" is fired by every return to idle, also while already idle: the two locomotion\n"
         "// states hand it back and forth so it never waits to cut into the next action, and each\n"
         "// action takes it only once its own end of action has come.\n"
         "// A state that fades out still plays its events, so whatever interrupts an action (a hit,\n"
         "// a block, a knock-down, death) cuts in without a fade: the interrupted blow neither lands\n"
         "// nor reports ready afterwards. Those clips start in their first reaction pose.\n";
    o << "{\n  \"parameters\": {\n    \"MovementSpeed\": 0.0,\n    \"isDead\": false,\n";
    // Lists the names the transitions below wait for; "isDead" is missing because it is a lasting
    // value, not a trigger.
    std::vector<std::string> triggers = {"Idle", "Defend", "Hit1", "Hit2", "KnockDown_Up", "KnockDown_Down",
                                         "KnockDown_End", "StandUp", "GroundHit", "Death"};
    for (const Attack& a : k.attacks) triggers.push_back(a.trigger);
    // Leaves the output inside the open list of states, which is closed further down just before
    // "transitions".
    writeTriggersAndOpenStates(o, triggers);
    std::string blend = "{\"by\": \"MovementSpeed\", \"clips\": [\n";
    // The points rise from the fastest retreat to the fastest advance. Squaring loses the sign, so
    // the minus is written in front by hand. For the brawler they are -2.0736, -1.44, -0.9216, 0,
    // 2.4336, 3.8025 and 5.4756.
    float wb = k.walkBackSpeed, wf = k.walkSpeed;
    blend += "      {\"clip\": \"anim/enemy/walk_back_fast\", \"at\": -" + sq(wb * 1.2f) + "},\n";
    blend += "      {\"clip\": \"anim/enemy/walk_back\", \"at\": -" + sq(wb) + "},\n";
    blend += "      {\"clip\": \"anim/enemy/walk_back_slow\", \"at\": -" + sq(wb * 0.8f) + "},\n";
    blend += "      {\"clip\": \"anim/enemy/idle\", \"at\": 0},\n";
    blend += "      {\"clip\": \"anim/enemy/walk_slow\", \"at\": " + sq(wf * 0.8f) + "},\n";
    blend += "      {\"clip\": \"anim/enemy/walk\", \"at\": " + sq(wf) + "},\n";
    blend += "      {\"clip\": \"anim/enemy/walk_fast\", \"at\": " + sq(wf * 1.2f) + "}]}";
    // The exact comparison works because a kind with walkSpeed 1.95 divides the constant by
    // itself. The heavy gets about 0.769, which brings the 1.95 walk down to his 1.5; the speed
    // belongs to the state, so his idle slows with it.
    std::string speed = rate == 1 ? "" : ", \"speed\": " + num(rate);
    o << "    {\"name\": \"Locomotion\"" << speed << ", \"blend\": " << blend << "},\n";
    o << "    {\"name\": \"Locomotion2\"" << speed << ", \"blend\": " << blend << "},\n";
    for (const Attack& a : k.attacks)
        o << "    {\"name\": \"" << a.trigger << "\", \"clip\": \"anim/enemy/" << a.clip << "\"},\n";
    std::vector<std::string> s;
    // The transitions also lead to Hit1, Hit2, Defend, the three knock-down states and Lying. None
    // of these is pushed here, so they are left to this helper.
    addReactionStates(&s, "anim/enemy/");
    s.push_back(clipState("GroundHit", "anim/enemy/groundhit"));
    s.push_back(clipState("StandUp", "anim/enemy/standup"));
    s.push_back(clipState("Death", "anim/enemy/death"));
    s.push_back(clipState("Dead", "anim/enemy/dead"));
    writeLines(o, s);
    o << "  ],\n  \"transitions\": [\n";
    std::vector<std::string> t;
    // Death and GroundHit go without the "!isDead" that the other "*" transitions ask for: a body
    // on the ground can still be struck, but cannot flinch, block, attack or get up. "toSelf" lets
    // a second blow restart the state already playing.
    t.push_back("{\"from\": \"*\", \"to\": \"Death\", \"when\": \"Death\"}");
    t.push_back("{\"from\": \"*\", \"to\": \"GroundHit\", \"when\": \"GroundHit\", \"toSelf\": true}");
    t.push_back("{\"from\": \"*\", \"to\": \"KnockDownUp\", \"when\": [\"KnockDown_Up\", \"!isDead\"]}");
    t.push_back("{\"from\": \"*\", \"to\": \"KnockDownDown\", \"when\": [\"KnockDown_Down\", \"!isDead\"], \"fade\": 0.15}");
    t.push_back("{\"from\": \"*\", \"to\": \"KnockDownEnd\", \"when\": [\"KnockDown_End\", \"!isDead\"], \"fade\": 0.05}");
    t.push_back("{\"from\": \"*\", \"to\": \"StandUp\", \"when\": [\"StandUp\", \"!isDead\"], \"fade\": 0.1}");
    t.push_back("{\"from\": \"*\", \"to\": \"Hit1\", \"when\": [\"Hit1\", \"!isDead\"], \"toSelf\": true}");
    t.push_back("{\"from\": \"*\", \"to\": \"Hit2\", \"when\": [\"Hit2\", \"!isDead\"], \"toSelf\": true}");
    t.push_back("{\"from\": \"*\", \"to\": \"Defend\", \"when\": [\"Defend\", \"!isDead\"], \"toSelf\": true}");
    for (const Attack& a : k.attacks)
        t.push_back("{\"from\": \"*\", \"to\": \"" + a.trigger + "\", \"when\": [\"" + a.trigger +
                    "\", \"!isDead\"], \"fade\": 0.06, \"toSelf\": true}");
    t.push_back("{\"from\": \"Locomotion\", \"to\": \"Locomotion2\", \"when\": \"Idle\", \"fade\": 0.15}");
    t.push_back("{\"from\": \"Locomotion2\", \"to\": \"Locomotion\", \"when\": \"Idle\", \"fade\": 0.15}");
    // Adds two ways home. With "Idle" fired, the state may leave once its Ready share has passed,
    // for the hook 0.8 / 0.85 = 0.94; without it, the state leaves at the end of the clip, so a
    // missing trigger cannot leave the enemy stuck in the pose.
    auto back = [&](const std::string& state, const std::string& clip, float fade) {
        t.push_back("{\"from\": \"" + state + "\", \"to\": \"Locomotion\", \"when\": \"Idle\", \"exitTime\": " +
                    num(readyShare(clip)) + ", \"fade\": " + num(fade) + "}");
        t.push_back("{\"from\": \"" + state + "\", \"to\": \"Locomotion\", \"exitTime\": 1, \"fade\": " + num(fade) + "}");
    };
    for (const Attack& a : k.attacks) back(a.trigger, a.clip, 0.12f);
    back("Defend", "defend", 0.1f);
    back("Hit1", "hit1", 0.1f);
    back("Hit2", "hit2", 0.1f);
    // Getting up has a fixed share of 0.9 in place of the clip's Ready time.
    t.push_back("{\"from\": \"StandUp\", \"to\": \"Locomotion\", \"when\": \"Idle\", \"exitTime\": 0.9, \"fade\": 0.15}");
    t.push_back("{\"from\": \"StandUp\", \"to\": \"Locomotion\", \"exitTime\": 1, \"fade\": 0.15}");
    // At the end of the fall the enemy goes to Dead or to Lying. If it dies later, or reaches
    // Lying while dead, the last transition takes it on to Dead without waiting for an exit time.
    t.push_back("{\"from\": \"KnockDownEnd\", \"to\": \"Dead\", \"when\": \"isDead\", \"exitTime\": 1, \"fade\": 0.2}");
    t.push_back("{\"from\": \"KnockDownEnd\", \"to\": \"Lying\", \"exitTime\": 1, \"fade\": 0.2}");
    t.push_back("{\"from\": \"GroundHit\", \"to\": \"Dead\", \"when\": \"isDead\", \"exitTime\": 1, \"fade\": 0.2}");
    t.push_back("{\"from\": \"GroundHit\", \"to\": \"Lying\", \"exitTime\": 1, \"fade\": 0.2}");
    t.push_back("{\"from\": \"Lying\", \"to\": \"Dead\", \"when\": \"isDead\", \"fade\": 0.3}");
    writeLines(o, t);
    o << "  ]\n}\n";
    return o.str();
}

}  // namespace

// Fills `clips` first, then writes the clip files, then one controller for each kind, with `files`
// mapping file names to their text. The number of problems found by addClipFiles is passed back to
// runGenerator. The controllers refer to "anim/enemy/" whatever folder --out names.
int main(int argc, char** argv) {
    const std::string tool = "make_enemy_clips";
    return runGenerator(argc, argv, tool, std::filesystem::path(sb::contentDir()) / "anim" / "enemy", [&](auto* files) {
        sharedClips();
        brawlerClips();
        kickerClips();
        heavyClips();
        const int problems = addClipFiles(clips, tool, files);
        std::vector<Kind> kinds = {
            {"brawler", "The brawler: a jab and a right cross.", 1.95f, 1.2f,
             {{"Punch1", "brawler_punch1"}, {"Punch2", "brawler_punch2"}}},
            {"kicker", "The kicker: a front kick and a high kick.", 1.95f, 1.2f,
             {{"Kick1", "kicker_kick1"}, {"Kick2", "kicker_kick2"}}},
            {"heavy", "The heavy: slow on his feet, a hook and an overhead smash.", 1.5f, 0.92f,
             {{"Hook", "heavy_hook"}, {"Smash", "heavy_smash"}}},
        };
        for (const Kind& k : kinds) (*files)[k.name + ".controller.json"] = controllerJson(k);
        return problems;
    });
}
