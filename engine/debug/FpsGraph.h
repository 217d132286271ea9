#pragma once
#include <memory>

#include "engine/debug/FrameTimes.h"
#include "engine/object/Component.h"

namespace engine {

// The FPS graph as a scene object: while enabled it notes every frame's real length and hands
// the last few seconds to the window's debug overlay. Without an overlay (headless) it notes
// nothing.
class FpsGraph : public ComponentOf<FpsGraph> {
public:
    FpsGraph() = default;
    // A copy notes its own frames from its own start.
    FpsGraph(const FpsGraph& other) : ComponentOf(other), windowSeconds(other.windowSeconds) {}

    double windowSeconds = 5;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // Null while no overlay shows the graph.
    const FrameTimes* times() const { return times_.get(); }

private:
    std::unique_ptr<FrameTimes> times_;
    bool shown_ = false;
};

}  // namespace engine
