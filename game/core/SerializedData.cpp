/*
 * Relays load, save and first-open requests from the saved record to the SaveLoadSystem on the
 * parent object; when none is found there, the request is dropped.
 */
#include "game/core/SerializedData.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "game/core/SaveLoadSystem.h"

// Looks the controller up afresh on each call and may return null, so callers must check; the flag
// keeps the warning to one per component.
SaveLoadSystem* SerializedData::Controller() {
    engine::Transform* parent = transform().parent();
    SaveLoadSystem* controller = parent ? parent->gameObject().GetComponent<SaveLoadSystem>() : nullptr;
    if (!controller && !reportedNoController_) {
        reportedNoController_ = true;
        engine::Log::Warning("SerializedData on \"{0}\": no SaveLoadSystem on its parent object",
                             gameObject().name());
    }
    return controller;
}

void SerializedData::DoLoad() {
    if (SaveLoadSystem* controller = Controller()) controller->DoLoad();
}

void SerializedData::DoSave() {
    if (SaveLoadSystem* controller = Controller()) controller->DoSave();
}

void SerializedData::FirstEvent() {
    if (SaveLoadSystem* controller = Controller()) controller->firstOpenEvent.Invoke();
    engine::Log::Debug("AA");
}
