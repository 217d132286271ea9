#pragma once
#include <imgui.h>

#include <vector>

namespace engine {

class FrameTimes;

// The FPS graph window: the frame times of the last few seconds with their min, mean and max.
class GraphPanel {
public:
    // Inside an ImGui frame. `place` and `size` are only the first placement.
    void Draw(const FrameTimes& times, ImVec2 place, ImVec2 size);

private:
    std::vector<float> milliseconds_;
};

}  // namespace engine
