/*
 * Checks Core's effects on the audio output and the saved record, the links it needs in a scene,
 * and the limits of AddMoney. The audio test adds Core to a bare headless world, while the reset
 * test starts from a SaveFixture record filled with telling values. Failures that end the process
 * run as death tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "game/core/Money.h"
#include "tests/game/BuiltScene.h"
#include "tests/game/SaveFixture.h"

using engine::AudioConfiguration;
using engine::PlatformKind;

TEST(Core, TunesTheAudioOutputOnAndroidOnly) {
    struct Case {
        PlatformKind platform;
        bool tuned;
    };
    for (const Case c : {Case{PlatformKind::Desktop, false}, Case{PlatformKind::IOS, false},
                         Case{PlatformKind::Android, true}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        engine::EngineSettings settings;
        settings.platform = c.platform;
        testing_support::HeadlessWorld w(settings);
        AudioConfiguration before;
        before.dspBufferSize = 512;
        before.speakerMode = engine::SpeakerMode::Mono;
        before.sampleRate = 22050;
        before.numRealVoices = 16;
        before.numVirtualVoices = 100;
        // This call is itself the first reset counted below, so an untouched platform ends at 1
        // and Android at 2.
        ASSERT_TRUE(engine::AudioSettings::Reset(before));

        // Adding the component is enough to trigger the tuning; no frame is run.
        w.world().CreateObject("Core").AddComponent<Core>();

        AudioConfiguration expected = before;
        // Only the buffer size may differ; speaker mode, sample rate and voice counts have to
        // survive the second reset.
        if (c.tuned) expected.dspBufferSize = 64;
        EXPECT_EQ(engine::AudioSettings::GetConfiguration(), expected);
        EXPECT_EQ(w.backend->Audio().Resets(), c.tuned ? 2 : 1) << "other platforms leave the output alone";
    }
}

TEST(Core, FirstOpenGameResetsProgressAndSwitchesThenSavesOnce) {
    // Every value set here differs from what a reset gives, so a field that is cleared can be told
    // from one that is kept.
    SaveFixture f([](SerializedData& r) {
        r.money = 900;
        r.bestMoney = 300;
        r.character_B_AlreadySpenty = 40;
        r.character_C_AlreadySpenty = 50;
        r.version = "0.0.1";
        r.tutorialEnd = true;
        r.language = "ko";
        r.bgmValue = 0.75f;
        r.soundValue = 0.5f;
    });
    f.core->FirstOpenGame();
    const SerializedData& r = *f.record;
    EXPECT_EQ(r.money, 0);
    EXPECT_EQ(r.character_B_AlreadySpenty, 0);
    EXPECT_EQ(r.character_C_AlreadySpenty, 0);
    EXPECT_FALSE(r.tutorialEnd);
    EXPECT_TRUE(r.bgmSW && r.soundSW && r.shockSW);
    // From here on, the fields a reset must leave alone: best score, version, language and both
    // volumes.
    EXPECT_EQ(r.bestMoney, 300);
    EXPECT_EQ(r.version, "0.0.1");
    EXPECT_EQ(r.language, "ko");
    EXPECT_EQ(r.bgmValue, 0.75f);
    EXPECT_EQ(r.soundValue, 0.5f);
    EXPECT_EQ(f.Writes().size(), 1u);
}

TEST(CoreDeathTest, FirstOpenGameWithoutASaveControllerStopsNamingIt) {
    // The threadsafe style runs the statement in a freshly started process, so nothing left by
    // earlier tests can supply the save controller.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            testing_support::HeadlessWorld w;
            w.world().CreateObject("Core").AddComponent<Core>().FirstOpenGame();
        },
        "SaveLoadSystem is needed, but no loaded scene has made one");
}

// A debug build must die with both lines in this order; a release build compares the list from the
// link check.
TEST(Core, ABootSceneWithoutTheLogoOrTheOpeningHasThemNamedWhenItIsBuilt) {
    built_scene::ExpectMissingLinks(
        [](engine::Engine& e) { e.world.CreateObject("Core").AddComponent<Core>(); },
        {"Scene \"Test\": Core on \"Core\" has no logoAnim",
         "Scene \"Test\": Core on \"Core\" has no openingAnim"});
}

TEST(Money, AddMoneyHoldsAtTheEdgesInsteadOfWrapping) {
    struct Case {
        int a, b, sum;
    };
    // INT_MAX - 10 plus 10 just fits, while plus 11 is one too many and stays at INT_MAX; INT_MIN
    // + 3 minus 4 stops at INT_MIN likewise. Opposite signs cannot overflow, so INT_MAX + INT_MIN
    // is a plain -1.
    const std::vector<Case> cases = {
        {0, 0, 0},
        {340, 10, 350},
        {INT_MAX - 10, 10, INT_MAX},
        {INT_MAX - 10, 11, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN + 3, -4, INT_MIN},
        {INT_MAX, INT_MIN, -1},
        {INT_MIN, INT_MAX, -1},
        {5, -9, -4},
    };
    for (const Case& c : cases) EXPECT_EQ(AddMoney(c.a, c.b), c.sum) << c.a << " + " << c.b;
}
