/*
 * Turns a timed text script into pointer and key samples for each frame. Load reads the file and
 * hands its text to Parse, which stops at the first bad line, so a caller gets either a whole
 * script or one error. ParseLine makes one Event of a line, and Parse checks that times do not go
 * backwards. Advance then walks the events with a single index, has Start emit those that are due,
 * and keeps running swipes in a separate list until their end time.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "app/KeyName.h"
#include "engine/platform/OutsideFile.h"
#include "engine/platform/TextExcerpt.h"

namespace {

struct KindName {
    std::string_view name;
    int numbers;  // arguments after the kind; -1 for the key name
    std::string_view usage;
};

// The rows must stay in the order of ScriptedInput::Kind, because ParseLine casts a row's index to
// that enum: "swipe" is row 4 and Kind::Swipe is 4. A new kind goes at the same place in both.
constexpr KindName kKinds[] = {
    {"down", 2, "X Y"},
    {"move", 2, "X Y"},
    {"up", 2, "X Y"},
    {"click", 2, "X Y"},
    {"swipe", 5, "X1 Y1 X2 Y2 DURATION"},
    {"key", -1, "NAME"},
    {"tap", -1, "NAME"},
    {"keydown", -1, "NAME"},
    {"keyup", -1, "NAME"},
};

std::string_view Trim(std::string_view text) {
    // The carriage return is in the set, so lines ending in CR LF parse like the others.
    const char* space = " \t\r\v\f";
    std::size_t begin = text.find_first_not_of(space);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

// Splits off the first whitespace-separated word.
std::string_view NextWord(std::string_view& rest) {
    // An empty result means that no word is left, which is how ParseLine's loop ends.
    rest = Trim(rest);
    std::size_t end = rest.find_first_of(" \t\r\v\f");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

bool ReadNumber(std::string_view text, double& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be consumed, so "1.5s" fails, and the finite check turns away "inf" and
    // "nan", which from_chars accepts.
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Cut short: a line of megabytes must not make a message of megabytes.
std::string QuotedExcerpt(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(engine::TextExcerpt(text)).push_back('\'');
    return quoted;
}

// Shortest text that reads back as VALUE (so "-1" stays "-1" in a message).
std::string Number(double value) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace

// Expects REASON to be empty on entry, since the tap branch tells success from failure by it.
std::optional<ScriptedInput::Event> ScriptedInput::ParseLine(std::string_view line, std::string& reason) {
    std::string_view rest = line;
    std::string_view timeText = NextWord(rest);
    Event event;
    if (!ReadNumber(timeText, event.time)) {
        reason = QuotedExcerpt(timeText) + " is not a time in seconds";
        return std::nullopt;
    }
    if (event.time < 0) {
        reason = "time " + Number(event.time) + " is negative";
        return std::nullopt;
    }
    std::string_view kindText = NextWord(rest);
    auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                             [&](const KindName& k) { return k.name == kindText; });
    if (kindText.empty() || kind == std::end(kKinds)) {
        reason = kindText.empty() ? "an event kind is missing after the time"
                                  : "unknown event " + QuotedExcerpt(kindText);
        return std::nullopt;
    }
    // Built before the arguments are read because several branches share it, for example "'click'
    // needs X Y".
    std::string needs = QuotedExcerpt(kind->name) + " needs " + std::string(kind->usage);
    event.kind = static_cast<Kind>(kind - std::begin(kKinds));
    if (event.kind == Kind::Tap) {
        // The rest of the line is the name, so it may contain spaces; a '#' cannot be part of it,
        // as Parse has already cut the line there.
        event.key = std::string(Trim(rest));
        if (event.key.empty()) reason = needs;
        return reason.empty() ? std::optional(event) : std::nullopt;
    }
    if (event.kind == Kind::Key || event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) {
        const std::string_view name = Trim(rest);
        // Stores the spelling the window reports, so "return" in a script matches a real press of
        // "Return".
        const std::optional<std::string> key = name.empty() ? std::nullopt : CanonicalKeyName(name);
        if (!key) {
            reason = name.empty() ? needs : "unknown key name " + QuotedExcerpt(name);
            return std::nullopt;
        }
        event.key = *key;
        return event;
    }

    double values[5] = {};
    int count = 0;
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        // Checked before the store, which keeps the index inside values: a swipe takes 5 numbers,
        // the most of any kind, and a sixth word ends here.
        if (count == kind->numbers) {
            reason = needs;
            return std::nullopt;
        }
        if (!ReadNumber(word, values[count])) {
            reason = QuotedExcerpt(word) + " is not a number (" + needs + ")";
            return std::nullopt;
        }
        ++count;
    }
    if (count != kind->numbers) {
        reason = needs;
        return std::nullopt;
    }
    // Goes through the values in x, y pairs. The limit of 4 leaves out a swipe's fifth value, its
    // duration. The window's edges are allowed, so 414 896 passes.
    for (int i = 0; i < std::min(count, 4); i += 2) {
        // Script coordinates are window pixels; canvas units (1242 x 2688) would land here.
        if (values[i] < 0 || values[i] > kWidth || values[i + 1] < 0 || values[i + 1] > kHeight) {
            reason = "point " + Number(values[i]) + " " + Number(values[i + 1]) +
                     " is outside the 414 x 896 window";
            return std::nullopt;
        }
    }
    // Values the kind does not take are still zero, so a click has x2, y2 and duration 0.
    event.x1 = static_cast<float>(values[0]);
    event.y1 = static_cast<float>(values[1]);
    event.x2 = static_cast<float>(values[2]);
    event.y2 = static_cast<float>(values[3]);
    event.duration = values[4];
    // Advance divides by the duration, so zero must not get through.
    if (event.kind == Kind::Swipe && event.duration <= 0) {
        reason = "swipe duration " + Number(event.duration) + " is not positive";
        return std::nullopt;
    }
    return event;
}

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string_view sourceName,
                                                  std::string& error) {
    ScriptedInput input;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // A NUL byte would end the line early for many a tool that shows it; nothing is guessed.
        if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
            error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": a NUL byte at column " +
                    std::to_string(nul + 1);
            return std::nullopt;
        }
        // Blank and comment lines are skipped but have been counted, so the numbers in messages
        // match the file.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;

        std::string reason;
        std::optional<Event> event = ParseLine(line, reason);
        // Advance looks only at the next event, so a time going backwards would hold that event
        // until its predecessor was due. Equal times are fine and run in file order.
        if (event && !input.events_.empty() && event->time < input.events_.back().time) {
            reason = "time " + Number(event->time) + " is before the previous event's " +
                     Number(input.events_.back().time);
            event.reset();
        }
        const std::string where = std::string(sourceName) + ":" + std::to_string(lineNumber);
        if (!event) {
            error = where + ": " + reason;
            return std::nullopt;
        }
        // Kept with the event because a tap can fail long after parsing and must still name its
        // line.
        event->line = where;
        input.events_.push_back(std::move(*event));
    }
    return input;
}

std::optional<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file, std::string& error) {
    const engine::OutsideFileRead read = engine::ReadOutsideFile(file, kMaxBytes);
    if (!read.ok()) {
        error = read.status == engine::OutsideFileRead::Status::Missing
                    ? file.string() + ": cannot read: no such file"
                    : read.error;
        return std::nullopt;
    }
    return Parse(read.text, file.string(), error);
}

void ScriptedInput::Start(const Event& event, ScriptedFrameInput& out) {
    using P = PointerSample::Kind;
    switch (event.kind) {
        case Kind::Down:
            out.pointer.push_back({P::Down, event.x1, event.y1});
            break;
        case Kind::Move:
            out.pointer.push_back({P::Move, event.x1, event.y1});
            break;
        case Kind::Up:
            out.pointer.push_back({P::Up, event.x1, event.y1});
            break;
        case Kind::Click:
            out.pointer.push_back({P::Down, event.x1, event.y1});
            out.pointer.push_back({P::Up, event.x1, event.y1});
            break;
        case Kind::Swipe:
            out.pointer.push_back({P::Down, event.x1, event.y1});
            // The copy stays here until Advance lifts it; the Moves and the Up come from there,
            // not from this switch.
            swipes_.push_back(event);
            break;
        case Kind::Key:
            out.keys.push_back({engine::ButtonInput::Device::Key, event.key, true});
            out.keys.push_back({engine::ButtonInput::Device::Key, event.key, false});
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            out.keys.push_back({engine::ButtonInput::Device::Key, event.key, event.kind == Kind::KeyDown});
            break;
        case Kind::Tap:
            // The position is unknown here, so 0, 0 is only a filler; the name is resolved when
            // the sample is fed.
            out.pointer.push_back({P::Tap, 0, 0, event.key, event.line});
            break;
    }
}

void ScriptedInput::Advance(double now, ScriptedFrameInput& out) {
    // Starts and swipe ends merge in time order; a swipe ending at the same time as an event
    // lifts first, so "swipe then click" at one instant reads as two gestures.
    for (;;) {
        // Searched anew on each pass, since Start and erase change the list and invalidate
        // iterators. Among equal end times the swipe that started first is lifted first.
        auto ending = std::min_element(swipes_.begin(), swipes_.end(), [](const Event& a, const Event& b) {
            return a.time + a.duration < b.time + b.duration;
        });
        bool swipeDue = ending != swipes_.end() && ending->time + ending->duration <= now;
        bool eventDue = next_ < events_.size() && events_[next_].time <= now;
        // With a swipe at 1.0 lasting 0.5 and a click at 1.5, one frame at 1.6 yields the swipe's
        // Down and Up, then the click's Down and Up. The swipe gets no Move, as it is gone before
        // the loop below.
        if (swipeDue && (!eventDue || ending->time + ending->duration <= events_[next_].time)) {
            out.pointer.push_back({PointerSample::Kind::Up, ending->x2, ending->y2});
            swipes_.erase(ending);
        } else if (eventDue) {
            Start(events_[next_++], out);
        } else {
            break;
        }
    }
    for (const Event& swipe : swipes_) {
        // At exactly the start time the Down already gives this position.
        if (now <= swipe.time) continue;
        // Swipes that are over were lifted above, so these are still partway: one from x 100 to
        // 300 at 1.0 lasting 0.5 has f = 0.5 at 1.25 and moves to x 200.
        auto f = static_cast<float>((now - swipe.time) / swipe.duration);
        out.pointer.push_back({PointerSample::Kind::Move, swipe.x1 + (swipe.x2 - swipe.x1) * f,
                               swipe.y1 + (swipe.y2 - swipe.y1) * f});
    }
}
