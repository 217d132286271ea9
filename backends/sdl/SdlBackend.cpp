#include "backends/sdl/SdlBackend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <vector>

#include "backends/sdl/AlDrivers.h"
#include "backends/sdl/WindowIcon.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// No timer thread before the window: once a second thread runs, every getc the input method
// makes reading its compose table (half a megabyte, a character at a time) takes a lock.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// SDL's id for mouse events it makes up from touches, which the finger already reported.
constexpr Uint32 kTouchMouse = SDL_TOUCH_MOUSEID;
// A move or resize is written once the window has been still this long.
constexpr Uint64 kPlaceSettleMs = 500;
// How long a window opened at a kept place waits for a window manager's frame.
constexpr Uint64 kFrameWaitMs = 2000;
constexpr int kIconSide = 64;

// A display that cannot be queried is left out, so an index here need not be SDL's display number.
std::vector<SDL_Rect> DisplayBounds() {
    std::vector<SDL_Rect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0) displays.push_back(bounds);
    }
    return displays;
}

// Physical keys: W, A and D lie where they do on a QWERTY board whatever the layout.
std::string KeyName(const SDL_Keysym& key) {
    // SDL gives an empty string, not null, for a scancode without a name; the layout's own key
    // name then stands in.
    const char* physical = SDL_GetScancodeName(key.scancode);
    return physical && *physical ? physical : SDL_GetKeyName(key.sym);
}

}  // namespace

SdlBackend::SdlBackend(const SdlBackendOptions& options) {
    AlDrivers::SkipJackUnlessChosen();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, options.vsync ? "1" : "0");
    // Windows scales up, and blurs, a window that does not say it knows its display's DPI.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error("Cannot start SDL video: {}", SDL_GetError());
        return;
    }
    videoStarted_ = true;
    if (TTF_Init() != 0) {
        Log::Error("Cannot start SDL_ttf: {}", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    IMG_Init(IMG_INIT_PNG);
    OpenWindow(options);
    if (!window_) return;
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync));
    if (!renderer_) {
        Log::Warning("No accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer_.reset(
            SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    }
    if (!renderer_) {
        Log::Error("Cannot create a renderer: {}", SDL_GetError());
        return;
    }
    render_ = std::make_unique<SdlRenderDevice>(renderer_.get(), window_.get());
    render_->SetRasterCache(options.rasterCache);
    overlay_ = MakeWindowOverlay(window_.get(), renderer_.get());
    render_->SetOverlay(overlay_.get());
    audio_ = std::make_unique<OpenAlAudioDevice>();
    haptics_ = std::make_unique<SdlHaptics>();
    gamepads_ = std::make_unique<GamepadInput>();
    SDL_AddEventWatch(&SdlBackend::WatchWindow, this);
    start_ = SDL_GetPerformanceCounter();
    ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    ok_ = true;
}

void SdlBackend::OpenWindow(const SdlBackendOptions& options) {
    std::optional<WindowPlace> saved;
    if (!options.placementFile.empty()) {
        placement_ = std::make_unique<WindowPlacement>(options.placementFile);
        const std::vector<SDL_Rect> displays = DisplayBounds();
        saved = placement_->Saved(displays);
    }
    const SDL_Rect rect =
        saved ? saved->rect
              : SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                         options.width, options.height};
    window_.reset(SDL_CreateWindow(options.title.c_str(), rect.x, rect.y, rect.w, rect.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        Log::Error("Cannot open the window: {}", SDL_GetError());
        return;
    }
    if (SurfacePtr icon = MakeWindowIcon(kIconSide)) SDL_SetWindowIcon(window_.get(), icon.get());
    if (saved) framePending_ = FramePending{{saved->rect.x, saved->rect.y}, SDL_GetTicks64()};
    SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
    if (saved && saved->maximized) SDL_MaximizeWindow(window_.get());
    if (saved && saved->fullscreen) ToggleFullscreen();
}

void SdlBackend::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // The last chance to note the windowed rectangle; after the switch the window has the screen's
    // size.
    if (!full) PlaceChanged();
    if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning("Cannot {} full screen: {}", full ? "leave" : "enter", SDL_GetError());
        return;
    }
    // Back as it was: a desktop may leave the window at the screen's size, or report that
    // size for a while.
    if (full && !(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED)) {
        SDL_SetWindowSize(window_.get(), windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
    }
    // Only the time is set, not the rectangle, since the size reported just now may still be the
    // screen's.
    if (placement_) placeChangedAt_ = SDL_GetTicks64();
}

void SdlBackend::PlaceChanged() {
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    // An 800x600 window that is maximised keeps 800x600 in windowed_, so restoring it later does
    // not give a screen-sized window.
    if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) {
        SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
    }
    // Each change restarts the wait, so dragging a window leads to one write at the end, not one
    // per event.
    if (placement_) placeChangedAt_ = SDL_GetTicks64();
}

void SdlBackend::SavePlace() {
    // An empty placeChangedAt_ means nothing has changed since the last write.
    if (!placement_ || !placeChangedAt_) return;
    placeChangedAt_.reset();
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    placement_->Save({windowed_, (flags & SDL_WINDOW_FULLSCREEN) != 0, (flags & SDL_WINDOW_MAXIMIZED) != 0});
}

