#pragma once
#include <cstddef>
#include <memory>

#include "engine/debug/LogHistory.h"
#include "engine/object/Component.h"

namespace engine {

// The in-game log console as a scene object: while enabled it keeps the debug log's lines
// and hands them to the window's debug overlay. Without an overlay (headless) it keeps
// nothing and listens to nothing.
class LogConsole : public ComponentOf<LogConsole> {
public:
    LogConsole() = default;
    // A copy keeps its own lines from its own start.
    LogConsole(const LogConsole& other) : ComponentOf(other), capacity(other.capacity) {}

    std::size_t capacity = 5000;  // lines kept; the oldest go first

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Null while no overlay shows the console.
    const LogHistory* history() const { return history_.get(); }

private:
    std::unique_ptr<LogHistory> history_;
};

}  // namespace engine
