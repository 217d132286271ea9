// The window zoom and the count-up, on unscaled and scaled time.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/time/Time.h"
#include "game/ui/UiLib.h"
#include "support/HeadlessWorld.h"

using engine::Color;
using engine::Vec3;
using testing_support::HeadlessWorld;

namespace {

// A backdrop image and a window under one canvas, both inactive, so that a test can tell that
// ZoomWindows activated them. The pointers refer to objects owned by the world and must not be
// used after it is gone.
struct Window {
    explicit Window(HeadlessWorld& w) {
        engine::GameObject& canvas = w.world().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        alpha = &w.world().CreateObject("Alpha", &canvas.transform()).AddComponent<engine::Image>();
        alpha->gameObject().SetActive(false);
        win = &w.world().CreateObject("Window", &canvas.transform()).transform();
        win->gameObject().SetActive(false);
    }
    engine::Image* alpha;
    engine::Transform* win;
};

}  // namespace

TEST(UiLib, OpeningStartsBlackAndClearsToEightyPercentWhilePaused) {
    HeadlessWorld w;
    Window window(w);
    engine::Time::SetTimeScale(0);
    int completions = 0;
    UiLib::ZoomWindows(*window.win, *window.alpha, UiLib::WinEventEnum::Open, [&] { ++completions; });
    // These checks run before any frame, so the call itself has to activate both objects and set
    // the starting colour and scale; otherwise the first frame could show the window at full size.
    EXPECT_EQ(window.alpha->color, Color::Black(1));
    EXPECT_TRUE(window.alpha->gameObject().activeSelf());
    EXPECT_TRUE(window.win->gameObject().activeSelf());
    EXPECT_EQ(window.win->localScale, Vec3{});
    w.Frames(9);
    EXPECT_GT(window.win->localScale.x, 0.5f);  // unscaled: it moves while the game is frozen
    EXPECT_EQ(completions, 0);
    // Together with the nine frames above this makes 18, or 0.3 s at 60 frames per second. The
    // callback must not have run at the halfway point and must have run once by now.
    w.Frames(9);  // 0.3 s
    EXPECT_EQ(window.win->localScale, Vec3::One());
    EXPECT_FLOAT_EQ(window.alpha->color.a, 0.8f);
    EXPECT_EQ(window.alpha->color.r, 0);
    EXPECT_EQ(completions, 1);
    engine::Time::SetTimeScale(1);
}

TEST(UiLib, ClosingHidesWindowAndBackdropAfterThreeTenths) {
    HeadlessWorld w;
    Window window(w);
    UiLib::ZoomWindows(*window.win, *window.alpha, UiLib::WinEventEnum::Open, nullptr);
    w.Frames(18);
    int completions = 0;
    UiLib::ZoomWindows(*window.win, *window.alpha, UiLib::WinEventEnum::Close, [&] { ++completions; });
    // One frame short of the 18 that closing takes: both objects have to stay active for as long
    // as the animation is still visible.
    w.Frames(17);
    EXPECT_TRUE(window.win->gameObject().activeSelf());
    EXPECT_TRUE(window.alpha->gameObject().activeSelf());
    w.Frames(1);
    EXPECT_FALSE(window.win->gameObject().activeSelf());
    EXPECT_FALSE(window.alpha->gameObject().activeSelf());
    EXPECT_EQ(window.win->localScale, Vec3{});
    EXPECT_EQ(window.alpha->color, Color::Black(0));
    EXPECT_EQ(completions, 1);

    // A second open and close on the same objects shows that the hidden, zero-scaled state left by
    // the first close does not prevent reuse.
    UiLib::ZoomWindows(*window.win, *window.alpha, UiLib::WinEventEnum::Open, nullptr);
    w.Frames(18);
    UiLib::ZoomWindows(*window.win, *window.alpha, UiLib::WinEventEnum::Close, nullptr);
    w.Frames(18);
    EXPECT_FALSE(window.win->gameObject().activeSelf());
}

TEST(UiLib, CountUpShowsWholeNumbersAndEndsOnTheTarget) {
    struct Case {
        int from, to;
    };
    // The cases cover an ordinary count, a span up to the largest int, where an overflow or
    // rounding past the end would show, a count downwards and one that crosses zero from below.
    for (const Case c : {Case{0, 250}, Case{0, INT_MAX}, Case{100, 0}, Case{-40, 40}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        HeadlessWorld w;
        auto& label = w.world().CreateObject("Label").AddComponent<engine::TextLabel>();
        int completions = 0;
        UiLib::DigitalAnimation(label, 1, c.from, c.to, [&] { ++completions; });
        std::vector<long long> shown;
        for (int i = 0; i < 60; ++i) {
            w.Frames(1);
            // stoll stops at the first character it cannot use and reports how many it took.
            // Taking the whole text rules out a decimal point or a suffix, while a minus sign is
            // still accepted.
            std::size_t used = 0;
            shown.push_back(std::stoll(label.text, &used));
            EXPECT_EQ(used, label.text.size()) << label.text;  // digits only
        }
        EXPECT_EQ(label.text, std::to_string(c.to));
        EXPECT_EQ(completions, 1);
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_TRUE(c.to >= c.from ? shown[i] >= shown[i - 1] : shown[i] <= shown[i - 1]);
        // With 60 samples this is index 30, just past the middle of the one-second count.
        EXPECT_NE(shown[shown.size() / 2], c.to);  // it counts, it does not jump
        // Another second after the end must not run the callback again.
        w.Seconds(1);
        EXPECT_EQ(completions, 1);
    }
}

TEST(UiLib, CountUpRoundsDown) {
    HeadlessWorld w;
    auto& label = w.world().CreateObject("Label").AddComponent<engine::TextLabel>();
    // 12.99 still shows as 12: the count reaches 13 only on its last frame.
    UiLib::DigitalAnimation(label, 1, 12, 13, nullptr);
    // Frame 59 of 60 is still short of the full second, so the fraction has to be cut off;
    // rounding to nearest would already show 13.
    w.Frames(59);
    EXPECT_EQ(label.text, "12");
    w.Frames(1);
    EXPECT_EQ(label.text, "13");
}

TEST(UiLib, CountUpRunsOnGameTime) {
    HeadlessWorld w;
    auto& label = w.world().CreateObject("Label").AddComponent<engine::TextLabel>();
    UiLib::DigitalAnimation(label, 1, 0, 250, nullptr);
    w.Frames(10);
    const std::string frozen = label.text;
    engine::Time::SetTimeScale(0);
    // Two seconds of frames pass at time scale 0 without counting. The 10 frames before and the 50
    // after add up to the 60 that the one-second count needs.
    w.Frames(120);
    EXPECT_EQ(label.text, frozen);
    engine::Time::SetTimeScale(1);
    w.Frames(50);
    EXPECT_EQ(label.text, "250");
}
