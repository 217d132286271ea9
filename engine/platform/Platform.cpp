/*
 * Answers questions about the device and passes requests on to it, holding no state but a
 * reference to the engine. Language and region come from the engine's settings when set there, and
 * otherwise from the backend's preferred locales, asked anew on each call. Screen, audio and
 * keep-awake calls go straight to the backend, while opening an address and the haptics first emit
 * a trace event if the trace is active.
 */
#include "engine/platform/Platform.h"

#include <cctype>

#include "engine/Engine.h"
#include "engine/Version.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// The region part of a locale code: the first two-letter upper-case subtag after the language.
std::string RegionOf(std::string_view locale) {
    // For "zh-Hant-TW" the first part is skipped as the language, "Hant" fails the length test and
    // "TW" is returned. Lower case is accepted too: "en_us" gives "US".
    std::size_t start = 0;
    bool first = true;
    // After a trailing separator, as in "en-", start equals the size; substr allows that and
    // yields an empty part, which the length test rejects.
    while (start <= locale.size()) {
        const std::size_t end = locale.find_first_of("-_", start);
        const std::string_view part = locale.substr(start, end == std::string_view::npos ? end : end - start);
        if (!first && part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
            std::isalpha(static_cast<unsigned char>(part[1]))) {
            std::string region(part);
            for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return region;
        }
        first = false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

// An address handed to the browser is a settings value the player may have edited: only a
// web page, one plain token long, leaves the game.
bool IsOpenable(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (!url.starts_with(kScheme) || url.size() == kScheme.size()) return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative, compare below
    // the space and be refused.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace

PlatformKind Platform::kind() const {
    return engine_.settings.platform;
}

std::string Platform::version() const {
    return kAppVersion;
}

std::string Platform::systemLanguage() const {
    Engine& e = engine_;
    if (e.settings.language) return *e.settings.language;
    const auto locales = e.backend.PreferredLocales();
    return locales.empty() ? std::string{} : locales.front();
}

std::string Platform::region() const {
    Engine& e = engine_;
    if (e.settings.region) return *e.settings.region;
    // A language without a region falls through to the device's locales: "fr" set on a device that
    // prefers "en-US" gives "US".
    if (e.settings.language) {
        if (std::string r = RegionOf(*e.settings.language); !r.empty()) return r;
    }
    for (const std::string& locale : e.backend.PreferredLocales())
        if (std::string r = RegionOf(locale); !r.empty()) return r;
    return {};
}

void Platform::OpenURL(std::string_view url) const {
    Engine& e = engine_;
    if (!IsOpenable(url)) {
        Log::Warning(
            "Not opening \"{}\": only https:// addresses without spaces or control characters"
            " are opened",
            url);
        return;
    }
    if (e.trace.IsActive()) e.trace.Emit("url", {{"url", url}});
    e.backend.OpenURL(url);
}

int Platform::screenWidth() const {
    return static_cast<int>(engine_.backend.WindowSize().x);
}
int Platform::screenHeight() const {
    return static_cast<int>(engine_.backend.WindowSize().y);
}
float Platform::screenDpi() const {
    return engine_.backend.ScreenDpi();
}

void Platform::keepScreenAwake(bool on) const {
    engine_.backend.KeepScreenAwake(on);
}

void Platform::Vibrate() const {
    Engine& e = engine_;
    if (e.trace.IsActive()) e.trace.Emit("haptic", {{"type", "vibrate"}});
    e.backend.Vibrate();
}

void Platform::WarningHaptic() const {
    Engine& e = engine_;
    if (e.trace.IsActive()) e.trace.Emit("haptic", {{"type", "warning"}});
    e.backend.WarningHaptic();
}

AudioConfiguration Platform::audioConfiguration() const {
    return engine_.backend.Audio().GetConfiguration();
}

bool Platform::ResetAudio(const AudioConfiguration& config) const {
    return engine_.backend.Audio().Reset(config);
}

}  // namespace engine
