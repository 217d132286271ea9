#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/HeadlessAudioDevice.h"
#include "backends/headless/HeadlessRenderDevice.h"
#include "backends/headless/RecentLog.h"
#include "engine/platform/Backend.h"

namespace engine {

// No window: a virtual clock, queued input and recorded outputs, for tests and tools. Only the
// latest outputs are kept (and counted), so a session of thousands of runs stays flat.
// The clock reads PollEvents calls / 60: a frame that reads it before its events (as the
// engine does) sees 0 on the first frame and 1/60 s more on each one after.
class HeadlessBackend : public Backend {
public:
    struct Haptic {
        enum class Type { Vibrate, Warning };
        Type type;
        std::uint64_t frame;  // the frame it happened in, counting PollEvents calls from 1
        double time;          // Now() when it happened
    };
    static constexpr std::size_t kKeptHaptics = 256;
    static constexpr std::size_t kKeptUrls = 64;

    HeadlessBackend();

    // Delivers what was queued since the last call and moves the clock 1/60 s on.
    void PollEvents(PlatformEvents& out) override;
    double Now() override { return static_cast<double>(frames_) / 60.0; }
    Vec2 WindowSize() const override { return windowSize_; }
    HeadlessRenderDevice& Renderer() override { return render_; }
    HeadlessAudioDevice& Audio() override { return audio_; }
    void Vibrate() override;
    void WarningHaptic() override;
    // Keeps the address and reports success.
    bool OpenURL(std::string_view url) override;
    std::vector<std::string> PreferredLocales() override { return locales_; }
    // A folder of this process under the system temp folder unless set.
    std::filesystem::path PrefPath() override;
    float ScreenDpi() override { return dpi_; }
    float WindowPixelsPerDp() override { return pixelsPerDp_; }
    bool IsHeadless() const override { return true; }
    void KeepScreenAwake(bool on) override { screenKeptAwake_ = on; }

    // For the next PollEvents.
    void QueuePointer(PointerInput input) { queuedPointer_.push_back(input); }
    void QueueButton(ButtonInput button) { queuedButtons_.push_back(std::move(button)); }
    // A key pressed and released within the frame.
    void QueueKey(const std::string& name) {
        QueueButton({ButtonInput::Device::Key, name, true});
        QueueButton({ButtonInput::Device::Key, name, false});
    }

    void SetWindowSize(Vec2 size);
    void SetPreferredLocales(std::vector<std::string> locales) { locales_ = std::move(locales); }
    void SetScreenDpi(float dpi) { dpi_ = dpi; }
    // As a browser does: the window's own pixels per density-independent unit (0: none).
    void SetWindowPixelsPerDp(float pixels) { pixelsPerDp_ = pixels; }

    // PollEvents calls so far.
    std::uint64_t Frames() const { return frames_; }
    std::uint64_t PresentedFrames() const { return render_.PresentedFrames(); }
    // The last kKeptHaptics haptics, oldest first.
    const std::deque<Haptic>& Haptics() const { return haptics_.Entries(); }
    // Haptics of TYPE so far, those no longer kept included.
    int Count(Haptic::Type type) const { return hapticCounts_[static_cast<std::size_t>(type)]; }
    // The last kKeptUrls addresses opened, oldest first.
    std::vector<std::string> OpenedUrls() const { return {urls_.Entries().begin(), urls_.Entries().end()}; }
    // What the game last asked of the screen.
    bool ScreenKeptAwake() const { return screenKeptAwake_; }

private:
    void Record(Haptic::Type type);

    std::uint64_t frames_ = 0;
    bool screenKeptAwake_ = false;
    Vec2 windowSize_{414, 896};
    HeadlessRenderDevice render_;
    HeadlessAudioDevice audio_;
    std::vector<PointerInput> queuedPointer_;
    std::vector<ButtonInput> queuedButtons_;
    std::vector<std::string> locales_{"en-US"};
    float dpi_ = 160;
    float pixelsPerDp_ = 0;
    RecentLog<Haptic> haptics_{kKeptHaptics};
    std::array<int, 2> hapticCounts_{};
    RecentLog<std::string> urls_{kKeptUrls};
};

}  // namespace engine
