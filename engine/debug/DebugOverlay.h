#pragma once

namespace engine {

class LogHistory;
class FrameTimes;

// Developer panels drawn over the presented frame by a backend with a window; the headless
// backend has none. While hidden the overlay draws nothing and reads no input; while shown it
// keeps the pointer and the keys that land on its panels from the game.
class DebugOverlay {
public:
    virtual ~DebugOverlay() = default;
    // The log the console panel shows; nullptr takes the panel away. Not owned.
    virtual void SetConsole(LogHistory* history) = 0;
    // The frame times the graph panel shows; nullptr takes the panel away. Not owned.
    virtual void SetGraph(const FrameTimes* times) = 0;
    virtual bool visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

}  // namespace engine
