#include "backends/sdl/ImGuiOverlay.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

namespace engine {
namespace {
// SDL's id for mouse events it makes up from touches, which the finger already reported.
constexpr Uint32 kTouchMouseId = SDL_TOUCH_MOUSEID;
}  // namespace

std::unique_ptr<WindowOverlay> MakeWindowOverlay(SDL_Window* window, SDL_Renderer* renderer) {
    return std::make_unique<ImGuiOverlay>(window, renderer);
}

ImGuiOverlay::~ImGuiOverlay() {
    if (!context_) return;
    // The backends shut down through the current context, so it is selected first and destroyed
    // last.
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void ImGuiOverlay::MakeContext() {
    // Both setters call this, so the second panel shares the first one's context. Clearing a panel
    // keeps the context until the destructor.
    if (context_) return;
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Panel places are not worth a file in the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.92f;
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(renderer_);
}

void ImGuiOverlay::SetConsole(LogHistory* history) {
    console_ = history;
    if (history) MakeContext();
}

void ImGuiOverlay::SetGraph(const FrameTimes* times) {
    graph_ = times;
    if (times) MakeContext();
}

// Tracks who owns the pointer from press to release. A press on the game sets gamePressed_, and
// everything up to and including its release goes to the game, even when the pointer is dragged
// over a panel.
bool ImGuiOverlay::TakePointer(bool press, bool release) {
    if (gamePressed_) {
        if (release) gamePressed_ = false;
        return false;
    }
    // WantCaptureMouse is worked out in ImGui's NewFrame, so it reflects the last drawn frame.
    if (shown() && ImGui::GetIO().WantCaptureMouse) return true;
    if (press) gamePressed_ = true;
    return false;
}

bool ImGuiOverlay::TakeEvent(const SDL_Event& event) {
    if (shown()) {
        ImGui::SetCurrentContext(context_);
        ImGui_ImplSDL2_ProcessEvent(&event);
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == kTouchMouseId || event.button.button != SDL_BUTTON_LEFT) return false;
            return TakePointer(event.type == SDL_MOUSEBUTTONDOWN, event.type == SDL_MOUSEBUTTONUP);
        case SDL_MOUSEMOTION:
            if (event.motion.which == kTouchMouseId) return false;
            return TakePointer(false, false);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return TakePointer(event.type == SDL_FINGERDOWN, event.type == SDL_FINGERUP);
        case SDL_MOUSEWHEEL:
            return shown() && ImGui::GetIO().WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // F1 shows and hides the overlay itself, so it always reaches the game's key list.
            if (event.key.keysym.sym == SDLK_F1) return false;
            return shown() && ImGui::GetIO().WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiOverlay::Draw() {
    if (!shown()) return;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The platform half reads a GL drawable size; the renderer's output is what counts here.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (io.DisplaySize.x > 0 && io.DisplaySize.y > 0)
        io.DisplayFramebufferScale = {static_cast<float>(outW) / io.DisplaySize.x,
                                      static_cast<float>(outH) / io.DisplaySize.y};
    ImGui::NewFrame();
    const ImVec2 display = io.DisplaySize;
    if (graph_) graphPanel_.Draw(*graph_, {4, 4}, {display.x - 8, 104});
    // The console starts over the bottom quarter, under the game's controls there rather than
    // over half the game.
    if (console_)
        consolePanel_.Draw(*console_, {4, display.y * 0.75f}, {display.x - 8, display.y * 0.25f - 4});
    ImGui::Render();
    SDL_RenderSetScale(renderer_, 1, 1);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