SdlBackend::~SdlBackend() {
    if (ok_) SDL_DelEventWatch(&SdlBackend::WatchWindow, this);
    if (window_) {
        // Moves the program made itself report no event.
        PlaceChanged();
        SavePlace();
    }
    // The overlay's font texture, textures and fonts go before their renderer and SDL_ttf.
    if (render_) render_->SetOverlay(nullptr);
    overlay_.reset();
    render_.reset();
    renderer_.reset();
    window_.reset();
    gamepads_.reset();
    haptics_.reset();
    audio_.reset();
    if (ttfStarted_) TTF_Quit();
    if (videoStarted_) SDL_QuitSubSystem(kSubsystems);
}

void SdlBackend::PollEvents(PlatformEvents& out) {
    out.Clear();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!overlay_ || !overlay_->TakeEvent(event)) Handle(event, out);
    if (framePending_) PlaceInsideFrame();
    if (placeChangedAt_ && SDL_GetTicks64() - *placeChangedAt_ >= kPlaceSettleMs) SavePlace();
}

// The place kept is the window's own, inside any frame, but a window manager may take a new
// window's place for its frame's and push the window down and right by the frame at every start.
// Once the frame is known, SDL places the window itself there, the frame around it.
void SdlBackend::PlaceInsideFrame() {
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(window_.get(), &top, &left, nullptr, nullptr);
    if (top == 0 && left == 0) {
        // No frame, or none yet: without a manager the window is where it was asked to be.
        if (SDL_GetTicks64() - framePending_->since >= kFrameWaitMs) framePending_.reset();
        return;
    }
    SDL_Point now{};
    SDL_GetWindowPosition(window_.get(), &now.x, &now.y);
    if (now.x != framePending_->place.x || now.y != framePending_->place.y)
        SDL_SetWindowPosition(window_.get(), framePending_->place.x, framePending_->place.y);
    framePending_.reset();
}

int SdlBackend::WatchWindow(void* self, SDL_Event* event) {
    // Seen as the event arrives rather than in the next frame: a hidden browser tab gets no
    // frames until it is shown again, and its sound must stop now.
    if (event->type != SDL_WINDOWEVENT) return 0;
    auto* backend = static_cast<SdlBackend*>(self);
    switch (event->window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            backend->audio_->Hold(AudioHold::Window, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            backend->audio_->Hold(AudioHold::Window, false);
            break;
        default:
            break;
    }
    return 0;
}

void SdlBackend::Handle(const SDL_Event& event, PlatformEvents& out) {
    using Kind = PointerInput::Kind;
    const Vec2 size = WindowSize();
    switch (event.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == kTouchMouse || event.button.button != SDL_BUTTON_LEFT) break;
            out.pointer.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                                   {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == kTouchMouse) break;
            out.pointer.push_back(
                {Kind::Move, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            if (event.type == SDL_FINGERDOWN && !finger_) finger_ = touch.fingerId;
            if (!finger_ || *finger_ != touch.fingerId) break;
            const Kind kind = event.type == SDL_FINGERDOWN ? Kind::Down
                              : event.type == SDL_FINGERUP ? Kind::Up
                                                           : Kind::Move;
            out.pointer.push_back({kind, {touch.x * size.x, touch.y * size.y}});
            if (kind == Kind::Up) finger_.reset();
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            const bool down = event.type == SDL_KEYDOWN;
            if (down && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            out.buttons.push_back({ButtonInput::Device::Key, KeyName(event.key.keysym), down});
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    PlaceChanged();
                    break;
                default:
                    break;
            }
            break;
        default:
            if (!gamepads_->Handle(event, out.buttons)) haptics_->OnEvent(event);
            break;
    }
}

double SdlBackend::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / ticksPerSecond_;
}

// In window coordinates, as mouse events are. On a high-DPI display the drawable area may have
// more pixels than this.
Vec2 SdlBackend::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlBackend::OpenURL(std::string_view url) {
    // A string_view need not end in a zero, which SDL_OpenURL relies on.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Log::Error("Cannot open {}: {}", address, SDL_GetError());
    return false;
}

// Keeps SDL's order, most preferred first. Language "en" with country "US" gives "en-US", and
// without a country just "en".
std::vector<std::string> SdlBackend::PreferredLocales() {
    std::vector<std::string> locales;
    SDL_Locale* list = SDL_GetPreferredLocales();
    // The list ends with an entry whose language is null; a null list skips the loop, and SDL_free
    // accepts it.
    for (const SDL_Locale* locale = list; locale && locale->language; ++locale) {
        const std::string_view language = locale->language;
        // The portable "C" locale names no language.
        if (language == "C" || language == "POSIX") continue;
        std::string code(language);
        if (locale->country && *locale->country) code.append("-").append(locale->country);
        locales.push_back(std::move(code));
    }
    SDL_free(list);
    return locales;
}

// An empty path means failure, with the reason in SDL_GetError. The string belongs to SDL's
// allocator, so it is copied before SDL_free.
std::filesystem::path SdlBackend::SystemPrefPath() {
    char* path = SDL_GetPrefPath("TinyStudio", "SipOrToss");
    if (!path) return {};
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

std::filesystem::path SdlBackend::SystemCachePath() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "SipOrToss";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::filesystem::path(home) / ".cache" / "SipOrToss";
    return {};
}

std::filesystem::path SdlBackend::PrefPath() {
    std::filesystem::path path = SystemPrefPath();
    if (!path.empty()) return path;
    Log::Error("No preference folder from the system ({}); using the temporary folder", SDL_GetError());
    // Passing an error code picks the overload that does not throw when there is no temporary
    // folder.
    std::error_code error;
    return std::filesystem::temp_directory_path(error) / "SipOrToss";
}

float SdlBackend::ScreenDpi() {
    float diagonal = 0;
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0)
        return diagonal;
    return 160.0f;
}

bool SdlBackend::IsSuspended() {
    return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

}  // namespace engine
