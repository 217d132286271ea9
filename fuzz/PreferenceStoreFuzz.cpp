// The preference file: whatever bytes it holds, the store opens, and what it then saves it
// reads back exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "Require.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzFolder folder("prefs");
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto file = folder.Write("preferences.json", text);

    engine::PreferenceStore first(file);
    // A record the game keeps, and a key the file may already hold.
    const std::string record = R"({"money":120,"version":"0.1.0"})";
    first.SetString("saveFile", record);
    fuzz::Require(!first.HasUnsavedChanges(), "a store in a writable folder saves");
    const std::string kept = first.GetString("language", "-");

    engine::PreferenceStore second(file);
    fuzz::Require(second.GetString("saveFile") == record, "a saved value reads back");
    fuzz::Require(second.GetString("language", "-") == kept, "every key read is saved again");
    return 0;
}
