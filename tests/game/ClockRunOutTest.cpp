// The reaction-time icon reads as a clock running out, on real frames of the shipped scenes:
// its face empties step by step over its time on screen and it rings at the end, while its
// size keeps to the game manager's timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/components/ClockRunOut.h"
#include "tests/game/RunFixture.h"

namespace {
using game_test::RunFixture;
}  // namespace

TEST(ClockRunOut, TheFaceEmptiesOverTheTimeLeftAndRingsAtTheEnd) {
    RunFixture f;
    engine::Transform& icon = *f.players[0]->timeCloseIcon;
    const auto& clock = *icon.gameObject().GetComponent<ClockRunOut>();
    const auto& sprite = *icon.gameObject().GetComponent<engine::SpriteRenderer>();
    const auto face = [&] {
        const auto at = std::find(clock.frames.begin(), clock.frames.end(), sprite.sprite);
        return at == clock.frames.end() ? -1 : static_cast<int>(at - clock.frames.begin());
    };
    ASSERT_EQ(clock.frames.size(), 8u);
    f.StartRun();
    f.RunUntil([&] { return f.Current()->transform().position().y <= f.RestPoint().y + 1e-3f; }, 300);
    const float drop = f.gm->DropSec();

    struct Seen {
        int face;
        float scale, rotation;
    };
    std::vector<Seen> shown;
    // (It follows the icon's size a frame late, while that size reads 0 and nothing shows.)
    bool wasShown = false;
    while (f.Current()) {
        f.w.Frames(1);
        if (icon.localScale.x > 0) {
            shown.push_back({face(), icon.localScale.x, icon.localRotation});
        } else if (!wasShown) {
            EXPECT_EQ(face(), 0) << "full while hidden";
            EXPECT_EQ(icon.localRotation, 0);
        }
        wasShown = icon.localScale.x > 0;
    }
    f.w.Frames(1);
    // On screen from half a drop time after the landing to the time-out, 0.95 drop times.
    EXPECT_NEAR(static_cast<float>(shown.size()) / 60, 0.95f * drop, 3.0f / 60);
    ASSERT_FALSE(shown.empty());
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i].face, shown[i - 1].face) << i;
    EXPECT_LE(shown.front().face, 0 + 1);
    EXPECT_GE(shown.back().face, 6);
    const std::size_t lastQuarter = shown.size() * 3 / 4 + 2;
    bool rang = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i + 2 < shown.size() * 3 / 4) {
            EXPECT_EQ(shown[i].rotation, 0) << i;
        }
        if (i >= lastQuarter && shown[i].rotation != 0) rang = true;
    }
    EXPECT_TRUE(rang);
    EXPECT_EQ(f.Triggers().back(), "Fail_TimeClose");
    EXPECT_EQ(face(), 0);
    EXPECT_EQ(icon.localRotation, 0);
}
