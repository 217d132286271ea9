#pragma once
#include <optional>
#include <string>

#include "app/ScriptedInput.h"
#include "engine/platform/Backend.h"

namespace engine {
class Engine;
}

// Feeds a --input script into the frame's platform events, scaling the script's
// 414 x 896 window coordinates to the real window and turning a tap on a name into a press
// and a release at the centre of the active object of that name.
class ScriptFeeder {
public:
    explicit ScriptFeeder(ScriptedInput script) : script_(std::move(script)) {}
    void Feed(engine::Engine& engine, engine::PlatformEvents& events);
    bool Finished() const { return script_.Finished(); }
    // Set once a tap named no active object: "FILE:LINE: ..."; the app stops on it.
    const std::optional<std::string>& Failure() const { return failure_; }

private:
    ScriptedInput script_;
    ScriptedFrameInput frame_;
    std::optional<std::string> failure_;
};
