// The music's two moods through a run on the shipped scenes, driven by the on-screen controls:
// Play and Resume bring the run's mood, the pause window and game over the menu's, each over
// 0.3 s of real time from wherever the music is.
#include <cmath>

#include "tests/game/RunFixture.h"

using namespace game_test;

namespace {

constexpr int kMoodFrames = 18;  // 0.3 s

std::vector<std::string> Moods(const RunFixture& f) {
    std::vector<std::string> moods;
    for (const Json& e : f.Events("music"))
        if (e["op"] == "mood") moods.push_back(e["mood"].get<std::string>());
    return moods;
}

void ExpectMusic(const RunFixture& f, float pitch, float volume) {
    EXPECT_NEAR(f.audio->audioBGM->pitch(), pitch, 1e-4);
    EXPECT_NEAR(f.audio->audioBGM->volume(), volume, 1e-4);
}

}  // namespace

TEST(MusicMood, PlayPauseResumeAndGameOverEachMoveTheMusic) {
    RunFixture f({.drinksOnly = true});
    const float run = f.audio->bgmVolMax, menu = f.audio->bgmVolMin;
    ASSERT_NE(run, menu);
    ExpectMusic(f, 0.6f, menu);

    f.StartRun();
    EXPECT_EQ(Moods(f), (std::vector<std::string>{"run"}));
    f.w.Frames(kMoodFrames);
    ExpectMusic(f, 1, run);

    f.ClickUi(*f.pauseControl);
    EXPECT_EQ(Moods(f), (std::vector<std::string>{"run", "menu"}));
    f.w.Frames(kMoodFrames + 1);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ExpectMusic(f, 0.6f, menu);  // although game time stands still

    f.ClickUi(*f.pausePlay);
    EXPECT_EQ(Moods(f), (std::vector<std::string>{"run", "menu", "run"}));
    f.w.Frames(kMoodFrames + 1);
    ExpectMusic(f, 1, run);

    f.Answer(false);
    EXPECT_EQ(Moods(f).size(), 3u) << "the failure reaction plays in the run's mood";
    f.RunUntil([&] { return Moods(f).size() == 4; }, 300);
    EXPECT_EQ(Moods(f).back(), "menu");
    EXPECT_TRUE(f.end->gameObject().activeSelf()) << "with the result window";
    f.w.Frames(kMoodFrames + 1);
    ExpectMusic(f, 0.6f, menu);
}

TEST(MusicMood, APauseWhileTheRunsMoodIsStillComingTurnsBackFromWhereTheMusicIs) {
    RunFixture f({.drinksOnly = true});
    const float menu = f.audio->bgmVolMin;
    f.ClickUi(*f.playButton);
    // The HUD is in after 0.2 s: two thirds of the way to the run's mood.
    f.RunUntil([&] { return f.hud->mainGroupUI->localPosition.y == 0; }, 30);
    f.ClickUi(*f.pauseControl);
    const float pitch = f.audio->audioBGM->pitch(), volume = f.audio->audioBGM->volume();
    EXPECT_GT(pitch, 0.7f);
    EXPECT_LT(pitch, 0.95f);
    // Half of the way back from there, within a step of the run's own move; from the run's full
    // mood it would be 0.8.
    f.w.Frames(kMoodFrames / 2);
    EXPECT_NEAR(f.audio->audioBGM->pitch(), (pitch + 0.6f) / 2, 0.02);
    EXPECT_NEAR(f.audio->audioBGM->volume(), (volume + menu) / 2, 0.02);
    EXPECT_GT(std::abs(f.audio->audioBGM->pitch() - 0.8f), 0.04f);
    f.w.Frames(kMoodFrames);
    ExpectMusic(f, 0.6f, menu);
}
