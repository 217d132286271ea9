#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "scenes/Scenes.h"
#include "support/HeadlessWorld.h"

using engine::HeadlessAudioDevice;
using engine::HeadlessBackend;

// A long headless session (thousands of bot runs in one process) must not keep every output
// it ever made: what the backend records stays within its bounds while the counts go on.
TEST(HeadlessMemory, RecordedOutputsStayBoundedOverManyRuns) {
    testing_support::HeadlessWorld w;
    // The engine's own trace recorder is for tests that read it; this one reads the backend.
    w.engine->trace.SetRecording(false);
    scenes::RegisterAll(w.engine->scenes());
    scenes::OpenStartScenes(*w.engine);
    AutoplayOptions options;
    options.miss = 1;  // the shortest runs: the first object is answered wrongly
    options.runs = 300;
    Autoplay bot(*w.engine, options);
    w.engine->onEvents.push_back([&](engine::PlatformEvents& events) { bot.Feed(events); });
    for (int frame = 0; frame < 2'000'000 && !bot.Finished(); ++frame) w.engine->Frame();
    ASSERT_TRUE(bot.Finished());

    const HeadlessAudioDevice& audio = w.backend->Audio();
    EXPECT_GT(audio.CallCount(), HeadlessAudioDevice::kKeptCalls);
    EXPECT_EQ(audio.Calls().size(), HeadlessAudioDevice::kKeptCalls);
    EXPECT_NEAR(audio.Calls().back().time, audio.Time(), 30.0) << "the newest calls are the ones kept";

    const int vibrations = w.backend->Count(HeadlessBackend::Haptic::Type::Vibrate);
    EXPECT_GE(vibrations, 300) << "every wrong answer vibrates";
    EXPECT_EQ(w.backend->Haptics().size(), HeadlessBackend::kKeptHaptics);
    EXPECT_GT(w.backend->Haptics().front().frame, w.backend->Frames() / 2)
        << "the oldest haptic kept is from the last runs";
}
