/*
 * Keeps string preferences in memory and rewrites the whole JSON file when one changes.
 * Construction takes the lock if there is to be one writer, then reads the file and salvages what
 * it can from damaged text; a damaged or refused file is copied or renamed aside before anything
 * is saved over it. Three pieces of state steer saving: noWrites_ stops it for the rest of the
 * store's life, aside_ holds it back until the old file is kept, and failing_ records that the
 * last save did not succeed. Problems are queued for the caller to take, not logged here.
 */
#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/platform/JsonMembers.h"
#include "engine/platform/TextExcerpt.h"
#include "engine/platform/ValidUtf8.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// The suffix is added to the full name, so the temporary file lies in the target's own folder and
// the final rename never crosses file systems.
fs::path TempFileOf(const fs::path& target) {
    return fs::path(target.string() + ".tmp");
}

// write may take only part of the text, so the loop goes on from done. On false, errno still holds
// the cause for WriteDurably.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

PreferenceText ParsePreferenceText(std::string_view text) {
    PreferenceText parsed;
    const JsonMembers read = ReadJsonMembers(text);
    // The ordered object looks keys up one by one; a file of many keys must not load in
    // quadratic time, so repeats are found here.
    auto& values = parsed.values.get_ref<nlohmann::ordered_json::object_t&>();
    // The keys are views of names owned by read, which outlives the map; each leads to the index
    // of its entry in values.
    std::unordered_map<std::string_view, std::size_t> placeOf;
    if (!read.whole()) {
        parsed.problems.push_back("it " + read.flaw);
        // Trailing bytes follow a complete object, so they cost no key. Load turns this flag into
        // an error, and its absence into a warning.
        parsed.lostKeys = read.shape != JsonMembers::Shape::TrailingBytes;
    }
    auto keep = [&](const std::string& name, nlohmann::ordered_json value) {
        // values.size() is the index a new entry will get. A repeated key keeps its first place
        // but takes the last value: {"a":"1","b":"2","a":"3"} gives a = "3", then b = "2".
        const auto [place, added] = placeOf.try_emplace(name, values.size());
        if (added)
            values.emplace_back(name, std::move(value));
        else
            (values.begin() + static_cast<std::ptrdiff_t>(place->second))->second = std::move(value);
    };
    for (const JsonMember& member : read.members) {
        if (member.nameRead && member.value.is_string()) {
            keep(member.name, member.value);
            continue;
        }
        // Set even when part of a string is salvaged below. A value that is no string at all is
        // dropped without touching an earlier one: {"a":"1","a":5} leaves a = "1".
        parsed.lostKeys = true;
        if (!member.nameRead) {
            parsed.problems.push_back(fmt::format("a key cannot be decoded ({})", TextExcerpt(member.name)));
        } else if (member.raw.front() == '"') {
            // One bad byte must not cost the whole value: the owner of the key reads what is left.
            keep(member.name, LenientJsonString(member.raw));
            parsed.problems.push_back(
                fmt::format("the value under \"{}\" cannot be decoded whole; what cannot is read as U+FFFD",
                            TextExcerpt(member.name)));
        } else {
            parsed.problems.push_back(
                fmt::format("the value under \"{}\" is not a text string", TextExcerpt(member.name)));
        }
    }
    // Handled after the whole members because it stands last in the text, so it replaces an
    // earlier value of the same key.
    if (read.cutString && read.cutString->nameRead) {
        keep(read.cutString->name, LenientJsonString(read.cutString->raw));
        parsed.problems.push_back(
            fmt::format("the value under \"{}\" is kept up to the cut", TextExcerpt(read.cutString->name)));
    }
    return parsed;
}

PreferenceStore::PreferenceStore(fs::path file, Writers writers) : file_(std::move(file)) {
    // The lock must exist before Load, which tries to take it first. Without one, MayWrite goes by
    // noWrites_ alone.
    if (writers == Writers::One) lock_ = std::make_unique<PreferenceStoreLock>(file_);
    Load();
}

