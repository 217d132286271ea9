/*
 * Connects a log history to the overlay while enabled; the kept lines survive a disable and are
 * freed on destruction.
 */
#include "engine/debug/LogConsole.h"

#include "engine/Engine.h"
#include "engine/debug/DebugOverlay.h"

namespace engine {

void LogConsole::OnEnable() {
    DebugOverlay* overlay = engine().backend.Overlay();
    if (!overlay) return;
    if (!history_) history_ = std::make_unique<LogHistory>(capacity);
    history_->Listen();
    overlay->SetConsole(history_.get());
}

void LogConsole::OnDisable() {
    if (!history_) return;
    history_->StopListening();
    if (DebugOverlay* overlay = engine().backend.Overlay()) overlay->SetConsole(nullptr);
}

void LogConsole::OnDestroy() {
    // The overlay must let go of its pointer before the history is freed.
    OnDisable();
    history_.reset();
}

}  // namespace engine
