#pragma once
#include <string>
#include <string_view>

#include "engine/object/Hook.h"
#include "engine/object/ManagerOf.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/SerializedData.h"

// Keeps the one live save record and stores it as JSON text under the preference key
// "saveFile". Tells the game, through its two hooks, about a first start or an app update.
class SaveLoadSystem : public engine::ManagerOf<SaveLoadSystem> {
public:
    // Preference keys: the record, and where a text that could not be read is kept aside.
    static constexpr std::string_view kSaveKey = "saveFile";
    static constexpr std::string_view kUnreadableKey = "saveFile.unreadable";

    // The live record (a component on a child object), read and written in place.
    engine::Ref<SerializedData> data;
    // `Instance().data`: the live record, for every part of the game that reads or changes it.
    static SerializedData& LiveRecord() { return *Instance().data; }
    // Raised on the first start on this device (no stored record).
    engine::Hook firstOpenEvent;
    // Raised when the stored record was written by another app version.
    engine::Hook updateVersionEvent;

    // The start-up routine: loads the record, or on a first start resets and saves it; then
    // stamps the app version. Ends in the frame it is started.
    engine::Routine Init();
    // Overwrites the live record, member by member, from the stored text. What cannot be read
    // keeps its current value; the unreadable text (up to 64 KiB of it) is kept under
    // kUnreadableKey first.
    void DoLoad();
    // Stores the live record under "saveFile"; durable when it returns.
    void DoSave();

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Sets TEXT aside under kUnreadableKey; returns the sentence telling where, or "".
    std::string KeepUnreadable(const std::string& text);
};
