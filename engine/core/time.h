#pragma once
// Clocks of one world. Game time follows timeScale; real time does not.

namespace sb {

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
