#pragma once
#include "engine/object/Component.h"
#include "engine/tween/TweenHandle.h"

// Each time its object is shown, its picture dissolves in: drives the SetDissloveValue beside
// it from 1 (gone) to 0 (whole). On game time, so a pause holds it.
class DissolveIn : public engine::ComponentOf<DissolveIn> {
public:
    DissolveIn() = default;
    // A copy dissolves in on its own.
    DissolveIn(const DissolveIn& other) : ComponentOf(other), duration(other.duration), delay(other.delay) {}

    float duration = 0.45f;
    float delay = 0;

    void OnEnable() override;

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    engine::TweenHandle reveal_;
};
