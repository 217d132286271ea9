#pragma once
#include <imgui.h>

#include <array>
#include <vector>

namespace engine {

class LogHistory;

// The log console window: every kept line with its level, filtered by level and by text,
// scrolled by hand or following the newest line while the view sits at the bottom.
class ConsolePanel {
public:
    // Inside an ImGui frame. `place` and `size` are only the first placement.
    void Draw(LogHistory& history, ImVec2 place, ImVec2 size);

private:
    std::array<bool, 3> levels_{true, true, true};  // debug, warning, error
    ImGuiTextFilter filter_;
    std::vector<int> shown_;
};

}  // namespace engine
