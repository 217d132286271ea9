#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/OutsideFile.h"
#include "engine/platform/PreferenceStoreLock.h"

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
// keeps every key before the cut, bytes after a whole object keep the object. A string value
// that does not decode, or that the end of the text cuts off, is read leniently (see
// LenientJsonString) so that what it holds is not lost with it. No engine needed.
PreferenceText ParsePreferenceText(std::string_view text);

// Persistent strings in one JSON file (an object of string values, keys in insertion order).
// Main thread only. Every write is durable when it returns, or reported and retried.
class PreferenceStore {
public:
    // FAILURE is empty when the file holds the value, otherwise why it does not.
    using WriteObserver =
        std::function<void(std::string_view key, std::string_view value, std::string_view failure)>;
    // One: the file has one writer at a time (a lock beside it); a second store on the same
    // file, in this process or another, reads it but never writes it.
    enum class Writers { Any, One };
    struct Problem {
        LogLevel level;
        std::string text;
    };
    // The largest file the store reads (and writes, so that whatever it writes loads again).
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

    // Loads FILE if it exists, keeping every key that can be read. The bytes of a file that
    // cannot be read whole are kept first, as a copy FILE.corrupt-<n>, and then the readable
    // keys replace the file; what is no file to read (a folder, a FIFO, a device, a file over
    // kMaxFileBytes) is renamed to FILE.corrupt-<n>. Until that is done, no save replaces the
    // file. A file the system cannot open or read (no access, a symlink loop, an I/O error) is
    // tried again a few times; if it still cannot be read, the store starts empty and never
    // writes, so the file is found as it was by the next start. A temporary file left by a
    // killed write is removed. Problems are kept for TakeProblems.
    explicit PreferenceStore(std::filesystem::path file, Writers writers = Writers::Any);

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
    // Told of every SetString (key, stored value, failure), after the save attempt. Not told of
    // deletions.
    void SetWriteObserver(WriteObserver observer);
    const std::filesystem::path& File() const { return file_; }
    // True when memory holds changes the file lacks (the last save failed, or the store may not write).
    bool HasUnsavedChanges() const { return failing_; }
    // At quit: tries once more to write changes the file lacks. False, with a problem saying
    // so, when the file still lacks them.
    bool SaveBeforeQuit();
    // What the store met (loading, keeping a file aside, saving) since the last call, oldest
    // first. The store logs nothing itself: it loads before its owner's log reaches the trace.
    std::vector<Problem> TakeProblems();

private:
    enum class Aside { None, Copy, Rename };

    void Load();
    OutsideFileRead ReadWithRetries() const;
    void Save();
    // False when this store may not write the file (said once, with the reason, when it first applies).
    bool MayWrite();
    // Tells TOLD once; WHY, short, goes with every save that is then not made.
    void StopWriting(LogLevel level, const std::string& told, std::string why);
    void StopForAnotherCopy();
    // Keeps the unreadable file aside as `aside_` says; empty on success, otherwise the reason.
    std::string KeepAside();
    // Empty on success, otherwise the reason.
    std::string WriteDurably(const std::filesystem::path& target, const std::string& text) const;
    // A name FILE.corrupt-<n> that is free; nothing, with the reason in WHY, when none can be found.
    std::optional<std::filesystem::path> FreeAsidePath(std::string& why) const;
    void Report(LogLevel level, std::string text);

    std::filesystem::path file_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    WriteObserver observer_;
    std::unique_ptr<PreferenceStoreLock> lock_;
    bool failing_ = false;
    // Why the file lacks the latest changes, while failing_.
    std::string failure_;
    // Why this store never writes; empty while it may.
    std::string noWrites_;
    std::vector<Problem> problems_;
    // The file as it was, until it is kept aside: what is wrong with it and, for a copy, its bytes.
    Aside aside_ = Aside::None;
    LogLevel asideLevel_ = LogLevel::Error;
    std::string asideReason_;
    std::string asideBytes_;
};

}  // namespace engine
