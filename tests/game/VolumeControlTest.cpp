/*
 * Checks how the audio system sets the volume of sources through the sound blocks beside them. A
 * block remembers the volume its source was authored with, and the source is given that volume
 * times the system's factor for the block's kind, either when the block starts or when
 * UpdateTotalVolume runs. The factors start at 0, so blocks are silent until a test raises one.
 * The last test covers fades, which act on a source directly and need no block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/SoundBlock.h"
#include "support/HeadlessWorld.h"
#include "tests/game/BuiltScene.h"

using engine::AudioSource;

namespace {

class VolumeFixture {
public:
    explicit VolumeFixture(bool withSystem = true) {
        w.engine->trace.CaptureLog(true);
        // Made before any block, because a block needs the system when it starts. With withSystem
        // false the pointer stays null, and a test must not use it.
        if (withSystem) system = &w.world().CreateObject("AudioSystem").AddComponent<AudioSystem>();
    }

    // An object with a source authored at VOLUME and a block of KIND beside it.
    SoundBlock& Block(const char* name, SoundEnum kind, float volume = 0.8f,
                      engine::Transform* parent = nullptr) {
        engine::GameObject& object = w.world().CreateObject(name, parent);
        // The volume goes in before the block is added, since the block already holds it as
        // defaultVolume before any frame has run.
        object.AddComponent<AudioSource>().SetVolume(volume);
        SoundBlock& block = object.AddComponent<SoundBlock>();
        // Set after the block is added but before its first frame, which is early enough: the kind
        // is first needed when the block starts.
        block.soundType = kind;
        return block;
    }

    testing_support::HeadlessWorld w;
    AudioSystem* system = nullptr;
};

float VolumeOf(const SoundBlock& block) {
    return block.audioSource->volume();
}

}  // namespace

TEST(VolumeControl, BlocksSilenceTheirSourcesBeforeTheirFirstFrame) {
    VolumeFixture f;
    EXPECT_EQ(f.system->Volume_Sound(), 0.0f);
    EXPECT_EQ(f.system->Volume_BGM(), 0.0f);
    SoundBlock& effect = f.Block("effect", SoundEnum::Sound);
    SoundBlock& music = f.Block("music", SoundEnum::BGM);
    EXPECT_EQ(effect.defaultVolume, 0.8f);
    f.w.Frames(1);
    EXPECT_EQ(VolumeOf(effect), 0.0f);
    EXPECT_EQ(VolumeOf(music), 0.0f);
    // The source is now at 0, yet the authored 0.8 must survive in the block, or no later factor
    // could bring the sound back.
    EXPECT_EQ(effect.defaultVolume, 0.8f);
}

TEST(VolumeControl, VolumeIsTheAuthoredVolumeTimesTheFactorAndNeverCompounds) {
    VolumeFixture f;
    SoundBlock& effect = f.Block("effect", SoundEnum::Sound);
    SoundBlock& music = f.Block("music", SoundEnum::BGM);
    f.w.Frames(1);

    f.system->SetVolume_Sound(0.5f);
    EXPECT_EQ(VolumeOf(effect), 0.0f) << "writing a factor touches no source";
    f.system->UpdateTotalVolume();
    // 0.8 * 0.5 = 0.4. Working from the source's current volume would give 0, as the first frame
    // silenced it.
    EXPECT_FLOAT_EQ(VolumeOf(effect), 0.4f);
    EXPECT_EQ(VolumeOf(music), 0.0f);

    f.system->SetVolume_Sound(1.0f);
    f.system->SetVolume_BGM(0.25f);
    f.system->UpdateTotalVolume();
    // Back to the full 0.8. Scaling the previous result would have left it at 0.4.
    EXPECT_FLOAT_EQ(VolumeOf(effect), 0.8f);
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.2f);

    // Something else changing the source is overwritten at the next update.
    effect.audioSource->SetVolume(0.1f);
    f.system->UpdateTotalVolume();
    EXPECT_FLOAT_EQ(VolumeOf(effect), 0.8f);
}

TEST(VolumeControl, BlocksOnInactiveObjectsAreSkipped) {
    VolumeFixture f;
    SoundBlock& hidden = f.Block("hidden", SoundEnum::Sound);
    engine::GameObject& window = f.w.world().CreateObject("window");
    SoundBlock& inWindow = f.Block("inWindow", SoundEnum::Sound, 0.8f, &window.transform());
    // Hidden before the first frame, so inWindow does not start, although its own object is still
    // active.
    window.SetActive(false);
    f.w.Frames(1);
    hidden.gameObject().SetActive(false);
    f.system->SetVolume_Sound(0.5f);
    f.system->UpdateTotalVolume();
    // This block did start, which set its source to 0, and was hidden afterwards. Had the update
    // reached it, it would be at 0.4.
    EXPECT_EQ(VolumeOf(hidden), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(inWindow), 0.8f) << "never started, and skipped";

    window.SetActive(true);
    f.w.Frames(1);
    // No UpdateTotalVolume call follows the activation: the block fetches the current factor
    // itself, 0.8 * 0.5.
    EXPECT_FLOAT_EQ(VolumeOf(inWindow), 0.4f) << "updated when it starts";
}

TEST(VolumeControl, AnUnknownKindLeavesTheSourceAsItIs) {
    VolumeFixture f;
    // A value treated as neither Sound nor BGM, so no factor applies. Both factors are 0 here, so
    // using either would silence the source.
    SoundBlock& odd = f.Block("odd", static_cast<SoundEnum>(5));
    f.w.Frames(1);
    EXPECT_FLOAT_EQ(VolumeOf(odd), 0.8f);
}

TEST(VolumeControl, ABlockWithoutASourceBesideItIsNamedWhenItsSceneIsBuilt) {
    built_scene::ExpectMissingLinks(
        [](engine::Engine& e) { e.world.CreateObject("silent").AddComponent<SoundBlock>(); },
        {"Scene \"Test\": SoundBlock on \"silent\" has no AudioSource on its object"});
}

TEST(VolumeControlDeathTest, ABlockWithoutAnAudioSystemStopsNamingIt) {
    // The threadsafe style runs the test program afresh for the child process instead of
    // continuing from a bare fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The world is built inside the statement, so it exists only in the child that is meant to
    // die. The parent just matches the message against the child's error output.
    EXPECT_DEATH(
        {
            VolumeFixture f(false);
            f.Block("orphan", SoundEnum::Sound);
            f.w.Frames(1);
        },
        "AudioSystem is needed, but no loaded scene has made one");
}

TEST(VolumeControl, InitAppliesTheFactorsAtOnceAndEndsAfterAFrame) {
    VolumeFixture f;
    SoundBlock& effect = f.Block("effect", SoundEnum::Sound);
    f.w.Frames(1);
    f.system->SetVolume_Sound(0.5f);
    f.system->StartRoutine(f.system->Init(), "Init");
    // No frame has passed since StartRoutine, so the routine's first stretch runs inside that
    // call.
    EXPECT_FLOAT_EQ(VolumeOf(effect), 0.4f);
    EXPECT_TRUE(f.system->IsRoutineRunning("Init"));
    f.w.Frames(1);
    EXPECT_FALSE(f.system->IsRoutineRunning("Init"));
}

TEST(VolumeControl, FadesOverlapAndFollowGameTime) {
    VolumeFixture f;
    AudioSource& source = f.w.world().CreateObject("source").AddComponent<AudioSource>();
    f.system->EffectVolum(source, 0.0f, 1.0f, engine::Ease::Linear);
    f.system->EffectVolum(source, 0.5f, 0.5f, engine::Ease::Linear);
    // 45 frames are 0.75 s. The one-second fade from 1 to 0 then stands at 0.25, untouched by the
    // shorter fade that ended at 0.5 s.
    f.w.Frames(45);
    // The shorter fade ended at 0.5; the longer one goes on from where it is.
    EXPECT_NEAR(source.volume(), 0.25f, 1e-3);

    engine::Time::SetTimeScale(0);
    f.system->EffectPitch(source, 2.0f, 0.5f, engine::Ease::Linear);
    f.w.Frames(60);
    EXPECT_EQ(source.pitch(), 1.0f) << "fades run on game time";
    engine::Time::SetTimeScale(1);
    // The 60 frames at time scale 0 counted for nothing, so the whole half second is still to run:
    // 30 frames and one to spare.
    f.w.Frames(31);
    EXPECT_FLOAT_EQ(source.pitch(), 2.0f);
}
