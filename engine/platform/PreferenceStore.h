#pragma once
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Persistent strings in one JSON file (an object of string values, keys in insertion order).
// Main thread only. Every write is durable when it returns, or logged and retried.
class PreferenceStore {
public:
    using WriteObserver = std::function<void(std::string_view key, std::string_view value)>;

    // Loads FILE if it exists. An unreadable or corrupt file is logged (path and reason),
    // set aside as FILE.corrupt-<n>, and the store starts empty. A temporary file left by a
    // killed write is removed.
    explicit PreferenceStore(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    // The value of KEY, or FALLBACK when there is none.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // Durable when it returns: the whole store goes to a temporary file in the same folder,
    // fsynced, renamed over FILE, and the folder fsynced. A failure (unwritable folder, disk
    // full) is logged once per failure streak with the path and reason; the value stays in
    // memory and the next write retries the whole store. Text that is not valid UTF-8 is
    // stored with U+FFFD in place of the bad bytes (and a warning).
    void SetString(std::string_view key, std::string_view value);
    // Removes KEY and saves like SetString. No effect (and no write) when KEY is absent.
    void DeleteKey(std::string_view key);
    // Told of every SetString (key and stored value), after the save attempt. Not told of deletions.
    void SetWriteObserver(WriteObserver observer);
    const std::filesystem::path& File() const { return file_; }
    // True when the last save failed and memory holds changes the file lacks.
    bool HasUnsavedChanges() const { return failing_; }

private:
    void Load();
    void SetAside(const std::string& reason);
    void Save();
    // Empty on success, otherwise the reason.
    std::string WriteDurably(const std::string& text) const;
    std::filesystem::path TempFile() const;

    std::filesystem::path file_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    WriteObserver observer_;
    bool failing_ = false;
};

}  // namespace engine
