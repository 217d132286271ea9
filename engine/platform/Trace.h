#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// When an event happened: presented frame number, scaled game time, unscaled time (seconds).
struct TraceClock {
    std::uint64_t frame = 0;
    double t = 0;
    double real = 0;
};

// Observable outputs as JSON lines: {"frame":..,"t":..,"real":..,"kind":..,<fields in order>}.
// Knows no kind itself except "log" (see CaptureLog). Same events in, same bytes out.
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Starts writing to FILE (truncates; replaces a file opened before). false, with a logged
    // error naming the path and the reason, when it cannot be opened.
    bool OpenFile(const std::filesystem::path& file);
    // Stops writing to the file (recording is unaffected). false when a line since OpenFile could
    // not be written (logged when it failed) or the file did not close cleanly (logged here);
    // true when none is open.
    bool CloseFile();
    // Read at every Emit, on the emitting thread; must not emit. Without one, every stamp is 0.
    void SetClock(std::function<TraceClock()> clock);
    // Keeps emitted events in memory (tests, headless).
    void SetRecording(bool on);
    // While on, every log line (all levels) is emitted as kind "log" with "level" and "text".
    void CaptureLog(bool on);
    // Log lines are taken only while `gate` says so (the engine's own, with two engines in one
    // process). Read on the logging thread; must not log.
    void SetLogGate(std::function<bool()> gate);

    // Thread-safe. One whole line per event, flushed at once so a killed process keeps it.
    // FIELDS is an object (a null means none; any other value goes under "value"); a field
    // named frame, t, real or kind is dropped because the stamp owns those names.
    void Emit(std::string_view kind, nlohmann::ordered_json fields = nullptr);

    // Recorded events, in emission order, all of them or those of one kind. Thread-safe.
    std::vector<nlohmann::ordered_json> Events(std::string_view kind = {}) const;
    void ClearRecorded();
    // A file is open or recording is on (callers may skip building fields otherwise).
    bool IsActive() const;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    mutable std::mutex mutex_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::filesystem::path path_;
    bool writeFailing_ = false;  // the last write failed: the next failure is not logged again
    bool linesLost_ = false;     // some write since OpenFile failed
    bool recording_ = false;
    int logSink_ = 0;
    std::function<TraceClock()> clock_;
    std::function<bool()> logGate_;
    std::vector<nlohmann::ordered_json> recorded_;
};

}  // namespace engine
