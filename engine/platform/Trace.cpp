/*
 * Turns events into JSON objects stamped with frame, times and kind, then writes them as lines to
 * a file, keeps them in memory, or both. Log lines can be fed in through a sink that calls Emit.
 * mutex_ guards the shared state but is released before the clock, the gate or Log is called,
 * because those may lead back into this object.
 */
#include "engine/platform/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Microseconds are enough to order events and keep the text short and stable.
double Micro(double seconds) {
    // JSON has no form for NaN or infinity, so they become 0. Otherwise 0.12345678 becomes
    // 0.123457.
    if (!std::isfinite(seconds)) return 0;
    return std::round(seconds * 1e6) / 1e6;
}

// Names Emit fills in itself; a caller's field with one of them is dropped rather than overwriting
// the stamp.
bool IsStampName(const std::string& key) {
    return key == "frame" || key == "t" || key == "real" || key == "kind";
}

}  // namespace

// The sink holds `this`, so it must be gone before the members are. RemoveSink also waits for a
// call in progress.
Trace::~Trace() {
    CaptureLog(false);
}

bool Trace::OpenFile(const std::filesystem::path& file) {
    // Opened before anything is replaced, so a failure leaves the current file in use.
    std::FILE* opened = std::fopen(file.c_str(), "wb");
    if (!opened) {
        int error = errno;
        Log::Error("Trace: cannot open {}: {}", file.string(), std::strerror(error));
        return false;
    }
    std::lock_guard lock(mutex_);
    file_.reset(opened);
    path_ = file;
    writeFailing_ = false;
    linesLost_ = false;
    return true;
}

bool Trace::CloseFile() {
    std::filesystem::path path;
    bool lost = false;
    int error = 0;
    {
        std::lock_guard lock(mutex_);
        // Ownership is taken out first, so a second call finds no file and returns true.
        std::FILE* file = file_.release();
        if (!file) return true;
        // Lines are flushed as they go, yet some disks (network, quota) only refuse at close.
        const bool closed = std::fclose(file) == 0;
        error = closed ? 0 : errno;
        lost = linesLost_ || !closed;
        path = path_;
    }
    // Logged outside the lock: the log may feed this very trace.
    if (error != 0) Log::Error("Trace: cannot close {}: {}", path.string(), std::strerror(error));
    return !lost;
}

void Trace::SetLogGate(std::function<bool()> gate) {
    std::lock_guard lock(mutex_);
    logGate_ = std::move(gate);
}

void Trace::SetClock(std::function<TraceClock()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void Trace::SetRecording(bool on) {
    std::lock_guard lock(mutex_);
    recording_ = on;
}

void Trace::CaptureLog(bool on) {
    // Log calls sinks under its own lock, so the sink is added and removed outside ours.
    int sink = 0;
    {
        std::lock_guard lock(mutex_);
        // Asking for the state already in force does nothing. When turning off, the swap takes the
        // id and leaves 0.
        if (on == (logSink_ != 0)) return;
        std::swap(sink, logSink_);
    }
    if (on) {
        int added = Log::AddSink([this](LogLevel level, std::string_view text) {
            std::function<bool()> gate;
            {
                std::lock_guard lock(mutex_);
                gate = logGate_;
            }
            if (gate && !gate()) return;
            Emit("log", {{"level", LogLevelName(level)}, {"text", text}});
        });
        std::lock_guard lock(mutex_);
        logSink_ = added;
    } else {
        // Holding mutex_ here could deadlock: a running sink holds Log's lock and needs mutex_,
        // while this call waits for Log's lock.
        Log::RemoveSink(sink);
    }
}

void Trace::Emit(std::string_view kind, nlohmann::ordered_json fields) {
    std::function<TraceClock()> clock;
    {
        std::lock_guard lock(mutex_);
        // An inactive trace returns before it pays for the clock and the JSON text.
        if (!file_ && !recording_) return;
        clock = clock_;
    }
    TraceClock now = clock ? clock() : TraceClock{};

    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["frame"] = now.frame;
    event["t"] = Micro(now.t);
    event["real"] = Micro(now.real);
    event["kind"] = kind;
    // Object fields are merged into the event, null adds nothing, and another value goes under
    // "value": 5 gives "value":5.
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) {
            if (!IsStampName(key)) event[key] = std::move(value);
        }
    } else if (!fields.is_null()) {
        event["value"] = std::move(fields);
    }
    // Bad UTF-8 (a log line of raw bytes) is replaced rather than thrown.
    std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';

    std::string failedPath;
    int failedError = 0;
    {
        std::lock_guard lock(mutex_);
        if (file_) {
            bool ok = std::fwrite(line.data(), 1, line.size(), file_.get()) == line.size() &&
                      std::fflush(file_.get()) == 0;
            // Only the first failure of a streak is logged. writeFailing_ is set before that, so
            // if the error line returns through the sink and fails too, it logs nothing more.
            if (!ok && !writeFailing_) {
                failedError = errno;
                failedPath = path_.string();
            }
            writeFailing_ = !ok;
            // Unlike writeFailing_, this stays set after a later success, so CloseFile still
            // returns false.
            linesLost_ = linesLost_ || !ok;
        }
        // Moved only after the line was built from it; the recorded event keeps the original
        // bytes, without replacements.
        if (recording_) recorded_.push_back(std::move(event));
    }
    // Logged outside the lock: the log may feed this very trace.
    if (!failedPath.empty()) Log::Error("Trace: cannot write {}: {}", failedPath, std::strerror(failedError));
}

std::vector<nlohmann::ordered_json> Trace::Events(std::string_view kind) const {
    std::lock_guard lock(mutex_);
    if (kind.empty()) return recorded_;
    std::vector<nlohmann::ordered_json> matching;
    for (const auto& event : recorded_) {
        // Emit stores a string under "kind" in every event, which this typed access relies on.
        if (event["kind"].get_ref<const std::string&>() == kind) matching.push_back(event);
    }
    return matching;
}

void Trace::ClearRecorded() {
    std::lock_guard lock(mutex_);
    recorded_.clear();
}

bool Trace::IsActive() const {
    std::lock_guard lock(mutex_);
    return file_ || recording_;
}

}  // namespace engine
