// What a correct answer gives back on screen, drawn on real frames of the shipped scenes:
// "+10" rising from beside the character to the money label, a burst of stars and a punch
// of the label; a wrong answer shows none of it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/time/Time.h"
#include "tests/game/RunFixture.h"

namespace {

using game_test::RunFixture;
using game_test::RunOptions;

const engine::AssetId kRewardStar = engine::Assets::Id("sprites/ui/particle_star.svg");

std::optional<engine::DrawCommand> Gain(RunFixture& f) {
    for (const engine::DrawCommand& c : f.w.engine->render().frame().commands)
        if (c.kind == engine::DrawCommand::Kind::Text && c.text && *c.text == "+10") return c;
    return std::nullopt;
}

int Stars(RunFixture& f) {
    int n = 0;
    for (const engine::DrawCommand& c : f.w.engine->render().frame().commands)
        if (c.kind == engine::DrawCommand::Kind::Sprite && c.texture == kRewardStar) ++n;
    return n;
}

// The first object landed, so the swipe starts where a player would find it.
void Landed(RunFixture& f) {
    f.StartRun();
    f.RunUntil([&] { return f.Current()->transform().position().y <= f.RestPoint().y + 1e-3f; }, 300);
}

}  // namespace

TEST(RewardLooks, ARightAnswerRaisesTheGainFromBesideTheCharacterToTheLabelWithStarsAndAPunch) {
    RunFixture f(RunOptions{.drinksOnly = true});
    Landed(f);
    const engine::Vec2 object = f.WorldToWindow(f.Current()->transform().position());
    const engine::Vec2 label = f.WindowPoint(f.hudMoney->gameObject());
    EXPECT_FALSE(Gain(f));
    EXPECT_EQ(Stars(f), 0);

    f.Answer(true);  // a swipe of 80 pixels up, released in this frame
    const std::optional<engine::DrawCommand> first = Gain(f);
    ASSERT_TRUE(first) << "the gain shows in the frame of the answer";
    // Beside the face, not on it nor on the glass the character lifts: right of the object's
    // column by more than half the gain's width, and above the table.
    EXPECT_GT(first->x - object.x, 80) << "beside the character";
    EXPECT_LT(first->y, object.y) << "above the table";
    EXPECT_GT(Stars(f), 8);
    EXPECT_GT(f.hudMoney->transform().localScale.x, 1.1f);

    // It climbs every frame towards the label, ever slower, and fades before it gets there.
    float lastY = first->y, lastStep = 1e9f;
    std::optional<engine::DrawCommand> last = first;
    int frames = 0;
    while (const std::optional<engine::DrawCommand> now = Gain(f)) {
        last = now;
        f.w.Frames(1);
        ++frames;
        if (!Gain(f)) break;
        const float step = lastY - Gain(f)->y;
        EXPECT_GT(step, 0) << "frame " << frames;
        EXPECT_LE(step, lastStep + 0.5f) << "frame " << frames;
        lastY = Gain(f)->y;
        lastStep = step;
    }
    EXPECT_NEAR(frames, 48, 2) << "about 0.8 s";
    EXPECT_NEAR(last->y, label.y, 40);
    EXPECT_NEAR(last->x, label.x, 40);
    EXPECT_LT(last->color.a, 0.1f);
    EXPECT_NEAR(f.hudMoney->transform().localScale.x, 1, 1e-4f) << "the punch is over";
    EXPECT_EQ(Stars(f), 0) << "the stars are gone";
}

TEST(RewardLooks, AWrongAnswerShowsNoGain) {
    RunFixture f(RunOptions{.drinksOnly = true});
    Landed(f);
    f.Answer(false);
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(Gain(f));
        EXPECT_EQ(Stars(f), 0);
        EXPECT_EQ(f.hudMoney->transform().localScale.x, 1);
        f.w.Frames(1);
    }
}

TEST(RewardLooks, APauseHoldsTheGainWhereItIs) {
    RunFixture f(RunOptions{.drinksOnly = true});
    Landed(f);
    f.Answer(true);
    f.w.Frames(10);
    f.ClickUi(*f.pauseControl);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    const std::optional<engine::DrawCommand> held = Gain(f);
    ASSERT_TRUE(held);
    f.w.Seconds(1.5);
    ASSERT_TRUE(Gain(f)) << "still there after longer than its rise";
    EXPECT_EQ(Gain(f)->y, held->y);
    EXPECT_EQ(Gain(f)->color.a, held->color.a);
}

// The drink reaction's pose holds the glass: the swiped drink goes into the hand at once and
// never flies on over the face as a second glass.
TEST(RewardLooks, ASippedDrinkGoesIntoTheHandRatherThanOverTheFace) {
    RunFixture f(RunOptions{.drinksOnly = true});
    Landed(f);
    engine::GameObject& drink = f.Current()->gameObject();
    const engine::ObjectId id = drink.id();
    const float rest = drink.transform().position().y;
    f.Answer(true);
    for (int frame = 1; frame <= 30 && f.w.world().IsAlive(id); ++frame) {
        f.w.Frames(1);
        if (!f.w.world().IsAlive(id)) break;
        const float risen = drink.transform().position().y - rest;
        // The face begins a world unit and a half above the table's objects.
        if (risen > 1.5f) {
            EXPECT_LT(drink.transform().localScale.x, 0.05f)
                << "a second glass over the face in frame " << frame;
        }
    }
}
