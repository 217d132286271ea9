#pragma once
#include "app/ScriptedInput.h"
#include "engine/platform/Backend.h"

// Feeds a --input script into the frame's platform events, scaling the script's
// 414 x 896 window coordinates to the real window.
class ScriptFeeder {
public:
    explicit ScriptFeeder(ScriptedInput script) : script_(std::move(script)) {}
    void Feed(double unscaledTime, engine::Vec2 windowSize, engine::PlatformEvents& events);
    bool Finished() const { return script_.Finished(); }

private:
    ScriptedInput script_;
    ScriptedFrameInput frame_;
};
