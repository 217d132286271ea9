// The flip-book on real frames: its pictures to the frame, its pause, and a chain that only
// its first frame starts.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/platform/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/components/ChangePicture.h"
#include "support/HeadlessWorld.h"

using engine::AssetId;

namespace {

const AssetId kA = engine::Assets::Id("sprites/game/drink.svg");
const AssetId kB = engine::Assets::Id("sprites/game/garbage_can.svg");
const AssetId kC = engine::Assets::Id("sprites/game/garbage_bag.svg");
const AssetId kOther = engine::Assets::Id("sprites/game/background.svg");

// A flip-book made after the world's first frame, so frames are 1/60 s from its start on.
struct Book {
    explicit Book(std::vector<AssetId> pictures, float interval = 0.5f) {
        w.Frames(1);
        engine::GameObject& go = w.world().CreateObject("Sign");
        renderer = &go.AddComponent<engine::SpriteRenderer>();
        renderer->sprite = kOther;  // the picture before the book's first frame
        book = &go.AddComponent<ChangePicture>();
        book->sp = std::move(pictures);
        book->interval = interval;
    }
    // Runs `frames` frames and notes, for each, the frame (from the book's first) and the picture shown.
    std::vector<std::pair<int, AssetId>> Changes(int frames) {
        std::vector<std::pair<int, AssetId>> changes;
        AssetId last = renderer->sprite;
        for (int i = 0; i < frames; ++i, ++frame) {
            w.Frames(1);
            if (renderer->sprite != last) changes.emplace_back(frame, renderer->sprite);
            last = renderer->sprite;
        }
        return changes;
    }

    testing_support::HeadlessWorld w;
    engine::SpriteRenderer* renderer = nullptr;
    ChangePicture* book = nullptr;
    int frame = 0;
};

}  // namespace

TEST(ChangePicture, ShowsEachPictureForItsIntervalInALoop) {
    Book b({kA, kB, kC});
    using Change = std::pair<int, AssetId>;
    EXPECT_EQ(b.Changes(100), (std::vector<Change>{{0, kA}, {30, kB}, {60, kC}, {90, kA}}));
}

TEST(ChangePicture, OnePictureIsShownAgainAfterEveryInterval) {
    Book b({kA}, 0.25f);
    b.w.Frames(2);
    EXPECT_EQ(b.renderer->sprite, kA);
    for (int round = 0; round < 3; ++round) {
        b.renderer->sprite = kOther;
        b.w.Frames(15);
        EXPECT_EQ(b.renderer->sprite, kA) << round;
    }
}

TEST(ChangePicture, APauseHoldsThePictureAndTheWaitGoesOnWhereItStood) {
    Book b({kA, kB}, 0.5f);
    b.Changes(20);
    engine::Time::SetTimeScale(0);
    EXPECT_TRUE(b.Changes(120).empty());
    EXPECT_EQ(b.renderer->sprite, kA);
    engine::Time::SetTimeScale(1);
    // 10 frames of its wait were left.
    const auto changes = b.Changes(40);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), (std::pair<int, AssetId>{150, kB}));
}

TEST(ChangePicture, AnEmptyBookShowsNothingAndStops) {
    Book b({});
    b.w.Frames(60);
    EXPECT_EQ(b.renderer->sprite, kOther);
    EXPECT_FALSE(b.book->IsRoutineRunning(ChangePicture::kPlayAnim));
}

TEST(ChangePicture, ShownAgainAfterBeingHiddenItDoesNotStartOver) {
    Book b({kA, kB, kC}, 0.5f);
    b.Changes(40);
    EXPECT_EQ(b.renderer->sprite, kB);
    b.book->gameObject().SetActive(false);
    b.w.Frames(10);
    b.book->gameObject().SetActive(true);
    EXPECT_TRUE(b.Changes(120).empty());
    EXPECT_EQ(b.renderer->sprite, kB);
}

TEST(ChangePicture, StoppedByItsNameTheBookStandsStill) {
    Book b({kA, kB}, 0.5f);
    b.Changes(5);
    b.book->StopRoutine(ChangePicture::kPlayAnim);
    EXPECT_TRUE(b.Changes(120).empty());
}
