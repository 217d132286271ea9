#pragma once
#include <cstdint>

namespace engine {

// Frame clock. One per Engine; the static accessors read the running engine's.
class Time {
public:
    // Scale applied to scaled time; 0 freezes scaled waits, tweens and animators.
    static float timeScale();
    // Changes the scale (traced as "time_scale" when it changes).
    static void SetTimeScale(float scale);
    static float deltaTime();          // scaled seconds of this frame
    static float unscaledDeltaTime();  // real seconds of this frame (1/60 headless)
    static double time();              // scaled seconds since start
    static double unscaledTime();      // unscaled seconds since start
    static double realtimeSinceStartup();
    static std::uint64_t frameCount();

    // Engine side: advance to a new frame with the real time now.
    void BeginFrame(double realNow);
    float scale = 1;
    float delta = 0, unscaledDelta = 0;
    double scaledTotal = 0, unscaledTotal = 0, realNow = 0;
    std::uint64_t frame = 0;

private:
    double lastReal_ = -1;
};

}  // namespace engine
