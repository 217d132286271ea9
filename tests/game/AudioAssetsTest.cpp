/*
 * Checks the sound manager against a save record whose music and sound switches the test sets. The
 * fixture builds the manager with its sources, gives them clips and runs one frame, after which
 * the music plays or stays silent as the record says. Tests then send sound events or change the
 * mood, and read the result from the sources, the trace and the calls the headless mixer recorded.
 * Mood changes are measured in frames, so those numbers depend on the fixed length of a headless
 * frame. The last two tests cover a scene with missing sources and a world without a save
 * controller.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "game/audio/AudioAssets.h"
#include "tests/game/BuiltScene.h"
#include "tests/game/FixtureParts.h"
#include "tests/game/SaveFixture.h"

using engine::AudioSource;
using Event = AudioAssets::AudioEventEnum;

namespace {

// Maps the name of a source to its clip. The fixture looks names up with at(), which throws for a
// source that has no entry here, so a new source needs a line as well. Two sources share fail.wav,
// which is why tests tell sounds apart by source name and not by clip.
const std::map<std::string_view, const char*> kClips{
    {"audioBGM", "sounds/music_loop.wav"},           {"sound_Drink", "sounds/drink.wav"},
    {"sound_GarbageSucc", "sounds/toss.wav"},        {"sound_NoDrink", "sounds/fail.wav"},
    {"sound_GarbageFail", "sounds/fail.wav"},        {"sound_Gameover", "sounds/gameover.wav"},
    {"sound_CupOnTheTable", "sounds/cup_table.wav"}, {"sound_ChangeScene", "sounds/slide.wav"},
    {"sound_RunScore", "sounds/coin_ticks.wav"},     {"sound_Button", "sounds/button.wav"},
};

// The sound manager of the boot scene with all its sources, beside a save record whose
// switches the test chooses.
class AudioFixture {
public:
    // The switches go into the record before the manager is made, because its first frame already
    // acts on them. Clips, loop and volume limits are filled in between BeginBatch and EndBatch,
    // ahead of that frame.
    AudioFixture(bool bgmOn, bool soundOn)
        : save([&](SerializedData& r) {
              r.bgmSW = bgmOn;
              r.soundSW = soundOn;
          }) {
        engine::World& w = save.world.world();
        w.BeginBatch();
        assets = &fixture_parts::MakeAudioAssets(w, [&](std::string_view name, AudioSource& s) {
            s.clip = engine::Assets::Id(kClips.at(name));
            sources.push_back(&s);
        });
        assets->audioBGM->SetLoop(true);
        // These two limits are the volumes the mood tests expect: 0.9 in a run and 0.4 in the
        // menu.
        assets->bgmVolMax = 0.9f;
        assets->bgmVolMin = 0.4f;
        w.EndBatch();
        save.world.Frames(1);
    }

    AudioSource& music() { return *assets->audioBGM; }
    engine::HeadlessAudioDevice& mixer() { return save.world.backend->Audio(); }
    std::vector<nlohmann::ordered_json> Events(const char* kind) {
        return save.world.engine->trace.Events(kind);
    }
    std::vector<std::string> SoundsPlayed() { return fixture_parts::SoundNames(save.world.engine->trace); }
    void ClearTrace() { save.world.engine->trace.ClearRecorded(); }

    SaveFixture save;
    AudioAssets* assets = nullptr;
    std::vector<AudioSource*> sources;  // the music first, then the effects
};

// The tolerance allows for rounding while the values move, yet is much smaller than one frame's
// step of a mood change.
void ExpectMood(AudioSource& music, float pitch, float volume) {
    EXPECT_NEAR(music.pitch(), pitch, 1e-4);
    EXPECT_NEAR(music.volume(), volume, 1e-4);
}

}  // namespace

TEST(AudioAssets, MusicStartsInTheMenuMoodTracedAsMusic) {
    AudioFixture f(true, true);
    EXPECT_EQ(AudioAssets::get, f.assets);
    EXPECT_EQ(f.music().traceAs, AudioSource::TraceAs::Music);
    const auto music = f.Events("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["op"], "play");
    EXPECT_NEAR(music[0]["pitch"].get<double>(), 0.6, 1e-6);
    // The menu volume is the fixture's `bgmVolMin`.
    EXPECT_NEAR(music[0]["volume"].get<double>(), 0.4, 1e-6);
    EXPECT_TRUE(f.music().isPlaying());
    EXPECT_TRUE(f.SoundsPlayed().empty());
}

TEST(AudioAssets, MusicSwitchedOffStaysSilentFromTheStart) {
    AudioFixture f(false, true);
    const auto music = f.Events("music");
    // A single "stop" record also shows that the music was not started first and then silenced.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["op"], "stop");
    EXPECT_FALSE(f.music().isPlaying());
}

TEST(AudioAssets, EachEventPlaysItsOwnSourceAndNothingElse) {
    struct Case {
        int value;
        const char* played;  // nullptr: nothing
    };
    // 8 and 10 lie between values that play something but have no sound themselves; -1, 11 and
    // 1000 lie outside them. The cast lets such numbers reach PlaySound, which has to ignore them.
    const std::vector<Case> cases = {
        {0, "sound_Drink"},
        {1, "sound_GarbageSucc"},
        {2, "sound_NoDrink"},
        {3, "sound_GarbageFail"},
        {4, "sound_Gameover"},
        {5, "sound_CupOnTheTable"},
        {6, "sound_ChangeScene"},
        {7, "sound_RunScore"},
        {8, nullptr},
        {9, "sound_Button"},
        {10, nullptr},
        {-1, nullptr},
        {11, nullptr},
        {1000, nullptr},
    };
    AudioFixture f(true, true);
    // Values unlike the usual ones, so that an event that resets a source's volume or pitch shows
    // up in the check at the end.
    for (AudioSource* s : f.sources) {
        s->SetVolume(0.5f);
        s->SetPitch(1.25f);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        f.ClearTrace();
        f.assets->PlaySound(static_cast<Event>(c.value));
        std::vector<std::string> expected;
        if (c.played) expected.push_back(c.played);
        EXPECT_EQ(f.SoundsPlayed(), expected);
        // Playing an effect must leave no trace on the music either.
        EXPECT_TRUE(f.Events("music").empty());
    }
    for (AudioSource* s : f.sources) {
        EXPECT_EQ(s->volume(), 0.5f) << s->gameObject().name();
        EXPECT_EQ(s->pitch(), 1.25f) << s->gameObject().name();
    }
}

TEST(AudioAssets, WithSoundOffNoEventTouchesASource) {
    AudioFixture f(true, false);
    f.ClearTrace();
    f.mixer().ClearCalls();
    // Covers every value from the table above except 1000, with one below and one above the range.
    for (int value = -1; value <= 11; ++value) f.assets->PlaySound(static_cast<Event>(value));
    f.save.world.Frames(1);
    // The empty call list is the stronger check: it would also show a call to the mixer that
    // leaves no trace record.
    EXPECT_TRUE(f.mixer().Calls().empty());
    EXPECT_TRUE(f.SoundsPlayed().empty());
    EXPECT_TRUE(f.Events("sound_stop").empty());
    EXPECT_TRUE(f.Events("music").empty()) << "the music is unaffected";
    EXPECT_TRUE(f.music().isPlaying());
    // Starts at 1 because source 0 is the music, which goes on playing.
    for (std::size_t i = 1; i < f.sources.size(); ++i) EXPECT_FALSE(f.sources[i]->isPlaying());

    // The switch is read at every event: turning it on needs no other call.
    f.save.record->soundSW = true;
    f.assets->PlaySound(Event::Drink);
    EXPECT_EQ(f.SoundsPlayed(), (std::vector<std::string>{"sound_Drink"}));
}

TEST(AudioAssets, ButtonTwiceRestartsTheOneSource) {
    AudioFixture f(true, true);
    const std::size_t objects = f.save.world.world().LiveCount();
    f.ClearTrace();
    f.assets->PlaySound(Event::Button);
    // Two frames are shorter than the sound, so the second press comes while the first is still
    // heard.
    f.save.world.Frames(2);
    f.assets->PlaySound(Event::Button);
    EXPECT_EQ(f.SoundsPlayed(), (std::vector<std::string>{"sound_Button", "sound_Button"}));
    EXPECT_EQ(f.save.world.world().LiveCount(), objects) << "no copy of the source is made";
    int playing = 0;
    // Adds 1 for each effect that is playing, leaving out the music at index 0.
    for (std::size_t i = 1; i < f.sources.size(); ++i) playing += f.sources[i]->isPlaying();
    EXPECT_EQ(playing, 1);
    std::vector<engine::VoiceId> voices;
    for (const auto& call : f.mixer().Calls())
        if (call.op == engine::HeadlessAudioDevice::Call::Op::Play &&
            call.clip == f.assets->sound_Button->clip)
            voices.push_back(call.voice);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0], voices[1]) << "the second press restarts the same voice";
}

TEST(AudioAssets, MoodsMoveOverThreeTenthsOfASecondEvenWhilePaused) {
    AudioFixture f(true, true);
    f.assets->EnterGameScene();
    // Nine frames are half of the 0.3 seconds, at 60 frames a second. Halfway from pitch 0.6 to
    // 1.0 is 0.8, and from volume 0.4 to 0.9 it is 0.65. The ten frames after that finish the move
    // with one to spare.
    f.save.world.Frames(9);
    ExpectMood(f.music(), 0.8f, 0.65f);
    f.save.world.Frames(10);
    ExpectMood(f.music(), 1.0f, 0.9f);

    // With the time scale at 0 game time stands still, as the check on `gameTime` confirms, so the
    // music can reach its goal only if the move runs on real time.
    engine::Time::SetTimeScale(0);
    const double gameTime = engine::Time::time();
    f.assets->ExitGameScene();
    f.save.world.Frames(9);
    ExpectMood(f.music(), 0.8f, 0.65f);
    f.save.world.Frames(10);
    ExpectMood(f.music(), 0.6f, 0.4f);
    EXPECT_EQ(engine::Time::time(), gameTime);

    f.assets->EnterGameScene();
    f.save.world.Frames(19);
    ExpectMood(f.music(), 1.0f, 0.9f);
}

TEST(AudioAssets, AMoodChangeMidwayFinishesFromWhereTheMusicIs) {
    AudioFixture f(true, true);
    f.ClearTrace();
    f.assets->EnterGameScene();
    f.save.world.Frames(9);
    ExpectMood(f.music(), 0.8f, 0.65f);
    f.assets->ExitGameScene();
    // Half of the way from about 0.8 and 0.65 to the menu's 0.6 and 0.4, not from the run's 1
    // and 0.9 (0.8 and 0.65 then). The run's move takes one more step before the new one starts.
    f.save.world.Frames(9);
    // The midpoints are (0.8 + 0.6) / 2 = 0.7 and (0.65 + 0.4) / 2 = 0.525. The tolerance of 0.02
    // takes in the extra step of the first move but still rejects 0.8 and 0.65, the values of a
    // move that began at the run's goal.
    EXPECT_NEAR(f.music().pitch(), 0.7f, 0.02);
    EXPECT_NEAR(f.music().volume(), 0.525f, 0.02);
    f.save.world.Frames(10);
    ExpectMood(f.music(), 0.6f, 0.4f);
    // Each change is traced with its goal, not with where it started.
    const nlohmann::ordered_json run{
        {"op", "mood"}, {"mood", "run"}, {"pitch", 1.0}, {"volume", 0.9}, {"duration", 0.3}};
    const nlohmann::ordered_json menu{
        {"op", "mood"}, {"mood", "menu"}, {"pitch", 0.6}, {"volume", 0.4}, {"duration", 0.3}};
    const auto events = f.Events("music");
    ASSERT_EQ(events.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        nlohmann::ordered_json fields = events[i];
        // These fields tell when and under which kind a record was made. Without them the rest can
        // be compared whole, so a missing or additional field fails as well.
        for (const char* stamp : {"frame", "t", "real", "kind"}) fields.erase(stamp);
        EXPECT_EQ(fields, i == 0 ? run : menu);
    }
}

TEST(AudioAssets, PlayBGMFollowsTheMusicSwitch) {
    AudioFixture f(true, true);
    f.assets->EnterGameScene();
    // One frame more than a mood change needs, so the music stands at the run's pitch and volume
    // before the switch is touched.
    f.save.world.Frames(20);
    f.ClearTrace();

    // Changing the record does nothing to the music by itself; PlayBGM reads the switch and then
    // stops or starts it.
    f.save.record->bgmSW = false;
    f.assets->PlayBGM();
    EXPECT_FALSE(f.music().isPlaying());
    f.save.record->bgmSW = true;
    f.assets->PlayBGM();
    EXPECT_TRUE(f.music().isPlaying());

    const auto music = f.Events("music");
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0]["op"], "stop");
    EXPECT_EQ(music[1]["op"], "play");
    EXPECT_NEAR(music[1]["pitch"].get<double>(), 1.0, 1e-4) << "switching on keeps the current mood";
    EXPECT_NEAR(music[1]["volume"].get<double>(), 0.9, 1e-4);
}

TEST(AudioAssets, ASceneThatLeavesOutSourcesHasThemNamedWhenItIsBuilt) {
    // Builds a complete manager and then empties two of its links. Each has to be reported by its
    // own message, naming the scene, the object and the field.
    built_scene::ExpectMissingLinks(
        [](engine::Engine& e) {
            AudioAssets& assets = fixture_parts::MakeAudioAssets(e.world);
            assets.audioBGM = {};
            assets.sound_Drink = {};
        },
        {"Scene \"Test\": AudioAssets on \"AudioAssets\" has no audioBGM",
         "Scene \"Test\": AudioAssets on \"AudioAssets\" has no sound_Drink"});
}

TEST(AudioAssetsDeathTest, ASoundWithoutTheSaveControllerStopsNamingIt) {
    // In this style the child process runs the test again from its start instead of going on from
    // a fork, which is the sounder choice when the program may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            testing_support::HeadlessWorld w;
            w.world().BeginBatch();
            AudioAssets& assets = fixture_parts::MakeAudioAssets(w.world());
            w.world().EndBatch();
            assets.PlaySound(Event::Button);
        },
        "SaveLoadSystem is needed, but no loaded scene has made one");
}