OutsideFileRead PreferenceStore::ReadWithRetries() const {
    // A passing failure (an I/O error, too many open files, no memory) is worth a few tries
    // before the start goes on without the file.
    constexpr int kAttempts = 3;
    constexpr auto kPause = std::chrono::milliseconds(30);
    OutsideFileRead read = ReadOutsideFile(file_, kMaxFileBytes);
    // Only Failed is retried; a missing or refused file is returned at once. Three attempts mean
    // at most two pauses, 60 ms in all.
    for (int attempt = 1; attempt < kAttempts && read.status == OutsideFileRead::Status::Failed; ++attempt) {
        std::this_thread::sleep_for(kPause);
        read = ReadOutsideFile(file_, kMaxFileBytes);
    }
    return read;
}

void PreferenceStore::Load() {
    // This comes before any change on disk: if another copy holds the lock, noWrites_ gets set and
    // the temporary file, which that copy may be writing, is left alone.
    if (lock_ && lock_->Take() == PreferenceStoreLock::State::Taken) StopForAnotherCopy();
    if (noWrites_.empty()) {
        std::error_code ec;
        // A write killed before its rename leaves only this behind; FILE itself is whole.
        fs::remove(TempFileOf(file_), ec);
    }

    OutsideFileRead read = ReadWithRetries();
    if (read.status == OutsideFileRead::Status::Missing) return;
    if (read.status == OutsideFileRead::Status::Failed) {
        // Not a damaged file: whatever it holds must still be there for the next start.
        if (noWrites_.empty())
            StopWriting(LogLevel::Error,
                        fmt::format("cannot read {}; playing with the defaults and saving nothing, so the "
                                    "file stays as it is for the next start",
                                    read.error),
                        "the file could not be read, so it is left as it is");
        return;
    }
    if (read.ok()) {
        PreferenceText parsed = ParsePreferenceText(read.text);
        values_ = std::move(parsed.values);
        if (parsed.problems.empty()) return;
        const std::string what =
            fmt::format("PreferenceStore: {}: {}", file_.string(), fmt::join(parsed.problems, "; "));
        // White space alone holds nothing worth keeping, so no copy is made and aside_ is not set.
        if (read.text.find_first_not_of(" \t\r\n") == std::string::npos) {
            Report(LogLevel::Error, what + "; starting empty");
            return;
        }
        // Copying leaves the damaged file in place until Save replaces it. The bytes already read
        // are held so that a later Save can still write the copy if the first try fails.
        aside_ = Aside::Copy;
        asideLevel_ = parsed.lostKeys ? LogLevel::Error : LogLevel::Warning;
        asideReason_ = fmt::format("{}; {} readable {} kept", what, values_.size(),
                                   values_.size() == 1 ? "key is" : "keys are");
        asideBytes_ = std::move(read.text);
    } else {
        // A refused file gave no text to copy, so it is moved away as it is.
        aside_ = Aside::Rename;
        asideLevel_ = LogLevel::Error;
        asideReason_ = "PreferenceStore: " + read.error;
    }
    if (!noWrites_.empty()) {
        // The copy that writes the file keeps it aside if need be.
        Report(asideLevel_, asideReason_);
        aside_ = Aside::None;
        asideBytes_ = std::string();
        return;
    }
    const std::string failed = KeepAside();
    if (!failed.empty()) {
        Report(LogLevel::Error,
               fmt::format("{}; the file cannot be kept aside yet ({}), so nothing is saved over it "
                           "until it can",
                           asideReason_, failed));
    } else {
        // The bytes are safe, so what could be read takes the file's place.
        Save();
    }
}

// noWrites_ is both the flag and the reason quoted in failure_. Nothing clears it, so stopping is
// final for this store. failing_ is left alone, since without a change there is nothing unsaved.
void PreferenceStore::StopWriting(LogLevel level, const std::string& told, std::string why) {
    Report(level, "PreferenceStore: " + told);
    noWrites_ = std::move(why);
}

