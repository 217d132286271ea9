#pragma once
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/Core.h"

// Receives the boot animations' clip events. The receivers do nothing: the events mark
// moments of the logo and the opening for whoever wants to hook them later.
class AnimEvent : public engine::ComponentOf<AnimEvent> {
public:
    // The boot controller, found on the object named "Core" when this component starts.
    engine::Ref<Core> core;

    void ReturnEvent() {}
    void OnComplete_Logo() {}
    void OnComplete_Opening() {}
    void Tutorial_Exit() {}

    void Start() override;
    // Hands an event to the receiver of that name; other names are ignored.
    void OnAnimationEvent(std::string_view function, std::string_view argument) override;
};
