/*
 * Feeds frame lengths to a buffer that the overlay reads through a raw pointer, so the pointer is
 * withdrawn before the buffer is freed.
 */
#include "engine/debug/FpsGraph.h"

#include "engine/Engine.h"
#include "engine/debug/DebugOverlay.h"

namespace engine {

void FpsGraph::OnEnable() {
    DebugOverlay* overlay = engine().backend.Overlay();
    if (!overlay) return;
    // The buffer outlives a disable, so windowSeconds is read only when it is first made.
    if (!times_) times_ = std::make_unique<FrameTimes>(windowSeconds);
    overlay->SetGraph(times_.get());
    shown_ = true;
}

void FpsGraph::OnDisable() {
    if (!shown_) return;
    shown_ = false;
    if (DebugOverlay* overlay = engine().backend.Overlay()) overlay->SetGraph(nullptr);
}

void FpsGraph::OnDestroy() {
    OnDisable();
    times_.reset();
}

void FpsGraph::Update() {
    if (shown_) times_->Add(engine().time.unscaledDelta);
}

}  // namespace engine
