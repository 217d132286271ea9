#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/platform/Log.h"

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

// Empty on success, otherwise the reason.
std::string ReadWholeFile(const fs::path& file, std::string& text) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Reason(errno);
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string reason = Reason(errno);
            ::close(fd);
            return reason;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return {};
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

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    Load();
}

fs::path PreferenceStore::TempFile() const {
    return fs::path(file_.string() + ".tmp");
}

void PreferenceStore::Load() {
    std::error_code ec;
    // A write killed before its rename leaves only this behind; FILE itself is whole.
    fs::remove(TempFile(), ec);

    fs::file_status status = fs::status(file_, ec);
    if (status.type() == fs::file_type::not_found) return;

    std::string text;
    std::string reason = ec ? ec.message() : ReadWholeFile(file_, text);
    if (!reason.empty()) return SetAside("cannot be read: " + reason);

    nlohmann::ordered_json parsed;
    try {
        parsed = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return SetAside(std::string("is not valid JSON: ") + e.what());
    }
    if (!parsed.is_object()) return SetAside("is not a JSON object");
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string()) return SetAside("has a value that is not a string, under '" + key + "'");
    }
    values_ = std::move(parsed);
}

void PreferenceStore::SetAside(const std::string& reason) {
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = fs::path(file_.string() + ".corrupt-" + std::to_string(n));
        if (fs::symlink_status(aside, ec).type() == fs::file_type::not_found) break;
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        Log::Error("PreferenceStore: {} {}; it could not be set aside ({}), starting empty", file_.string(),
                   reason, ec.message());
    } else {
        Log::Error("PreferenceStore: {} {}; set aside as {}, starting empty", file_.string(), reason,
                   aside.string());
    }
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
        Log::Warning("PreferenceStore: '{}' is not valid UTF-8; bad bytes stored as U+FFFD", safeKey);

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
    std::string text = values_.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::string reason = WriteDurably(text);
    if (!reason.empty()) {
        if (!failing_) Log::Error("PreferenceStore: cannot save {}: {}", file_.string(), reason);
        failing_ = true;
    } else if (failing_) {
        Log::Debug("PreferenceStore: saved {} again", file_.string());
        failing_ = false;
    }
}

std::string PreferenceStore::WriteDurably(const std::string& text) const {
    fs::path folder = file_.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();

    fs::path temp = TempFile();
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
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return "cannot replace the file: " + Reason(error);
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
