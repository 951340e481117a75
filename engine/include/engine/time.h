#pragma once
// Game time. The physics runs at a fixed step; frames advance by whatever the backend measured
// (headless runs use exactly one fixed step per frame, so they are reproducible).

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    float deltaTime = 0;          // scaled frame time (0 while the game is paused)
    float unscaledDeltaTime = 0;  // frame time as measured
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1;      // game speed; 0 pauses play
    double time = 0;          // scaled seconds since start
    double fixedTime = 0;     // scaled seconds simulated by fixed steps
    double unscaledTime = 0;  // real seconds since start, counted by frames
    double realtimeSinceStartup = 0;
    long frameCount = 0;
    bool inFixedStep = false;  // true while FixedUpdate and contact calls run

    // What a component sees as its step: the fixed step inside FixedUpdate, the frame time otherwise.
    float Delta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

// The current run's time, for code that has no runtime at hand.
const Time& GameTime();
void SetTimeScale(float scale);

}  // namespace engine
