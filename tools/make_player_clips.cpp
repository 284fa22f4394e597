// Writes the player character's fighting clips and its state machine under
// content/anim/player/. The walk, run, idle and jump clips there are written by hand;
// every move here starts from and returns to the idle's guard, so they cut into each
// other cleanly. The model faces along its local +z and is seen from the side, so the
// moves are drawn in that plane: big arcs of the arms and legs, the body leaning in.
//
// Timing, which the attack records of Characters/Player1.json repeat: each attack is
// back in the guard at its record's `duration`, when the record's scheduled Ready comes;
// the clip's own "Ready" follows kReadyAfter later, so a chained blow always starts from
// the scheduled call and cuts this clip off before its late Ready could fire.
//
//   make_player_clips [--out DIR]     write (DIR defaults to the content folder's anim/player/)
//   make_player_clips --check [DIR]   compare with what is there; exit 1 on any difference
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "tools/clip_reactions.h"
#include "tools/clip_rig.h"

namespace {

using namespace rig;

// Added to every clip that attack() and weaponMove() build: the jab's duration of 0.28 s gives a
// clip of 0.38 s. The controller lets an attack other than the jump kick leave for locomotion at
// the end of its clip, so a larger value also keeps the player in the attack state longer.
constexpr float kReadyAfter = 0.1f;   // s from an attack's duration to its clip's Ready
constexpr float kAttackExit = 0.06f;  // s from an attack's or a flinch's end into locomotion; a new
                                      // attack waits for it, as only "any state" cuts into a fade
constexpr float kAttackFade = 0.05f;  // s into an attack from a state without a late Ready

// Filled by the builder functions below and handed to addClipFiles in main, so every builder must
// have run before that call.
std::vector<Clip> clips;

// The hand-made idle's first pose: side-on, knees bent, lead (left) fist forward, rear
// fist at the chin.
Pose guard() {
    // Angles are in degrees. A shoulder pitch near 0 lets the arm hang, -90 holds it level ahead
    // and -170 puts it overhead; elbows bend with negative values, knees with positive ones. A
    // positive spine yaw brings the left shoulder forward, a negative one the right. Most poses
    // below are copies of this one, so a change here moves the start and end of nearly every move.
    Pose p;
    p.hips = {0, 0.905f, 0};
    p.spine = {8, -12, 0};
    p.head = {-6, 10, 0};
    p.shoulderL = {-70, 0, -10};
    p.elbowL = {-90, 0, 0};
    p.shoulderR = {-55, 0, 12};
    p.elbowR = {-115, 0, 0};
    p.legL = planted(-1, 0.12f);
    p.legR = planted(1, -0.24f);
    return p;
}

// The run's first pose (left foot reaching forward, fists pumping), where the running
// attacks start.
Pose running() {
    // The numbers are a copy, as nothing here reads the run clip: if that clip's first pose
    // changes, these must follow, or the running attacks start with a jerk.
    Pose p;
    p.hips = {0, 0.92f, 0};
    p.spine = {16, -14, 0};
    p.head = {-12, 4, 0};
    p.shoulderL = {35, 0, -10};
    p.elbowL = {-80, 0, 0};
    p.shoulderR = {-60, 0, 10};
    p.elbowR = {-110, 0, 0};
    p.legL = posed({-50, 0, 0}, {20, 0, 0}, {10, 0, 0});
    p.legR = posed({12, 0, 0}, {53, 0, 0}, {-33, 0, 0});
    return p;
}

// The fall's pose, where the jump kick starts.
Pose airborne() {
    // Also a copy of a pose kept elsewhere, so it must be changed together with the fall clip.
    Pose p;
    p.hips = {0, 0.95f, 0};
    p.spine = {6, 0, 0};
    p.head = {-4, 0, 0};
    p.shoulderL = {-40, 0, -55};
    p.elbowL = {-35, 0, 0};
    p.shoulderR = {-30, 0, 55};
    p.elbowR = {-45, 0, 0};
    p.legL = posed({-30, 0, 0}, {35, 0, 0}, {5, 0, 0});
    p.legR = posed({5, 0, 0}, {25, 0, 0}, {-10, 0, 0});
    return p;
}

// Flat on the back, head away from the feet (the player falls away from the attacker).
Pose lying(float breath = 0) {
    // The breath is in degrees and is added to the spine's pitch only: lying(3) bends the spine to
    // 1 where lying() has -2. The hips' pitch of -90 lays the whole figure down, legs included,
    // which is why the leg angles here stay small.
    Pose p;
    p.hips = {0, 0.15f, -0.1f};
    p.hipsPitch = -90;
    p.spine = {-2 + breath, 0, 0};
    p.head = {8, -25, 0};
    p.shoulderL = {-20, 0, -55};
    p.elbowL = {-12, 0, 0};
    p.shoulderR = {10, 0, 40};
    p.elbowR = {-8, 0, 0};
    p.legL = posed({-22, 0, -6}, {40, 0, 0}, {-5, 0, 0});
    p.legR = posed({-4, 0, 8}, {10, 0, 0}, {10, 0, 0});
    return p;
}

// An event's argument goes into the clip as JSON text, so a string needs its own quotes. Nothing
// is escaped: the name must hold no quote or backslash.
std::string sound(const char* name) { return std::string("\"") + name + "\""; }

// An attack: keyed poses from the guard back to it at `duration`, the swing sound at
// `swing`, the blow at `blow`; the clip's Ready and its end kReadyAfter after the duration.
void attack(const char* name, const std::string& comment, float duration, float swing, const char* swingSound,
            float blow, std::vector<Key> keys) {
    // The caller keeps three things in step: the last key is the guard at exactly the duration,
    // the blow falls on the key of the striking pose, and the swing sound comes before the blow.
    // For the jab that means sound at 0.03 s, blow at 0.1 s, guard at 0.28 s and Ready at 0.38 s.
    Clip c;
    c.name = name;
    c.comment = comment;
    c.length = duration + kReadyAfter;
    c.at = keyed(std::move(keys));
    c.events = {{swing, "PlaySFX", sound(swingSound)}, {blow, "Check4Hit", ""}, {c.length, "Ready", ""}};
    clips.push_back(c);
}

// Each punch winds the torso one way and strikes with it turned the other way. The jab goes from a
// yaw of -20 to 30, the cross from 24 to -40 and the uppercut from 26 to -34. The head turns
// against the spine so that the face stays on the enemy: 30 and -20 leave it 10 degrees off.
void punchClips() {
    const Pose g = guard();
    {
        // A key pose starts as a copy of another, so whatever is not set stays as it was; here the
        // right arm, the head and both legs keep the guard.
        Pose load = g;
        load.hips = {0, 0.89f, -0.02f};
        load.spine = {10, -20, 0};
        load.shoulderL = {-60, 0, -12};
        load.elbowL = {-115, 0, 0};
        Pose strike = g;
        strike.hips = {0, 0.87f, 0.12f};
        strike.spine = {16, 30, 0};
        strike.head = {-10, -20, 0};
        strike.shoulderL = {-96, 0, -2};
        strike.elbowL = {-4, 0, 0};
        strike.shoulderR = {-60, 0, 14};
        strike.elbowR = {-122, 0, 0};
        // The strike is keyed at both 0.1 and 0.15 s, so the arm stays straight for 0.05 s after
        // the blow. Without the second key the fist would already be on its way back in the frame
        // that shows the hit.
        attack("punch1", "Jab: the lead fist snaps straight out at 0.1 s with the shoulder behind it, and back.",
               0.28f, 0.03f, "PunchWoosh", 0.1f, {{0, g}, {0.05f, load}, {0.1f, strike}, {0.15f, strike}, {0.28f, g}});
    }
    {
        Pose load = g;
        load.hips = {0, 0.88f, -0.05f};
        load.spine = {8, 24, 0};
        load.head = {-6, -14, 0};
        load.shoulderL = {-82, 0, -10};
        load.elbowL = {-80, 0, 0};
        load.shoulderR = {-38, 0, 22};
        load.elbowR = {-128, 0, 0};
        Pose strike = g;
        strike.hips = {0, 0.85f, 0.16f};
        strike.spine = {20, -40, 0};
        strike.head = {-12, 32, 0};
        strike.shoulderL = {-45, 0, -15};
        strike.elbowL = {-125, 0, 0};
        strike.shoulderR = {-98, 0, -4};
        strike.elbowR = {-5, 0, 0};
        // The cross does not freeze at the blow as the jab does. The torso turns on from -40 to
        // -46 while the elbow gives from -5 to -14, which carries the weight past the target
        // before the return.
        Pose through = strike;
        through.spine = {24, -46, 0};
        through.shoulderR = {-92, 0, -12};
        through.elbowR = {-14, 0, 0};
        attack("punch2",
               "Cross: the hips turn away to load, then the whole body drives the rear fist through "
               "at 0.14 s; back to the guard.",
               0.36f, 0.05f, "PunchWoosh", 0.14f,
               {{0, g}, {0.07f, load}, {0.14f, strike}, {0.2f, through}, {0.36f, g}});
    }
    {
        // The power of this punch is in the hips: they drop from 0.905 to 0.74 here and are back
        // at 0.9 by the strike, 0.11 s later. In the same time the shoulder swings from -5 to
        // -128, while the elbow stays bent so that the fist travels upward and not out.
        Pose dip = g;
        dip.hips = {0, 0.74f, 0.02f};
        dip.spine = {28, 26, 0};
        dip.head = {-22, -14, 0};
        dip.shoulderL = {-78, 0, -10};
        dip.elbowL = {-105, 0, 0};
        dip.shoulderR = {-5, 0, 25};
        dip.elbowR = {-95, 0, 0};
        dip.legL = planted(-1, 0.16f);
        Pose strike = g;
        strike.hips = {0, 0.9f, 0.14f};
        strike.spine = {6, -34, 0};
        strike.head = {-12, 24, 0};
        strike.shoulderL = {-40, 0, -22};
        strike.elbowL = {-120, 0, 0};
        strike.shoulderR = {-128, 0, -5};
        strike.elbowR = {-78, 0, 0};
        strike.legL = planted(-1, 0.16f);
        strike.legR = planted(1, -0.15f, -20);
        // The blow lands while the arm is still rising: the shoulder goes on from -128 to -150 by
        // 0.34 s. That leaves 0.22 s for the way back to the guard, the longest return of the
        // three punches.
        Pose top = strike;
        top.hips = {0, 0.91f, 0.13f};
        top.spine = {-4, -38, 0};
        top.shoulderR = {-150, 0, -8};
        top.elbowR = {-62, 0, 0};
        attack("punch3",
               "Uppercut: a deep dip with the rear fist hanging low, then the body rises onto the toes "
               "and the fist swings up through the chin at 0.25 s; a slow settle.",
               0.56f, 0.13f, "PunchWoosh", 0.25f,
               {{0, g}, {0.14f, dip}, {0.25f, strike}, {0.34f, top}, {0.56f, g}});
    }
}

// A kick goes through a chamber, a pose with the thigh raised and the knee folded, and then
// strikes mostly by opening the knee. That order makes the foot snap out instead of swinging up as
// a stiff leg.
void kickClips() {
    const Pose g = guard();
    {
        Pose chamber = g;
        chamber.hips = {0, 0.9f, -0.05f};
        chamber.spine = {-2, -10, 0};
        chamber.head = {4, 8, 0};
        chamber.shoulderL = {-60, 0, -20};
        chamber.elbowL = {-100, 0, 0};
        chamber.shoulderR = {-45, 0, 25};
        chamber.elbowR = {-120, 0, 0};
        chamber.legL = posed({-95, 0, 0}, {115, 0, 0}, {20, 0, 0});
        // The thigh hardly moves from the chamber, -95 to -92, while the knee opens from 115 to 4.
        // Those 111 degrees pass in 0.07 s.
        Pose strike = chamber;
        strike.hips = {0, 0.91f, -0.03f};
        strike.spine = {-12, -10, 0};
        strike.head = {12, 8, 0};
        strike.shoulderL = {-40, 0, -25};
        strike.elbowL = {-90, 0, 0};
        strike.shoulderR = {-30, 0, 30};
        strike.elbowR = {-110, 0, 0};
        strike.legL = posed({-92, 0, 0}, {4, 0, 0}, {30, 0, 0});
        // The chamber is used again at 0.32 s, after the strike has been held, so the knee folds
        // before the foot comes down. Going straight from the strike to the guard would lower an
        // outstretched leg.
        attack("kick1",
               "Front kick: the lead knee comes up, the foot drives straight out at belly height at "
               "0.16 s, folds back and steps down.",
               0.42f, 0.06f, "KickWoosh", 0.16f,
               {{0, g}, {0.09f, chamber}, {0.16f, strike}, {0.23f, strike}, {0.32f, chamber}, {0.42f, g}});
    }
    {
        // The lead foot carries the weight from here on. It is planted at 0.14 in the load and in
        // every pose up to the step back, so it does not slide under the kick; change all of them
        // together.
        Pose load = g;
        load.hips = {0, 0.87f, 0.08f};
        load.spine = {12, 30, 0};
        load.head = {-10, -20, 0};
        load.shoulderL = {-75, 0, -15};
        load.elbowL = {-105, 0, 0};
        load.shoulderR = {-50, 0, 20};
        load.elbowR = {-120, 0, 0};
        load.legL = planted(-1, 0.14f);
        load.legR = posed({15, 0, 0}, {60, 0, 0}, {10, 0, 0});
        Pose chamber = load;
        chamber.hips = {0, 0.9f, 0.06f};
        chamber.spine = {-8, -20, 0};
        chamber.head = {10, 14, 0};
        chamber.shoulderL = {-40, 0, -40};
        chamber.shoulderR = {-30, 0, 40};
        chamber.legR = posed({-100, 0, 0}, {125, 0, 0}, {20, 0, 0});
        // Tipping the hips back by 22 degrees lifts the kicking leg as well: with the thigh at
        // -118 it points about 50 degrees above level. The head is pitched 30 forward against the
        // 34 degrees of hips and spine together, so the eyes stay on the enemy.
        Pose strike = chamber;
        strike.hips = {0, 0.9f, 0.02f};
        strike.hipsPitch = -22;
        strike.spine = {-12, -25, 0};
        strike.head = {30, 15, 0};
        strike.shoulderL = {-20, 0, -50};
        strike.elbowL = {-60, 0, 0};
        strike.shoulderR = {10, 0, 45};
        strike.elbowR = {-70, 0, 0};
        strike.legR = posed({-118, 0, 0}, {4, 0, 0}, {30, 0, 0});
        // Built from the guard and not from the strike, so the tilt of the hips and the spread
        // arms are gone by this key, and only the rear leg still has to come down.
        Pose back = g;
        back.hips = {0, 0.89f, 0.04f};
        back.legL = planted(-1, 0.14f);
        back.legR = posed({-55, 0, 0}, {100, 0, 0}, {10, 0, 0});
        attack("kick2",
               "High kick: the weight goes onto the lead foot, the rear knee swings up and the foot "
               "snaps out to head height at 0.3 s with the body leaning away, then steps back.",
               0.62f, 0.16f, "KickWoosh", 0.3f,
               {{0, g}, {0.12f, load}, {0.22f, chamber}, {0.3f, strike}, {0.38f, strike}, {0.5f, back},
                {0.62f, g}});
    }
}

// These two start in the run's pose and end in the guard, so the key at 0 differs from the last
// one. The leap and the hop are drawn by the height of the hips inside the clip.
void runningClips() {
    const Pose g = guard();
    const Pose run = running();
    {
        Pose leap = run;
        leap.hips = {0, 1.0f, 0.1f};
        leap.spine = {20, 28, 0};
        leap.head = {-14, -12, 0};
        leap.shoulderL = {-80, 0, -10};
        leap.elbowL = {-70, 0, 0};
        leap.shoulderR = {10, 0, 30};
        leap.elbowR = {-100, 0, 0};
        leap.legL = posed({-75, 0, 0}, {95, 0, 0}, {10, 0, 0});
        leap.legR = posed({20, 0, 0}, {45, 0, 0}, {-10, 0, 0});
        // Copied from the run and not from the leap, so nothing of the leap's raised knee remains.
        // The lead foot lands at 0.42, well ahead of hips that have come down from 1.0 to 0.8.
        Pose strike = run;
        strike.hips = {0, 0.8f, 0.24f};
        strike.spine = {32, -32, 0};
        strike.head = {-28, 22, 0};
        strike.shoulderL = {-10, 0, -30};
        strike.elbowL = {-60, 0, 0};
        strike.shoulderR = {-104, 0, -5};
        strike.elbowR = {-3, 0, 0};
        strike.legL = planted(-1, 0.42f);
        strike.legR = posed({38, 0, 0}, {28, 0, 0}, {-25, 0, 0});
        // Barely further than the strike, 0.02 lower and 0.02 further forward, so the body keeps
        // sinking a little up to 0.3 s instead of standing still.
        Pose hold = strike;
        hold.hips = {0, 0.78f, 0.26f};
        hold.spine = {34, -34, 0};
        // Halfway home: the lead foot comes back from 0.42 to 0.3 here and to the guard's 0.12 at
        // the end, which spreads the long step over two keys.
        Pose settle = g;
        settle.hips = {0, 0.84f, 0.1f};
        settle.legL = planted(-1, 0.3f);
        attack("running_punch",
               "Running punch: a leap off the run with the rear fist drawn back, landing on the lead foot "
               "far forward with the body stretched behind the fist at 0.18 s; recovering into the guard.",
               0.5f, 0.05f, "PunchWoosh", 0.18f,
               {{0, run}, {0.08f, leap}, {0.18f, strike}, {0.3f, hold}, {0.42f, settle}, {0.5f, g}});
    }
    {
        Pose hop = run;
        hop.hips = {0, 1.02f, 0.08f};
        hop.spine = {6, -5, 0};
        hop.head = {-6, 4, 0};
        hop.shoulderL = {-90, 0, -20};
        hop.elbowL = {-90, 0, 0};
        hop.shoulderR = {-70, 0, 25};
        hop.elbowR = {-100, 0, 0};
        hop.legL = posed({-60, 0, 0}, {110, 0, 0}, {10, 0, 0});
        hop.legR = posed({-35, 0, 0}, {100, 0, 0}, {0, 0, 0});
        // With the hips tipped back 35 degrees, a thigh at -72 brings the leg slightly above
        // level. The other knee stays folded at 120, so only one leg reaches out.
        Pose strike = hop;
        strike.hips = {0, 1.06f, 0.22f};
        strike.hipsPitch = -35;
        strike.spine = {-5, -15, 0};
        strike.head = {32, 10, 0};
        strike.shoulderL = {-20, 0, -40};
        strike.elbowL = {-50, 0, 0};
        strike.shoulderR = {25, 0, 40};
        strike.elbowR = {-60, 0, 0};
        strike.legL = posed({-30, 0, 0}, {120, 0, 0}, {0, 0, 0});
        strike.legR = posed({-72, 0, 0}, {2, 0, 0}, {25, 0, 0});
        // The hips fall from 1.06 to 0.72 in the 0.12 s before this key, and the deep crouch takes
        // up that drop. Starting again from the guard also clears the backward tilt of the strike.
        Pose land = g;
        land.hips = {0, 0.72f, 0.12f};
        land.spine = {26, -10, 0};
        land.head = {-20, 8, 0};
        land.shoulderL = {-60, 0, -30};
        land.elbowL = {-80, 0, 0};
        land.shoulderR = {-30, 0, 35};
        land.elbowR = {-90, 0, 0};
        land.legL = planted(-1, 0.24f);
        land.legR = planted(1, -0.14f);
        attack("running_kick",
               "Running kick: a hop off the run with both knees tucked, then a flying side kick with the rear "
               "leg at hip height at 0.2 s, the body leaning back; a crouching landing.",
               0.54f, 0.07f, "KickWoosh", 0.2f,
               {{0, run}, {0.1f, hop}, {0.2f, strike}, {0.3f, strike}, {0.42f, land}, {0.54f, g}});
    }
}

// Does not go through attack(), because this move has no fixed end: it gets neither a Check4Hit
// nor a Ready event, and the controller leaves its state on the landing and not at the end of the
// clip.
void jumpKickClip() {
    Pose kick = airborne();
    kick.hips = {0, 0.95f, 0.05f};
    kick.hipsPitch = -25;
    kick.spine = {2, -20, 0};
    kick.head = {24, 15, 0};
    kick.shoulderL = {-85, 0, -20};
    kick.elbowL = {-55, 0, 0};
    kick.shoulderR = {20, 0, 35};
    kick.elbowR = {-90, 0, 0};
    // A straight leg at -45 on hips tipped back 25 ends up about 20 degrees below level, so the
    // foot points ahead and down at someone standing on the ground.
    kick.legL = posed({-45, 0, 0}, {0, 0, 0}, {25, 0, 0});
    kick.legR = posed({-10, 0, 0}, {125, 0, 0}, {0, 0, 0});
    Clip c;
    c.name = "jump_kick";
    c.comment = "Jump kick: in the air the lead leg shoots out straight and down ahead, the rear knee tucked; "
                "held until the landing ends the state. The hit tests run in the code while it lasts.";
    // The last two keys are the same pose, so the clip comes to rest before it ends and the kick
    // can be held for as long as the jump lasts.
    c.length = 0.14f;
    c.at = keyed({{0, airborne()}, {0.12f, kick}, {0.14f, kick}});
    c.events = {{0.02f, "PlaySFX", sound("KickWoosh")}};
    clips.push_back(c);
}

// Both moves have the same timing, with the sound at 0.1 s, the blow at 0.22 s and the guard at
// 0.46 s. Each lifts the limb high first and lets the hips drop with it on the way down.
void groundClips() {
    const Pose g = guard();
    {
        Pose raise = g;
        raise.hips = {0, 0.76f, 0};
        raise.spine = {-5, 20, 0};
        raise.head = {12, -10, 0};
        raise.shoulderL = {-60, 0, -20};
        raise.elbowL = {-90, 0, 0};
        raise.shoulderR = {-170, 0, -5};
        raise.elbowR = {-70, 0, 0};
        raise.legL = planted(-1, 0.2f);
        raise.legR = planted(1, -0.26f);
        // The shoulder angle is relative to the leaning torso: -88 on a spine bent 55 forward
        // leaves the arm about 33 degrees ahead of straight down, onto the target in front of the
        // knees.
        Pose strike = g;
        strike.hips = {0, 0.5f, 0.06f};
        strike.spine = {55, -10, 0};
        strike.head = {-30, 5, 0};
        strike.shoulderL = {-40, 0, -25};
        strike.elbowL = {-90, 0, 0};
        strike.shoulderR = {-88, 0, -5};
        strike.elbowR = {-8, 0, 0};
        strike.legL = planted(-1, 0.3f);
        strike.legR = posed({10, 0, 0}, {95, 0, 0}, {-30, 0, 0});
        Pose hold = strike;
        hold.hips = {0, 0.49f, 0.07f};
        hold.spine = {58, -10, 0};
        attack("ground_punch",
               "Ground punch: the rear fist goes up high, then the player drops onto one knee and hammers "
               "it down onto the enemy lying in front at 0.22 s; back up into the guard.",
               0.46f, 0.1f, "PunchWoosh", 0.22f,
               {{0, g}, {0.13f, raise}, {0.22f, strike}, {0.3f, hold}, {0.46f, g}});
    }
    {
        Pose raise = g;
        raise.hips = {0, 0.93f, -0.04f};
        raise.spine = {-6, -10, 0};
        raise.head = {18, 10, 0};
        raise.shoulderL = {-50, 0, -30};
        raise.elbowL = {-90, 0, 0};
        raise.shoulderR = {-20, 0, 35};
        raise.elbowR = {-100, 0, 0};
        raise.legL = planted(-1, 0.1f);
        raise.legR = posed({-105, 0, 0}, {120, 0, 0}, {10, 0, 0});
        // The head bends forward together with the spine here, 36 on top of 22, because the enemy
        // is on the ground; in the standing blows it is turned against the spine to look ahead.
        // The hips drop from 0.93 to 0.76 behind the heel.
        Pose stomp = raise;
        stomp.hips = {0, 0.76f, 0.04f};
        stomp.spine = {22, -10, 0};
        stomp.head = {36, 10, 0};
        stomp.shoulderL = {-75, 0, -25};
        stomp.elbowL = {-80, 0, 0};
        stomp.shoulderR = {20, 0, 30};
        stomp.elbowR = {-80, 0, 0};
        stomp.legL = planted(-1, -0.08f);
        stomp.legR = posed({-62, 0, 0}, {22, 0, 0}, {20, 0, 0});
        attack("ground_kick",
               "Ground kick: the rear knee comes up high, then the heel stamps down onto the enemy lying in "
               "front at 0.22 s with the weight dropping behind it; back into the guard.",
               0.46f, 0.1f, "KickWoosh", 0.22f,
               {{0, g}, {0.13f, raise}, {0.22f, stomp}, {0.3f, stomp}, {0.46f, g}});
    }
}

// A weapon move: like an attack, but the code plays the weapon's own sound as it starts,
// so the clip adds only its own events and the Ready kReadyAfter after the duration.
void weaponMove(const char* name, const std::string& comment, float duration, std::vector<Event> events,
                std::vector<Key> keys) {
    // The events passed in should lie before the duration and be in order of time, since Ready is
    // added behind them as the last one. The weapon swing's 0.5 s give a clip of 0.6 s with its
    // blow at 0.2 s and Ready at 0.6 s.
    Clip c;
    c.name = name;
    c.comment = comment;
    c.length = duration + kReadyAfter;
    c.at = keyed(std::move(keys));
    c.events = std::move(events);
    // Must follow the assignment above, which replaces the whole list, and the setting of the
    // length, which is the time used here.
    c.events.push_back({c.length, "Ready", ""});
    clips.push_back(c);
}

void weaponClips() {
    const Pose g = guard();
    {
        // The weapon hand's model points behind the head with the arm raised and straight
        // ahead with the arm level (Weapons/Hand/*).
        Pose windUp = g;
        // Keyed at 0.13 and again at 0.17 s, so the weapon hangs behind the head for a moment. The
        // shoulder then covers the 94 degrees from -172 to -78 in only 0.03 s, which makes the
        // blow look heavy.
        windUp.hips = {0, 0.9f, -0.06f};
        windUp.spine = {-8, 34, 0};
        windUp.head = {4, -22, 0};
        windUp.shoulderL = {-80, 0, -20};
        windUp.elbowL = {-70, 0, 0};
        windUp.shoulderR = {-172, 0, 18};
        windUp.elbowR = {-55, 0, 0};
        windUp.legL = planted(-1, 0.1f);
        Pose strike = g;
        strike.hips = {0, 0.84f, 0.16f};
        strike.spine = {24, -30, 0};
        strike.head = {-18, 20, 0};
        strike.shoulderL = {-30, 0, -30};
        strike.elbowL = {-100, 0, 0};
        strike.shoulderR = {-78, 0, -4};
        strike.elbowR = {-8, 0, 0};
        strike.legL = planted(-1, 0.22f);
        // The arm goes on down from -78 to -28 after the blow and rests there from 0.28 to 0.38 s
        // before the weapon is lifted back to the guard.
        Pose through = strike;
        through.hips = {0, 0.82f, 0.18f};
        through.spine = {32, -40, 0};
        through.shoulderR = {-28, 0, -10};
        through.elbowR = {-12, 0, 0};
        weaponMove("weapon_swing",
                   "Weapon swing: the weapon goes up behind the head with the body turned away, then comes down "
                   "over the shoulder onto the enemy in front at 0.2 s with a step in, follows through low and "
                   "comes back to the guard.",
                   0.5f, {{0.2f, "Check4Hit", ""}},
                   {{0, g}, {0.13f, windUp}, {0.17f, windUp}, {0.2f, strike}, {0.28f, through}, {0.38f, through},
                    {0.5f, g}});
    }
    {
        Pose cock = g;
        cock.hips = {0, 0.89f, -0.06f};
        cock.spine = {-6, 30, 0};
        cock.head = {2, -24, 0};
        cock.shoulderL = {-95, 0, -15};
        cock.elbowL = {-20, 0, 0};
        cock.shoulderR = {-150, 0, 25};
        cock.elbowR = {-110, 0, 0};
        cock.legL = planted(-1, 0.12f);
        Pose release = g;
        release.hips = {0, 0.87f, 0.12f};
        release.spine = {18, -28, 0};
        release.head = {-12, 20, 0};
        release.shoulderL = {-35, 0, -30};
        release.elbowL = {-90, 0, 0};
        release.shoulderR = {-100, 0, -5};
        release.elbowR = {-10, 0, 0};
        release.legL = planted(-1, 0.2f);
        Pose follow = release;
        follow.spine = {26, -34, 0};
        follow.shoulderR = {-55, 0, -12};
        follow.elbowR = {-20, 0, 0};
        // The event's argument is the projectile's path; sound() is used only for the quotes it
        // puts around it. The release time must stay between the two release keys, 0.14 and 0.19
        // s.
        weaponMove("weapon_throw",
                   "Knife throw: the arm cocks back over the shoulder with the free hand aiming, then whips "
                   "forward and lets go at 0.16 s at shoulder height; a short follow-through into the guard.",
                   0.4f, {{0.16f, "SpawnProjectile", sound("Weapons/ThrownKnife")}},
                   // The arm is out a little before the knife leaves and stays there past it,
                   // so the hand is there whichever frame the event falls in.
                   {{0, g}, {0.08f, cock}, {0.1f, cock}, {0.14f, release}, {0.19f, release}, {0.26f, follow},
                    {0.4f, g}});
    }
    {
        // The arm hangs from a torso leaned well forward, so it is raised against the lean
        // to reach down and ahead to the item.
        Pose reach = g;
        reach.hips = {0, 0.46f, 0.06f};
        reach.spine = {62, -6, 0};
        reach.head = {-30, 0, 0};
        reach.shoulderL = {-40, 0, -20};
        reach.elbowL = {-80, 0, 0};
        reach.shoulderR = {-70, 0, 6};
        reach.elbowR = {-12, 0, 0};
        reach.legL = planted(-1, 0.28f);
        reach.legR = planted(1, -0.22f, 25);
        // Put together by hand because attack() and weaponMove() would add a Ready, which this
        // move leaves to the code. The hand stays down from 0.1 to 0.2 s, so it is still at the
        // ground when the item is taken.
        Clip c;
        c.name = "pickup";
        c.comment = "Pickup: a quick crouch with the right hand reaching to the ground in front, which takes the "
                    "item at 0.2 s, and back up into the guard by 0.3 s, when the code is ready again.";
        c.length = 0.3f;
        c.at = keyed({{0, g}, {0.1f, reach}, {0.2f, reach}, {0.3f, g}});
        clips.push_back(c);
    }
}

void reactionClips() {
    const Pose g = guard();
    {
        Clip c;
        c.name = "defend";
        c.comment = "Defending: crouched behind both forearms raised in front of the face, held while the "
                    "control is, breathing a little.";
        c.length = 1.2f;
        c.loop = true;
        // Computed for any time instead of keyed. The breath b is 0 at the start, 1 at 0.6 s and 0
        // again at 1.2 s, so the loop closes without a jump; at 0.6 s the hips are at 0.852 and
        // the spine at 16. The 1.2 in the cosine must equal the clip's length.
        c.at = [](float t) {
            // The function lives on in the clip list after reactionClips has returned, so it asks
            // for the guard itself and holds no reference to the local one.
            Pose p = guard();
            float b = 0.5f - 0.5f * std::cos(2 * kPi * t / 1.2f);
            p.hips = {0, 0.86f - 0.008f * b, -0.03f};
            p.spine = {14 + 2 * b, -4, 0};
            p.head = {8, -4, 0};
            p.shoulderL = {-100 + 3 * b, 0, 18};
            p.elbowL = {-118, 0, 0};
            p.shoulderR = {-104 + 3 * b, 0, -18};
            p.elbowR = {-122, 0, 0};
            p.legL = planted(-1, 0.14f);
            p.legR = planted(1, -0.26f);
            return p;
        };
        clips.push_back(c);
    }
    // The function lying is passed, not a finished pose, so the shared helpers can ask for it with
    // a breath of their own. The default argument does not travel with it: a call made that way
    // has to give the breath.
    const Reactor me{g, lying, -1};
    // The two flinches bend opposite ways so they can be told apart: this one throws the head and
    // chest back, the next one folds the body forward over the belly.
    Pose snap = g;
    snap.hips = {0, 0.88f, -0.08f};
    snap.spine = {-14, -4, 6};
    snap.head = {-32, 20, 10};
    snap.shoulderL = {-22, 0, -35};
    snap.elbowL = {-50, 0, 0};
    snap.shoulderR = {-5, 0, 38};
    snap.elbowR = {-60, 0, 0};
    Pose fold = g;
    fold.hips = {0, 0.82f, -0.1f};
    fold.spine = {40, -4, -4};
    fold.head = {12, 6, 0};
    fold.shoulderL = {-28, 0, 10};
    fold.elbowL = {-95, 0, 0};
    fold.shoulderR = {-24, 0, -10};
    fold.elbowR = {-100, 0, 0};
    for (const Clip& c : flinchClips(me, snap, fold, 0.4f)) clips.push_back(c);
    for (const Clip& c : knockDownClips(me, 0.8f)) clips.push_back(c);
}

// ---- the state machine ---------------------------------------------------------------------

struct Attack {
    // Serves three times in the controller: as the trigger parameter, as the name of the state and
    // as the condition of the transitions into it. It therefore has to match the attack record
    // letter for letter.
    const char* trigger;
    // The file name under anim/player/, which must be the name given to attack(), weaponMove() or
    // the jump kick's clip.
    const char* clip;
};

// The attack records' triggers (Characters/Player1.json, and the weapons' in Weapons/) and
// their clips.
const Attack kAttacks[] = {{"Punch1", "punch1"},          {"Punch2", "punch2"},        {"Punch3", "punch3"},
                           {"Kick1", "kick1"},            {"Kick2", "kick2"},          {"RunningPunch", "running_punch"},
                           {"RunningKick", "running_kick"}, {"JumpKick", "jump_kick"}, {"GroundPunch", "ground_punch"},
                           {"GroundKick", "ground_kick"}, {"WeaponSwing", "weapon_swing"},
                           {"WeaponThrow", "weapon_throw"}};

// Writes the text from top to bottom: parameters, then states, then transitions. A new row in
// kAttacks brings its trigger, its state and its transitions with it; another kind of move needs
// an entry in each of the three parts.
std::string controllerJson() {
    std::ostringstream o;
    o << "// The player character's state machine. Movement drives the locomotion blend by speed\n"
         "// (walk 3, run 6 units per second) and the jump states; the combat code fires the attack\n"
         "// triggers, the hit and knock-down triggers, and sets \"Defend\", \"Death\" and \"JumpKickActive\".\n"
         "// Written by tools/make_player_clips; change the tool, not this file.\n"
         "// A state that fades out still plays its events, so whatever interrupts an action (a hit,\n"
         "// a knock-down, death) cuts in without a fade: the interrupted blow neither lands nor\n"
         "// reports ready afterwards; so does an attack out of another attack.\n";
    o << "{\n  \"parameters\": {\n";
    const char* plain[] = {"\"MovementSpeed\": 0.0", "\"isGrounded\": true",   "\"Falling\": false",
                           "\"Run\": false",         "\"JumpInProgress\": false", "\"JumpKickActive\": false",
                           "\"Defend\": false",      "\"Death\": false"};
    // Every line ends in a comma, the last one too, because the triggers follow in the same block.
    for (const char* p : plain) o << "    " << p << ",\n";
    std::vector<std::string> triggers = {"JumpUp", "Pickup", "KnockDown_Up", "KnockDown_Down", "KnockDown_End",
                                         "StandUp", "Hit1", "Hit2"};
    for (const Attack& a : kAttacks) triggers.push_back(a.trigger);
    writeTriggersAndOpenStates(o, triggers);
    std::vector<std::string> s;
    // The positions are speeds, so they must agree with how fast the movement code walks and runs.
    // At 4.5 units per second the blend is midway between the walk and the run.
    s.push_back("{\"name\": \"Locomotion\", \"blend\": {\"by\": \"MovementSpeed\", \"clips\": [\n"
                "      {\"clip\": \"anim/player/idle\", \"at\": 0},\n"
                "      {\"clip\": \"anim/player/walk\", \"at\": 3},\n"
                "      {\"clip\": \"anim/player/run\", \"at\": 6}\n"
                "    ]}}");
    s.push_back(clipState("JumpUp", "anim/player/jump_up"));
    s.push_back(clipState("Fall", "anim/player/fall"));
    s.push_back(clipState("Land", "anim/player/land"));
    // The transitions below also name Hit1, Hit2, the three knock-down states and Lying, none of
    // which is added here by name: they come from this helper. StandUp and Death are the player's
    // own and follow below.
    addReactionStates(&s, "anim/player/");
    s.push_back(clipState("StandUp", "anim/player/standup"));
    s.push_back(clipState("Death", "anim/player/death"));
    s.push_back(clipState("Pickup", "anim/player/pickup"));
    for (const Attack& a : kAttacks) s.push_back(clipState(a.trigger, std::string("anim/player/") + a.clip));
    writeLines(o, s);
    o << "  ],\n  \"transitions\": [\n";

    std::vector<std::string> t;
    // Adds a transition from whatever state is playing. The condition is given as finished JSON,
    // either one quoted name or an array of names that must all hold, with ! for not. A fade of 0
    // is left out, which makes the change a cut.
    auto any = [&](const std::string& to, const std::string& when, float fade, bool toSelf) {
        std::string line = "{\"from\": \"*\", \"to\": \"" + to + "\", \"when\": " + when;
        if (fade > 0) line += ", \"fade\": " + num(fade);
        if (toSelf) line += ", \"toSelf\": true";
        t.push_back(line + "}");
    };
    // Death is a lasting flag and not a trigger, so this one must not lead to itself: the state
    // would start over for as long as the flag is set.
    any("Death", "\"Death\"", 0, false);
    // The !Death here and in the lines below keeps a late hit or knock-down from pulling a dead
    // player out of the Death state.
    any("KnockDownUp", "[\"KnockDown_Up\", \"!Death\"]", 0, false);
    // The first stage of a knock-down cuts in, as it interrupts an action. The later stages follow
    // on from it and can fade.
    any("KnockDownDown", "[\"KnockDown_Down\", \"!Death\"]", 0.15f, false);
    any("KnockDownEnd", "[\"KnockDown_End\", \"!Death\"]", 0.05f, false);
    any("StandUp", "[\"StandUp\", \"!Death\"]", 0.1f, false);
    // The two flinches are the only ones that may lead to themselves, so a second hit during a
    // flinch starts it again.
    any("Hit1", "[\"Hit1\", \"!Death\"]", 0, true);
    any("Hit2", "[\"Hit2\", \"!Death\"]", 0, true);

    auto from = [&](const std::string& f, const std::string& to, const std::string& when, float exitTime,
                    float fade) {
        // Parts that do not apply are left out. Without a condition the transition waits for its
        // exit time alone, and 1 means the end of the clip whatever its length; without an exit
        // time it is taken as soon as its condition holds.
        std::string line = "{\"from\": \"" + f + "\", \"to\": \"" + to + "\"";
        if (!when.empty()) line += ", \"when\": " + when;
        if (exitTime > 0) line += ", \"exitTime\": " + num(exitTime);
        if (fade > 0) line += ", \"fade\": " + num(fade);
        t.push_back(line + "}");
    };
    // Attacks start from wherever the code may start one. Out of another attack they cut in:
    // a clip left in a fade still plays, and the one left would report ready inside the new
    // blow. Those clips end in the guard the next one starts from.
    const char* calm[] = {"Locomotion", "Defend", "Land", "JumpUp", "Fall", "Hit1", "Hit2", "StandUp", "Pickup"};
    // Each attack gets 9 transitions from the calm states and 12 from the attacks, itself included
    // so that the same blow can follow itself. With 12 attacks that makes 252 lines.
    for (const Attack& a : kAttacks) {
        const std::string when = std::string("\"") + a.trigger + "\"";
        for (const char* f : calm) from(f, a.trigger, when, 0, kAttackFade);
        for (const Attack& b : kAttacks) from(b.trigger, a.trigger, when, 0, 0);
    }
    // A pickup starts where a punch could; out of an attack it cuts in like one.
    for (const char* f : {"Locomotion", "Defend", "Land"}) from(f, "Pickup", "\"Pickup\"", 0, kAttackFade);
    for (const Attack& b : kAttacks) from(b.trigger, "Pickup", "\"Pickup\"", 0, 0);
    from("Pickup", "Locomotion", "", 1, kAttackExit);
    from("Locomotion", "JumpUp", "\"JumpUp\"", 0, 0.05f);
    from("Land", "JumpUp", "\"JumpUp\"", 0, 0.05f);
    // Needs both conditions, so neither a stray Falling on the ground nor a brief loss of contact
    // starts the fall by itself.
    from("Locomotion", "Fall", "[\"Falling\", \"!isGrounded\"]", 0, 0.2f);  // walking off a ledge
    from("JumpUp", "Fall", "\"Falling\"", 0, 0.25f);
    from("JumpUp", "Land", "\"!JumpInProgress\"", 0, 0.05f);  // touching down before the top
    from("Fall", "Land", "\"!Falling\"", 0, 0.05f);
    from("Land", "Locomotion", "", 1, 0.15f);
    from("Locomotion", "Defend", "\"Defend\"", 0, 0.08f);
    from("Land", "Defend", "\"Defend\"", 0, 0.08f);
    from("Defend", "Locomotion", "\"!Defend\"", 0, 0.08f);
    // The same ledge rule as for locomotion; without it a defending player would hang in the guard
    // while dropping.
    from("Defend", "Fall", "[\"Falling\", \"!isGrounded\"]", 0, 0.2f);
    // The landing clears "JumpKickActive"; "isGrounded" keeps the state from ending before the
    // kick has begun.
    from("JumpKick", "Land", "[\"!JumpKickActive\", \"isGrounded\"]", 0, 0.05f);
    // The jump kick is left out because its clip is over after 0.14 s, long before a landing may
    // come: an exit at the end of the clip would put the player into locomotion in mid-air.
    for (const Attack& a : kAttacks)
        if (std::string(a.trigger) != "JumpKick") from(a.trigger, "Locomotion", "", 1, kAttackExit);
    from("Hit1", "Locomotion", "", 1, kAttackExit);
    from("Hit2", "Locomotion", "", 1, kAttackExit);
    // Lying has no timed way out. The player stays there until one of the transitions from any
    // state applies, such as StandUp or Death.
    from("KnockDownEnd", "Lying", "", 1, 0.2f);
    from("StandUp", "Locomotion", "", 1, 0.1f);
    writeLines(o, t);
    o << "  ]\n}\n";
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string tool = "make_player_clips";
    // runGenerator gets the target folder and a function that fills the files, a map from file
    // name to text.
    return runGenerator(argc, argv, tool, std::filesystem::path(sb::contentDir()) / "anim" / "player", [&](auto* files) {
        punchClips();
        kickClips();
        runningClips();
        jumpKickClip();
        groundClips();
        weaponClips();
        reactionClips();
        // Comes after all the builders, since it turns the collected clips into files. Its count
        // of problems is passed back as the result, while the controller is added either way.
        const int problems = addClipFiles(clips, tool, files);
        (*files)["player.controller.json"] = controllerJson();
        return problems;
    });
}
