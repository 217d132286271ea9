#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

// What can be read of a preference file's text.
struct PreferenceText {
    // The keys whose values are strings, in file order (the last of a repeated key wins).
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // What could not be read, in plain English; empty when the text is one whole object of strings.
    std::vector<std::string> problems;
    // Some problem may have cost keys (not only bytes after a whole object).
    bool lostKeys = false;
};

// Reads a preference file's text key by key: a bad value loses only its key, a cut-off text
// keeps every key before the cut, bytes after a whole object keep the object. No engine needed.
PreferenceText ParsePreferenceText(std::string_view text);

// Persistent strings in one JSON file (an object of string values, keys in insertion order).
// Main thread only. Every write is durable when it returns, or reported and retried.
class PreferenceStore {
public:
    using WriteObserver = std::function<void(std::string_view key, std::string_view value)>;
    struct Problem {
        LogLevel level;
        std::string text;
    };
    // The largest file the store reads (and writes, so that whatever it writes loads again).
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

    // Loads FILE if it exists, keeping every key that can be read. The bytes of a file that
    // cannot be read whole are kept first, as a copy FILE.corrupt-<n>, and then the readable
    // keys replace the file; what cannot be read at all (a folder, a FIFO, a device, a file over
    // kMaxFileBytes) is renamed to FILE.corrupt-<n>. Until that is done, no save replaces the
    // file. A temporary file left by a killed write is removed. Problems are kept for TakeProblems.
    explicit PreferenceStore(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    // The value of KEY, or FALLBACK when there is none.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // Durable when it returns: the whole store goes to a temporary file in the same folder,
    // fsynced, renamed over FILE, and the folder fsynced. A failure (unwritable folder, disk
    // full) is reported once per failure streak with the path and reason; the value stays in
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
    // What the store met (loading, keeping a file aside, saving) since the last call, oldest
    // first. The store logs nothing itself: it loads before its owner's log reaches the trace.
    std::vector<Problem> TakeProblems();

private:
    enum class Aside { None, Copy, Rename };

    void Load();
    void Save();
    // Keeps the unreadable file aside as `aside_` says; empty on success, otherwise the reason.
    std::string KeepAside();
    // Empty on success, otherwise the reason.
    std::string WriteDurably(const std::filesystem::path& target, const std::string& text) const;
    std::filesystem::path FreeAsidePath() const;
    void Report(LogLevel level, std::string text);

    std::filesystem::path file_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    WriteObserver observer_;
    bool failing_ = false;
    std::vector<Problem> problems_;
    // The file as it was, until it is kept aside: what is wrong with it and, for a copy, its bytes.
    Aside aside_ = Aside::None;
    LogLevel asideLevel_ = LogLevel::Error;
    std::string asideReason_;
    std::string asideBytes_;
};

}  // namespace engine
