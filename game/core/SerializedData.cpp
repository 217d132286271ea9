/*
 * Passes load, save and first-open calls from the record to the SaveLoadSystem on its parent
 * object, which is looked up afresh on each call.
 */
#include "game/core/SerializedData.h"

#include "engine/object/GameObject.h"
#include "engine/object/LinkCheck.h"
#include "engine/platform/Log.h"
#include "game/core/SaveLoadSystem.h"

namespace {
// Null without a parent or without the component on it; Controller relies on a non-null result,
// which CheckLinks verifies.
SaveLoadSystem* ControllerOf(const engine::Transform& record) {
    const engine::Transform* parent = record.parent();
    return parent ? parent->gameObject().GetComponent<SaveLoadSystem>() : nullptr;
}
}  // namespace

SaveLoadSystem& SerializedData::Controller() const {
    return *ControllerOf(transform());
}

void SerializedData::DoLoad() {
    Controller().DoLoad();
}

void SerializedData::DoSave() {
    Controller().DoSave();
}

void SerializedData::FirstEvent() {
    Controller().firstOpenEvent.Invoke();
    engine::Log::Debug("AA");
}

void SerializedData::CheckLinks(engine::LinkCheck& check) const {
    check.Need(ControllerOf(transform()) != nullptr, "SaveLoadSystem on its parent object");
}
