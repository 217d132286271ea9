#pragma once
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"

namespace engine {

// Where the window was and how big, kept in a small file of its own beside the saved record
// (never in the record) so the next start opens it there.
struct WindowPlace {
    SDL_Rect rect{};  // the windowed size and place, in screen coordinates
    bool fullscreen = false;
    bool maximized = false;
    bool operator==(const WindowPlace& other) const {
        return SDL_RectEquals(&rect, &other.rect) && fullscreen == other.fullscreen &&
               maximized == other.maximized;
    }
};

class WindowPlacement {
public:
    static constexpr int kMinSide = 120;
    static constexpr int kMaxSide = 16384;

    // Reads FILE if it exists; what cannot be read is logged and forgotten.
    explicit WindowPlacement(std::filesystem::path file);

    // The place last saved, if it can be used on one of DISPLAYS (their bounds): its top
    // edge's middle, where a title bar is grabbed, must lie on one of them.
    std::optional<WindowPlace> Saved(std::span<const SDL_Rect> displays) const;
    // Saves PLACE unless it is what the file holds already.
    void Save(const WindowPlace& place);

    // "X Y WIDTH HEIGHT" and then "fullscreen" and/or "maximized", as the file keeps it.
    static std::string Format(const WindowPlace& place);
    static std::optional<WindowPlace> Parse(std::string_view text);
    static bool Fits(const WindowPlace& place, std::span<const SDL_Rect> displays);

private:
    void LogProblems();

    PreferenceStore store_;
    std::optional<WindowPlace> saved_;
};

}  // namespace engine
