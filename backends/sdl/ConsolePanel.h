#pragma once
#include <imgui.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/debug/LogHistory.h"

namespace engine {

// The log console window: every kept line with its level, wrapped to the window's width,
// filtered by level and by text, scrolled by hand or following the newest line while the view
// sits at the bottom. It can be moved, resized down to a strip, and folded to its title bar.
class ConsolePanel {
public:
    // Inside an ImGui frame. `place` and `size` are only the first placement.
    void Draw(LogHistory& history, ImVec2 place, ImVec2 size);

private:
    void DrawLines(const LogHistory::View& lines);
    // The wrapped height of a kept line, measured once for the width in use.
    float Height(const LogHistory::Line& line, float wrapWidth);

    std::array<bool, 3> levels_{true, true, true};  // debug, warning, error
    ImGuiTextFilter filter_;
    std::vector<int> shown_;
    std::unordered_map<std::uint64_t, float> heights_;  // by line number
    float heightsWidth_ = -1;
};

}  // namespace engine