bool PreferenceStore::MayWrite() {
    if (!noWrites_.empty()) return false;
    if (!lock_) return true;
    // The folder may have been missing when the store loaded; the lock needs it.
    std::error_code ec;
    // An error here is ignored because WriteDurably creates the folder again and reports the
    // failure.
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (lock_->Take() != PreferenceStoreLock::State::Taken) return true;
    StopForAnotherCopy();
    return false;
}

void PreferenceStore::StopForAnotherCopy() {
    StopWriting(LogLevel::Warning,
                fmt::format("another copy of the game is using {}; this one plays without saving",
                            file_.parent_path().string()),
                "another copy of the game writes this folder");
}

// Returns an empty string once nothing stands in the way of saving, otherwise the reason. A
// failure leaves aside_ and asideBytes_ as they were, so the next Save tries again.
std::string PreferenceStore::KeepAside() {
    std::string failed;
    const std::optional<fs::path> free = FreeAsidePath(failed);
    if (!free) return failed;
    const fs::path& aside = *free;
    if (aside_ == Aside::Copy) {
        failed = WriteDurably(aside, asideBytes_);
    } else {
        std::error_code ec;
        fs::rename(file_, aside, ec);
        std::error_code gone;
        // symlink_status does not follow links, so a dangling link still counts as present and the
        // rename error stands.
        if (ec && fs::symlink_status(file_, gone).type() == fs::file_type::not_found) {
            // Gone by itself: nothing is left to keep, or to save over.
            aside_ = Aside::None;
            return {};
        }
        if (ec) failed = ec.message();
    }
    if (!failed.empty()) return failed;
    Report(asideLevel_,
           aside_ == Aside::Copy
               ? fmt::format("{}; the file as it was is copied to {}", asideReason_, aside.string())
               : fmt::format("{}; set aside as {}, starting empty", asideReason_, aside.string()));
    aside_ = Aside::None;
    asideBytes_ = std::string();
    return {};
}

