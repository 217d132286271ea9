#pragma once
#include <SDL.h>

#include "backends/sdl/ConsolePanel.h"
#include "backends/sdl/GraphPanel.h"
#include "engine/debug/DebugOverlay.h"

struct ImGuiContext;

namespace engine {

// The window's debug overlay, drawn with Dear ImGui over the game. Its ImGui context is made
// only when a panel first arrives, so a game without them pays nothing; while hidden it
// neither draws nor sees any input.
class ImGuiOverlay : public DebugOverlay {
public:
    ImGuiOverlay(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    ~ImGuiOverlay() override;
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    void SetConsole(LogHistory* history) override;
    void SetGraph(const FrameTimes* times) override;
    bool visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }

    // Every window event passes here first. True when it is the overlay's alone: the pointer
    // or a key on a shown panel. A press the game took stays the game's until it is released.
    bool TakeEvent(const SDL_Event& event);
    // Draws the shown panels onto the renderer's frame, before it is presented.
    void Draw();

private:
    bool shown() const { return visible_ && (console_ || graph_); }
    void MakeContext();
    bool TakePointer(bool press, bool release);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    ImGuiContext* context_ = nullptr;
    LogHistory* console_ = nullptr;
    const FrameTimes* graph_ = nullptr;
    bool visible_ = true;
    bool gamePressed_ = false;
    ConsolePanel consolePanel_;
    GraphPanel graphPanel_;
};

}  // namespace engine
