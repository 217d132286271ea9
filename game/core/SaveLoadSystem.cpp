#include "game/core/SaveLoadSystem.h"

#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/RecordText.h"

engine::Routine SaveLoadSystem::Init() {
    const std::string appVersion = engine().platform.version();
    if (engine().prefs().HasKey(kSaveKey)) {
        DoLoad();
        if (data->version != appVersion) {
            if (updateVersionEvent.HasHandlers()) updateVersionEvent.Invoke();
            data->version = appVersion;
            DoSave();
        }
    } else {
        if (firstOpenEvent.HasHandlers()) firstOpenEvent.Invoke();
        data->version = appVersion;
        DoSave();
    }
    while (data->version != engine().platform.version()) co_await engine::NextFrame{};
}

void SaveLoadSystem::DoLoad() {
    engine::PreferenceStore& prefs = engine().prefs();
    if (!prefs.HasKey(kSaveKey)) return;
    const std::string text = prefs.GetString(kSaveKey);
    const std::vector<std::string> problems = ReadRecordText(text, *data);
    if (problems.empty()) return;
    engine::Log::Warning("Save record: {}.{}", fmt::join(problems, "; "), KeepUnreadable(text));
}

std::string SaveLoadSystem::KeepUnreadable(const std::string& text) {
    // An empty text holds nothing worth keeping, and must not replace a copy kept earlier.
    if (text.empty()) return {};
    // A record is a few hundred bytes. A text far larger is not one, and a whole second copy
    // of it could push the store past the size it reads back.
    constexpr std::size_t kMaxKept = 64 * 1024;
    const std::string kept = text.substr(0, kMaxKept);
    engine::PreferenceStore& prefs = engine().prefs();
    if (prefs.GetString(kUnreadableKey) != kept) prefs.SetString(kUnreadableKey, kept);
    if (kept.size() < text.size())
        return fmt::format(" The first {} bytes of the stored text ({} in all) are kept under \"{}\".",
                           kept.size(), text.size(), kUnreadableKey);
    return fmt::format(" The stored text is kept under \"{}\".", kUnreadableKey);
}

void SaveLoadSystem::DoSave() {
    std::vector<std::string> warnings;
    const std::string text = WriteRecordText(*data, warnings);
    for (const std::string& warning : warnings) engine::Log::Warning("Save record: {}.", warning);
    engine().prefs().SetString(kSaveKey, text);
}

void SaveLoadSystem::CheckLinks(engine::LinkCheck& check) const {
    check.Need(data, "data");
}