std::optional<fs::path> PreferenceStore::FreeAsidePath(std::string& why) const {
    // Each bad start keeps one copy; a folder holding this many has a fault no copy mends.
    constexpr unsigned kMaxCopies = 1000;
    // The lowest free number wins: with .corrupt-1 and .corrupt-2 present, the result ends in
    // .corrupt-3.
    for (unsigned n = 1; n <= kMaxCopies; ++n) {
        fs::path aside(file_.string() + ".corrupt-" + std::to_string(n));
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(aside, ec).type();
        // Tested before ec, because a missing name can come with an error code set as well.
        if (type == fs::file_type::not_found) return aside;
        if (ec) {
            why = "cannot look at " + aside.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    why = fmt::format("{} copies kept aside already", kMaxCopies);
    return std::nullopt;
}

void PreferenceStore::Report(LogLevel level, std::string text) {
    problems_.push_back({level, std::move(text)});
}

std::vector<PreferenceStore::Problem> PreferenceStore::TakeProblems() {
    return std::exchange(problems_, {});
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(std::string(key));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto found = values_.find(std::string(key));
    if (found == values_.end()) return std::string(fallback);
    // get throws on a value that is not a string; this holds because loading and SetString store
    // nothing but strings.
    return found->get<std::string>();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    bool changed = false;
    std::string safeKey = ToValidUtf8(key, changed);
    std::string safeValue = ToValidUtf8(value, changed);
    if (changed)
        Report(LogLevel::Warning,
               fmt::format("PreferenceStore: '{}' is not valid UTF-8; bad bytes stored as U+FFFD", safeKey));

    auto found = values_.find(safeKey);
    bool same = found != values_.end() && found->get_ref<const std::string&>() == safeValue;
    // An unchanged value normally costs no write. While failing_ is set it does, because the file
    // may lack what memory holds, so setting the same value again acts as a retry.
    if (!same || failing_) {
        values_[safeKey] = safeValue;
        Save();
    }
    // Called whether or not the value changed; an empty third argument means the last save did not
    // fail. It is a view of failure_, which a later Save may change.
    if (observer_) observer_(safeKey, safeValue, failing_ ? std::string_view(failure_) : std::string_view());
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (values_.erase(std::string(key)) == 0) return;
    Save();
}

void PreferenceStore::SetWriteObserver(WriteObserver observer) {
    observer_ = std::move(observer);
}

// Returns true when no failed save is outstanding. Otherwise it tries once more, unless noWrites_
// rules that out. The final error only joins the queue, so TakeProblems has to be called
// afterwards to see it.
bool PreferenceStore::SaveBeforeQuit() {
    if (!failing_) return true;
    if (noWrites_.empty()) Save();
    if (!failing_) return true;
    Report(LogLevel::Error,
           fmt::format("PreferenceStore: quitting with changes {} lacks: {}", file_.string(), failure_));
    return false;
}

void PreferenceStore::Save() {
    // StopWriting has already queued the cause, so only the state is updated here.
    if (!MayWrite()) {
        failing_ = true;
        failure_ = "nothing is saved: " + noWrites_;
        return;
    }
    std::string reason;
    // The old file must be kept before the write below replaces it; if that fails, the write is
    // skipped.
    if (aside_ != Aside::None) {
        const std::string failed = KeepAside();
        if (!failed.empty()) reason = "the unreadable file cannot be kept aside first (" + failed + ")";
    }
    if (reason.empty()) {
        constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
        std::string text = values_.dump(2, ' ', false, kReplace) + "\n";
        // Indentation must not be what pushes a store past the size it reads back.
        if (text.size() > kMaxFileBytes) text = values_.dump(-1, ' ', false, kReplace) + "\n";
        // Reading refuses a file above this same cap, so a larger text is not written and the
        // previous file stays.
        reason = text.size() > kMaxFileBytes
                     ? fmt::format("{} bytes are more than the {} it reads back", text.size(), kMaxFileBytes)
                     : WriteDurably(file_, text);
    }
    if (!reason.empty()) {
        // Only the step from working to failing is reported, so repeated failures do not fill the
        // queue; failure_ still takes the newest reason.
        if (!failing_)
            Report(LogLevel::Error,
                   fmt::format("PreferenceStore: cannot save {}: {}", file_.string(), reason));
        failing_ = true;
        failure_ = "cannot save: " + reason;
    } else if (failing_) {
        Report(LogLevel::Debug, fmt::format("PreferenceStore: saved {} again", file_.string()));
        failing_ = false;
        failure_.clear();
    }
}

// Writes a full temporary file, syncs it, renames it over target and syncs the folder. Without the
// sync before the rename, a power loss could leave target with incomplete data. Returns an empty
// string on success, otherwise the reason.
std::string PreferenceStore::WriteDurably(const fs::path& target, const std::string& text) const {
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();

    const fs::path temp = TempFileOf(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temp.string() + ": " + Reason(errno);
    bool written = WriteAll(fd, text);
    // Saved at once because later calls may overwrite errno; it has meaning only when written is
    // false.
    int error = errno;
    if (written && ::fsync(fd) != 0) {
        written = false;
        error = errno;
    }
    // The descriptor is closed in either case, but a close error counts only if nothing failed
    // earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return "cannot write " + temp.string() + ": " + Reason(error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return "cannot replace " + target.string() + ": " + Reason(error);
    }
    // The rename itself is durable only once the folder entry is on disk.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now target already holds the new text. A failure from here on means the change may not
    // survive a power loss, and Save treats it as not saved.
    if (dir < 0) return "cannot open folder " + folder.string() + ": " + Reason(errno);
    int synced = ::fsync(dir);
    error = errno;
    ::close(dir);
    // EINVAL is let through because some file systems do not support fsync on a folder.
    if (synced != 0 && error != EINVAL) return "cannot sync folder " + folder.string() + ": " + Reason(error);
    return {};
}

}  // namespace engine
