// The window's place kept between starts, with and without a window manager: a manager frames
// the window, and the frame must not shift it at every start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backends/sdl/SdlBackend.h"
#include "tests/engine/SdlTestWindow.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/WindowManager.h"

namespace {

SDL_Point Position(const engine::SdlBackend& backend) {
    SDL_Point p{};
    SDL_GetWindowPosition(backend.Window(), &p.x, &p.y);
    return p;
}

// Events until DONE holds, for at most TENTHS tenths of a second.
template <class Done>
bool Settle(engine::SdlBackend& backend, Done done, int tenths = 20) {
    for (int i = 0; i < tenths * 10 && !done(); ++i) {
        engine::PlatformEvents ignored;
        backend.PollEvents(ignored);
        SDL_Delay(10);
    }
    return done();
}

// Whether the manager has framed the window: only then can its place be off by the frame.
bool Framed(engine::SdlBackend& backend) {
    return Settle(backend, [&] {
        int top = 0;
        return SDL_GetWindowBordersSize(backend.Window(), &top, nullptr, nullptr, nullptr) == 0 && top > 0;
    });
}

// Opens the window (under a window manager or without one), moves it, and starts three times
// more.
void ReopensWhereItWasLeft(bool manager) {
    SIPTOSS_NEED_DISPLAY();
    ASSERT_TRUE(sdl_test::kNullAudioDriver);
    std::optional<sdl_test::WindowManager> wm;
    if (manager && !wm.emplace().Ready()) GTEST_SKIP() << "openbox is not installed (scripts/setup.sh)";
    TempFolder save;
    const SDL_Point left{61, 140};
    {
        engine::SdlBackend backend({.vsync = false, .placementFile = save / "window.json"});
        ASSERT_TRUE(backend.IsOpen());
        ASSERT_TRUE(!manager || Framed(backend)) << "openbox did not frame the window";
        SDL_SetWindowPosition(backend.Window(), left.x, left.y);
        ASSERT_TRUE(Settle(backend, [&] {
            const SDL_Point now = Position(backend);
            return now.x == left.x && now.y == left.y;
        }));
    }
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        engine::SdlBackend backend({.vsync = false, .placementFile = save / "window.json"});
        ASSERT_TRUE(backend.IsOpen());
        ASSERT_TRUE(!manager || Framed(backend));
        // Given the time a manager takes to place a new window.
        Settle(
            backend, [] { return false; }, 5);
        const SDL_Point now = Position(backend);
        EXPECT_EQ(now.x, left.x);
        EXPECT_EQ(now.y, left.y);
    }
}

}  // namespace

TEST(SdlWindowManager, WithoutOneTheWindowReopensExactlyWhereItWasLeft) {
    ReopensWhereItWasLeft(false);
}

// Under openbox a window kept at 61,140 came back at 62,160, then 63,180...
TEST(SdlWindowManager, UnderOneTheWindowReopensExactlyWhereItWasLeftStartAfterStart) {
    ReopensWhereItWasLeft(true);
}
