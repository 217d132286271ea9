#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/platform/JsonMembers.h"
#include "engine/platform/OutsideFile.h"
#include "engine/platform/TextExcerpt.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Same rules as the JSON reader (RFC 3629), so whatever is saved loads again; each bad byte
// becomes U+FFFD.
std::string ToValidUtf8(std::string_view text, bool& changed) {
    std::string out;
    out.reserve(text.size());
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = byte(i);
        std::size_t length = c < 0x80                   ? 1
                             : (c >= 0xC2 && c <= 0xDF) ? 2
                             : (c >= 0xE0 && c <= 0xEF) ? 3
                             : (c >= 0xF0 && c <= 0xF4) ? 4
                                                        : 0;
        bool ok = length != 0 && i + length <= text.size();
        if (ok && length >= 2) {
            unsigned char low = 0x80, high = 0xBF;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
            ok = byte(i + 1) >= low && byte(i + 1) <= high;
            for (std::size_t k = 2; ok && k < length; ++k) ok = byte(i + k) >= 0x80 && byte(i + k) <= 0xBF;
        }
        if (ok) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            changed = true;
            ++i;
        }
    }
    return out;
}

fs::path TempFileOf(const fs::path& target) {
    return fs::path(target.string() + ".tmp");
}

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
    std::unordered_map<std::string_view, std::size_t> placeOf;
    if (!read.whole()) {
        parsed.problems.push_back("it " + read.flaw);
        parsed.lostKeys = read.shape != JsonMembers::Shape::TrailingBytes;
    }
    for (const JsonMember& member : read.members) {
        if (member.nameRead && member.value.is_string()) {
            const auto [place, added] = placeOf.try_emplace(member.name, values.size());
            if (added)
                values.emplace_back(member.name, member.value);
            else
                (values.begin() + static_cast<std::ptrdiff_t>(place->second))->second = member.value;
            continue;
        }
        parsed.lostKeys = true;
        if (!member.nameRead)
            parsed.problems.push_back(fmt::format("a key cannot be decoded ({})", TextExcerpt(member.name)));
        else
            parsed.problems.push_back(
                fmt::format("the value under \"{}\" {}", TextExcerpt(member.name),
                            member.raw.front() == '"' ? "cannot be decoded" : "is not a text string"));
    }
    return parsed;
}

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    Load();
}

void PreferenceStore::Load() {
    std::error_code ec;
    // A write killed before its rename leaves only this behind; FILE itself is whole.
    fs::remove(TempFileOf(file_), ec);

    OutsideFileRead read = ReadOutsideFile(file_, kMaxFileBytes);
    if (read.status == OutsideFileRead::Status::Missing) return;
    if (read.ok()) {
        PreferenceText parsed = ParsePreferenceText(read.text);
        values_ = std::move(parsed.values);
        if (parsed.problems.empty()) return;
        const std::string what =
            fmt::format("PreferenceStore: {}: {}", file_.string(), fmt::join(parsed.problems, "; "));
        if (read.text.find_first_not_of(" \t\r\n") == std::string::npos) {
            Report(LogLevel::Error, what + "; starting empty");
            return;
        }
        aside_ = Aside::Copy;
        asideLevel_ = parsed.lostKeys ? LogLevel::Error : LogLevel::Warning;
        asideReason_ = fmt::format("{}; {} readable {} kept", what, values_.size(),
                                   values_.size() == 1 ? "key is" : "keys are");
        asideBytes_ = std::move(read.text);
    } else {
        aside_ = Aside::Rename;
        asideLevel_ = LogLevel::Error;
        asideReason_ = "PreferenceStore: " + read.error;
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

std::string PreferenceStore::KeepAside() {
    const fs::path aside = FreeAsidePath();
    std::string failed;
    if (aside_ == Aside::Copy) {
        failed = WriteDurably(aside, asideBytes_);
    } else {
        std::error_code ec;
        fs::rename(file_, aside, ec);
        std::error_code gone;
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

fs::path PreferenceStore::FreeAsidePath() const {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path aside(file_.string() + ".corrupt-" + std::to_string(n));
        if (fs::symlink_status(aside, ec).type() == fs::file_type::not_found) return aside;
    }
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
    if (!same || failing_) {
        values_[safeKey] = safeValue;
        Save();
    }
    if (observer_) observer_(safeKey, safeValue);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (values_.erase(std::string(key)) == 0) return;
    Save();
}

void PreferenceStore::SetWriteObserver(WriteObserver observer) {
    observer_ = std::move(observer);
}

void PreferenceStore::Save() {
    std::string reason;
    if (aside_ != Aside::None) {
        const std::string failed = KeepAside();
        if (!failed.empty()) reason = "the unreadable file cannot be kept aside first (" + failed + ")";
    }
    if (reason.empty()) {
        constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
        std::string text = values_.dump(2, ' ', false, kReplace) + "\n";
        // Indentation must not be what pushes a store past the size it reads back.
        if (text.size() > kMaxFileBytes) text = values_.dump(-1, ' ', false, kReplace) + "\n";
        reason = text.size() > kMaxFileBytes
                     ? fmt::format("{} bytes are more than the {} it reads back", text.size(), kMaxFileBytes)
                     : WriteDurably(file_, text);
    }
    if (!reason.empty()) {
        if (!failing_)
            Report(LogLevel::Error,
                   fmt::format("PreferenceStore: cannot save {}: {}", file_.string(), reason));
        failing_ = true;
    } else if (failing_) {
        Report(LogLevel::Debug, fmt::format("PreferenceStore: saved {} again", file_.string()));
        failing_ = false;
    }
}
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
    int error = errno;
    if (written && ::fsync(fd) != 0) {
        written = false;
        error = errno;
    }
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
    if (dir < 0) return "cannot open folder " + folder.string() + ": " + Reason(errno);
    int synced = ::fsync(dir);
    error = errno;
    ::close(dir);
    if (synced != 0 && error != EINVAL) return "cannot sync folder " + folder.string() + ": " + Reason(error);
    return {};
}

}  // namespace engine
