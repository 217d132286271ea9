/*
 * Looks up the boot controller by object name at start and routes clip events by exact string
 * match; the reference stays null when the object or its component is absent.
 */
#include "game/core/AnimEvent.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

void AnimEvent::Start() {
    engine::GameObject* found = gameObject().world().Find("Core");
    core = found ? found->GetComponent<Core>() : nullptr;
}

void AnimEvent::OnAnimationEvent(std::string_view function, std::string_view) {
    if (function == "ReturnEvent")
        ReturnEvent();
    else if (function == "OnComplete_Logo")
        OnComplete_Logo();
    else if (function == "OnComplete_Opening")
        OnComplete_Opening();
    else if (function == "Tutorial_Exit")
        Tutorial_Exit();
}
