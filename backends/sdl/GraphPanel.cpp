/*
 * Draws a window with a line of figures above a plot, both taken from FrameTimes on each call.
 */
#include "backends/sdl/GraphPanel.h"

#include <algorithm>

#include "engine/debug/FrameTimes.h"

namespace engine {

void GraphPanel::Draw(const FrameTimes& times, ImVec2 place, ImVec2 size) {
    ImGui::SetNextWindowPos(place, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("FPS graph", nullptr, ImGuiWindowFlags_NoScrollbar)) {
        // ImGui wants End for each Begin, even when the window is folded.
        ImGui::End();
        return;
    }
    const FrameTimes::Summary s = times.summary();
    times.CopyMilliseconds(milliseconds_);
    // The mean is in seconds: 0.02 gives 50 fps, and no mean gives 0.
    const float fps = s.mean > 0 ? 1.0f / s.mean : 0.0f;
    ImGui::Text("%.0f fps over %.0f s   min %.1f  mean %.1f  max %.1f ms", fps, times.windowSeconds(),
                s.min * 1000, s.mean * 1000, s.max * 1000);
    // A 30 fps frame always fits, so a steady 60 fps sits at half height.
    const float top = std::max(s.max * 1000 * 1.1f, 1000.0f / 30.0f);
    // A longest frame of 50 ms puts the top at 55.
    ImGui::PlotLines("##frame times", milliseconds_.data(), static_cast<int>(milliseconds_.size()), 0,
                     nullptr, 0, top, ImGui::GetContentRegionAvail());
    ImGui::End();
}

}  // namespace engine
