#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Backend.h"

// One pointer change in window pixels, top-left origin, in the 414 x 896 script window; or a
// tap on the object named `target`, wherever it is (`line` is "FILE:LINE" of the script).
struct PointerSample {
    enum class Kind { Down, Move, Up, Tap } kind;
    float x, y;
    std::string target = {}, line = {};
};

// What the script feeds into one frame.
struct ScriptedFrameInput {
    std::vector<PointerSample> pointer;
    std::vector<engine::ButtonInput> keys;  // SDL key names as the window reports them ("Return")
};

// The --input file: "TIME KIND ARGS" per line, TIME in seconds of unscaled time since start,
// non-decreasing. Kinds: down/move/up/click X Y, swipe X1 Y1 X2 Y2 DURATION, key NAME (an SDL
// key name, any case; pressed and released at once), keydown NAME and keyup NAME (held between),
// tap NAME (an object's name, or a path "Parent/Child").
class ScriptedInput {
public:
    static constexpr float kWidth = 414;
    static constexpr float kHeight = 896;
    // Far more than any hand-written or recorded script; a larger file is refused, not read.
    static constexpr std::size_t kMaxBytes = 8 << 20;

    // Reads and parses FILE, a regular file of at most kMaxBytes (a FIFO or a device is refused
    // without waiting on it); on failure std::nullopt and ERROR is "FILE:LINE: reason" (or
    // "FILE: reason" when it cannot be read).
    static std::optional<ScriptedInput> Load(const std::filesystem::path& file, std::string& error);
    // Parses TEXT; SOURCENAME stands for the file in error messages.
    static std::optional<ScriptedInput> Parse(std::string_view text, std::string_view sourceName,
                                              std::string& error);

    // Once per frame with that frame's unscaled time (non-decreasing): appends what is due at or
    // before NOW, in time order. A swipe gives its Down when due, one Move per later frame
    // (linear in time between its points) and its Up at exactly X2 Y2 in the first frame where
    // NOW >= start + duration. A click gives Down then Up in the same frame.
    void Advance(double now, ScriptedFrameInput& out);
    // Every event has been handed out and no swipe is in progress.
    bool Finished() const { return next_ == events_.size() && swipes_.empty(); }

private:
    enum class Kind { Down, Move, Up, Click, Swipe, Key, Tap, KeyDown, KeyUp };
    struct Event {
        double time = 0;
        Kind kind = Kind::Down;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double duration = 0;
        std::string key;  // the key's name, or the tapped object's
        std::string line;
    };

    static std::optional<Event> ParseLine(std::string_view line, std::string& reason);
    void Start(const Event& event, ScriptedFrameInput& out);

    std::vector<Event> events_;
    std::size_t next_ = 0;
    std::vector<Event> swipes_;  // in progress, in start order
};
