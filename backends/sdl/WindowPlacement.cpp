/*
 * Keeps the window's last place as one line of text under a single key of a preference store. The
 * constructor parses that line into saved_, Saved hands it out only if it fits the displays given,
 * and Save formats and stores a place that differs. Problems the store has gathered are logged
 * after it is opened and after each write.
 */
#include "backends/sdl/WindowPlacement.h"

#include <charconv>

#include "engine/platform/Log.h"
#include "engine/platform/TextExcerpt.h"

namespace engine {

namespace {
constexpr std::string_view kKey = "window";

// Cuts the next word off the front of the caller's view, without copying text. An empty result
// means nothing but spaces was left, which is what ends the flag loop in Parse.
std::string_view NextWord(std::string_view& rest) {
    const std::size_t begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(begin);
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

// The whole word must be the number; from_chars alone would read 12px as 12.
bool ReadInt(std::string_view word, int& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && error == std::errc() && end == word.data() + word.size();
}
}  // namespace

WindowPlacement::WindowPlacement(std::filesystem::path file) : store_(std::move(file)) {
    LogProblems();
    if (!store_.HasKey(kKey)) return;
    const std::string text = store_.GetString(kKey);
    saved_ = Parse(text);
    if (!saved_)
        Log::Warning(
            "The window's saved place in {} cannot be read ({}); the window opens at its usual place",
            store_.File().string(), TextExcerpt(text));
}

std::optional<WindowPlace> WindowPlacement::Saved(std::span<const SDL_Rect> displays) const {
    if (!saved_) return std::nullopt;
    // A place that fits no display stays in saved_, so a later call with other displays can still
    // return it.
    if (Fits(*saved_, displays)) return saved_;
    Log::Debug("The window's saved place is off every display; it opens at its usual place");
    return std::nullopt;
}

void WindowPlacement::Save(const WindowPlace& place) {
    // After unreadable text saved_ is empty, so the first Save replaces that text whatever the
    // place is.
    if (saved_ && *saved_ == place) return;
    saved_ = place;
    store_.SetString(kKey, Format(place));
    LogProblems();
}

std::string WindowPlacement::Format(const WindowPlace& place) {
    std::string text = std::to_string(place.rect.x) + " " + std::to_string(place.rect.y) + " " +
                       std::to_string(place.rect.w) + " " + std::to_string(place.rect.h);
    if (place.fullscreen) text += " fullscreen";
    if (place.maximized) text += " maximized";
    return text;
}

std::optional<WindowPlace> WindowPlacement::Parse(std::string_view text) {
    WindowPlace place;
    int* const numbers[] = {&place.rect.x, &place.rect.y, &place.rect.w, &place.rect.h};
    for (int* number : numbers)
        if (!ReadInt(NextWord(text), *number)) return std::nullopt;
    // The flags may come in either order or not at all, but one unknown word rejects the whole
    // place.
    for (std::string_view word = NextWord(text); !word.empty(); word = NextWord(text)) {
        if (word == "fullscreen")
            place.fullscreen = true;
        else if (word == "maximized")
            place.maximized = true;
        else
            return std::nullopt;
    }
    const auto sane = [](int side) { return side >= kMinSide && side <= kMaxSide; };
    if (!sane(place.rect.w) || !sane(place.rect.h)) return std::nullopt;
    return place;
}

bool WindowPlacement::Fits(const WindowPlace& place, std::span<const SDL_Rect> displays) {
    // A window at x 100 that is 800 wide is tested at x 500 on its top edge; the rest of it may
    // hang off the display.
    const SDL_Point grip{place.rect.x + place.rect.w / 2, place.rect.y};
    for (const SDL_Rect& display : displays)
        if (SDL_PointInRect(&grip, &display)) return true;
    return false;
}

void WindowPlacement::LogProblems() {
    for (const PreferenceStore::Problem& problem : store_.TakeProblems())
        Log::Write(problem.level, problem.text);
}

}  // namespace engine
