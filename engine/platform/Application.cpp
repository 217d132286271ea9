#include "engine/platform/Application.h"

#include <cctype>

#include "engine/Engine.h"
#include "engine/Version.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
Engine& E() {
    return Engine::Current();
}

// The region part of a locale code: the first two-letter upper-case subtag after the language.
std::string RegionOf(std::string_view locale) {
    std::size_t start = 0;
    bool first = true;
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
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace

PlatformKind Application::platform() {
    return E().settings.platform;
}

std::string Application::version() {
    return kAppVersion;
}

std::string Application::systemLanguage() {
    Engine& e = E();
    if (e.settings.language) return *e.settings.language;
    const auto locales = e.backend.PreferredLocales();
    return locales.empty() ? std::string{} : locales.front();
}

std::string Application::region() {
    Engine& e = E();
    if (e.settings.region) return *e.settings.region;
    if (e.settings.language) {
        if (std::string r = RegionOf(*e.settings.language); !r.empty()) return r;
    }
    for (const std::string& locale : e.backend.PreferredLocales())
        if (std::string r = RegionOf(locale); !r.empty()) return r;
    return {};
}

void Application::OpenURL(std::string_view url) {
    Engine& e = E();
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

int Screen::width() {
    return static_cast<int>(E().backend.WindowSize().x);
}
int Screen::height() {
    return static_cast<int>(E().backend.WindowSize().y);
}
float Screen::dpi() {
    return E().backend.ScreenDpi();
}
void Screen::keepAwake(bool on) {
    E().backend.KeepScreenAwake(on);
}

void Haptics::Vibrate() {
    Engine& e = E();
    if (e.trace.IsActive()) e.trace.Emit("haptic", {{"type", "vibrate"}});
    e.backend.Vibrate();
}

void Haptics::Warning() {
    Engine& e = E();
    if (e.trace.IsActive()) e.trace.Emit("haptic", {{"type", "warning"}});
    e.backend.WarningHaptic();
}

}  // namespace engine
