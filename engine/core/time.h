#pragma once
// Clocks of one world. Game time follows timeScale; real time does not.

namespace sb {

// Frame and step lengths are floats summed into double clocks, so a span meant to be
// 0.3 s (1.8 s - 1.5 s) comes out a hair either side: within this it counts as reached.
constexpr double kTimeSlack = 1e-6;  // s

// Rules written "less than" and "more than" a time limit, all in s.
inline bool shorterThan(double span, double limit) { return span < limit - kTimeSlack; }
inline bool longerThan(double span, double limit) { return span > limit + kTimeSlack; }

struct Time {
    double time = 0;                 // game time, s (scaled)
    float deltaTime = 0;             // game time of this frame, s; the fixed step inside fixed updates
    float unscaledDeltaTime = 0;     // real time of this frame, s
    float fixedDeltaTime = 0.02f;    // length of one fixed step, s
    double fixedTime = 0;            // game time of the last fixed step, s
    float timeScale = 1;             // 0 freezes game time and fixed steps
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame counts as this long, s
    int maxFixedStepsPerFrame = 8;
    double realtimeSinceStartup = 0; // s
    long frameCount = 0;
    int targetFrameRate = 60;        // frames per second; <= 0 means as fast as possible
    bool inFixedStep = false;
};

}  // namespace sb
