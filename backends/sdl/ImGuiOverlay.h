#pragma once
#include <SDL.h>

#include "backends/media/WindowOverlay.h"
#include "backends/sdl/ConsolePanel.h"
#include "backends/sdl/GraphPanel.h"

struct ImGuiContext;

namespace engine {

// The window's debug overlay, drawn with Dear ImGui over the game. Its ImGui context is made
// only when a panel first arrives, so a game without them pays nothing; while hidden it
// neither draws nor sees any input.
class ImGuiOverlay : public WindowOverlay {
public:
    ImGuiOverlay(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    ~ImGuiOverlay() override;
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    void SetConsole(LogHistory* history) override;
    void SetGraph(const FrameTimes* times) override;
    bool visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }

    bool TakeEvent(const SDL_Event& event) override;
    void Draw() override;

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
