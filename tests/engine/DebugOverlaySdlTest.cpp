// The window's debug overlay and the game's pointer: while shown, presses on its panels are
// its own; while hidden, or without panels, every event is the game's.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/SdlBackend.h"
#include "engine/debug/FrameTimes.h"
#include "engine/debug/LogHistory.h"
#include "engine/render/DrawList.h"
#include "tests/engine/SdlTestWindow.h"

using engine::PlatformEvents;
using engine::PointerInput;

namespace {

SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A window whose pointer rests at (x, y) and whose overlay has drawn a frame or two since.
struct Window {
    Window() {
        backend.Overlay()->SetConsole(&history);
        backend.Overlay()->SetGraph(&times);
    }
    // The display reports a warp as a move in its own time (later on a busy machine): frames run
    // until SDL has seen it, so that it is not taken for a move of the next events. False when
    // the pointer is not there after all. The display is this test's own (sdl_test::OwnDisplay),
    // so no other window test moves it meanwhile.
    bool PointerAt(int x, int y) {
        SDL_WarpMouseInWindow(backend.Window(), x, y);
        for (int i = 0; i < 200 && !PointerIsAt(x, y); ++i) {
            Frame();
            SDL_Delay(5);
        }
        for (int i = 0; i < 3; ++i) Frame();
        return PointerIsAt(x, y);
    }
    // SDL moves its own idea of the pointer at once; the window (and the overlay, through it)
    // hears of the pointer only when the display reports it entering.
    bool PointerIsAt(int x, int y) const {
        int px = -1, py = -1;
        SDL_GetMouseState(&px, &py);
        return px == x && py == y && SDL_GetMouseFocus() == backend.Window();
    }
    void Frame() {
        PlatformEvents ignored;
        backend.PollEvents(ignored);
        backend.Renderer().Present(frame);
    }
    std::vector<PointerInput::Kind> Deliver(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        PlatformEvents out;
        backend.PollEvents(out);
        std::vector<PointerInput::Kind> kinds;
        for (const PointerInput& p : out.pointer) kinds.push_back(p.kind);
        return kinds;
    }

    engine::SdlBackend backend{{.vsync = false}};
    engine::LogHistory history;
    engine::FrameTimes times;
    engine::DrawList frame;
};

constexpr const char* kNoPointer = "the display did not put the pointer where it was warped";
using Kinds = std::vector<PointerInput::Kind>;
constexpr auto kDown = PointerInput::Kind::Down;
constexpr auto kUp = PointerInput::Kind::Up;

}  // namespace

TEST(DebugOverlaySdl, PressesOnAShownPanelAreItsOwnAndHiddenTheyAreTheGames) {
    SIPTOSS_NEED_DISPLAY();
    Window w;
    ASSERT_TRUE(w.backend.IsOpen());
    // Over the console, which fills the bottom of the window.
    ASSERT_TRUE(w.PointerAt(200, 800)) << kNoPointer;
    ASSERT_TRUE(ImGui::GetIO().WantCaptureMouse);
    EXPECT_EQ(w.Deliver({Button(SDL_MOUSEBUTTONDOWN, 200, 800), Button(SDL_MOUSEBUTTONUP, 200, 800)}),
              Kinds{});

    w.backend.Overlay()->SetVisible(false);
    ASSERT_TRUE(w.PointerAt(200, 800)) << kNoPointer;
    EXPECT_EQ(w.Deliver({Button(SDL_MOUSEBUTTONDOWN, 200, 800), Button(SDL_MOUSEBUTTONUP, 200, 800)}),
              (Kinds{kDown, kUp}));
}

TEST(DebugOverlaySdl, APressTheGameTookIsReleasedToTheGameOverAPanel) {
    SIPTOSS_NEED_DISPLAY();
    Window w;
    ASSERT_TRUE(w.backend.IsOpen());
    ASSERT_TRUE(w.PointerAt(200, 300)) << kNoPointer;  // the game, between the graph and the console
    ASSERT_FALSE(ImGui::GetIO().WantCaptureMouse);
    EXPECT_EQ(w.Deliver({Button(SDL_MOUSEBUTTONDOWN, 200, 300)}), Kinds{kDown});
    ASSERT_TRUE(w.PointerAt(200, 800)) << kNoPointer;
    EXPECT_EQ(w.Deliver({Button(SDL_MOUSEBUTTONUP, 200, 800)}), Kinds{kUp});
    ASSERT_TRUE(ImGui::GetIO().WantCaptureMouse);
    EXPECT_EQ(w.Deliver({Button(SDL_MOUSEBUTTONDOWN, 200, 800)}), Kinds{});
}

TEST(DebugOverlaySdl, WithoutPanelsNoImGuiContextIsMade) {
    SIPTOSS_NEED_DISPLAY();
    ImGui::SetCurrentContext(nullptr);
    engine::SdlBackend backend({.vsync = false});
    ASSERT_TRUE(backend.IsOpen());
    backend.Renderer().Present(engine::DrawList{});
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

TEST(DebugOverlaySdl, TheConsoleWrapsLongLinesAndStartsOverTheBottomQuarterOnly) {
    SIPTOSS_NEED_DISPLAY();
    Window w;
    ASSERT_TRUE(w.backend.IsOpen());
    std::string longLine;
    for (int i = 0; i < 40; ++i) longLine += "word" + std::to_string(i) + " ";
    w.history.Add(engine::LogLevel::Warning, longLine);
    w.history.Add(engine::LogLevel::Debug, "short");
    for (int i = 0; i < 3; ++i) w.Frame();

    const ImGuiWindow* console = ImGui::FindWindowByName("Log console");
    ASSERT_NE(console, nullptr);
    const float height = ImGui::GetIO().DisplaySize.y;
    EXPECT_LE(console->Size.y, height / 4 + 1);
    EXPECT_GE(console->Pos.y + console->Size.y, height - 8) << "it sits at the bottom edge";
    const ImGuiWindow* lines = nullptr;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->ParentWindow == console && (window->Flags & ImGuiWindowFlags_ChildWindow)) lines = window;
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->ScrollMax.x, 0) << "a line runs past the right edge";
    EXPECT_GT(lines->ContentSize.y, 4 * ImGui::GetTextLineHeight()) << "the long line is not wrapped";
}
