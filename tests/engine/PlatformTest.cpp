/*
 * Builds two headless engines side by side and checks that platform calls and the time scale stay
 * with the engine they belong to. The evidence is each engine's own trace: a call leaves an event
 * of some kind there, and Traced pulls out the events of one kind so that a test can count them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
EngineSettings On(PlatformKind kind, const char* language, const char* region) {
    EngineSettings settings;
    settings.platform = kind;
    settings.language = language;
    settings.region = region;
    return settings;
}

std::vector<std::string> Traced(const HeadlessWorld& w, const char* kind) {
    std::vector<std::string> lines;
    for (const auto& e : w.engine->trace.Events(kind)) lines.push_back(e.dump());
    return lines;
}
}  // namespace

// A component's engine().platform is its own engine's, whichever engine was entered last;
// the static calls answer for the current one.
TEST(Platform, EachEngineAnswersForItselfWhicheverIsCurrent) {
    HeadlessWorld android(On(PlatformKind::Android, "ja", "JP"));
    HeadlessWorld ios(On(PlatformKind::IOS, "ko", "KR"));
    // The current engine is deliberately not the one asked below, so a member call that went to
    // the current engine would land in the wrong trace and fail the counts.
    ios.engine->Enter();
    const Platform& first = android.engine->platform;
    EXPECT_EQ(first.kind(), PlatformKind::Android);
    EXPECT_EQ(first.systemLanguage(), "ja");
    EXPECT_EQ(first.region(), "JP");
    first.Vibrate();
    first.OpenURL("https://example.com/a");
    EXPECT_EQ(Traced(android, "haptic").size(), 1u);
    EXPECT_EQ(Traced(android, "url").size(), 1u);
    EXPECT_TRUE(Traced(ios, "haptic").empty()) << "the other engine hears nothing";
    EXPECT_TRUE(Traced(ios, "url").empty());

    EXPECT_EQ(Application::platform(), PlatformKind::IOS) << "the static calls read the current engine";
    Haptics::Warning();
    EXPECT_EQ(Traced(ios, "haptic").size(), 1u);
    // Still the one event from Vibrate above: the static call added nothing to this engine.
    EXPECT_EQ(Traced(android, "haptic").size(), 1u);
}

TEST(Platform, TheTimeScaleIsSetOnItsOwnEngineAndTracedOnlyWhenItChanges) {
    HeadlessWorld a;
    HeadlessWorld b;
    // With b current, a scale set on the current engine instead of on a would move b's scale away
    // from 1.
    b.engine->Enter();
    a.engine->SetTimeScale(0);
    a.engine->SetTimeScale(0);
    a.engine->SetTimeScale(-2);
    EXPECT_EQ(a.engine->time.scale, 0);
    EXPECT_EQ(b.engine->time.scale, 1);
    EXPECT_EQ(Traced(a, "time_scale").size(), 1u) << "a negative scale is 0, no change";
    EXPECT_TRUE(Traced(b, "time_scale").empty());
}
