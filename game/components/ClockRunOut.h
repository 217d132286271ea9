#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/platform/Assets.h"

// The reaction-time icon reads as a clock running out. While it shows, its face steps through
// `frames` from full to empty over the icon's whole time on screen, which the drop time sets
// (it grows half a drop time after the landing and is gone at the time-out, 0.95 drop times
// later), and for the last quarter it rings, rocking. Its size stays the game manager's.
class ClockRunOut : public engine::ComponentOf<ClockRunOut> {
public:
    std::vector<engine::AssetId> frames;  // the sprite's faces, from all the time left to none
    float ringAngle = 12;                 // degrees either way
    float ringRate = 7;                   // rocks per second

    void Update() override;

private:
    float shown_ = 0;  // seconds of game time the icon has been showing
};
