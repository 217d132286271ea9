/*
 * Static shortcuts that forward device, screen and haptic requests to the current engine's
 * platform, while the version comes from a build constant.
 */
#include "engine/platform/Application.h"

#include "engine/Engine.h"
#include "engine/Version.h"

namespace engine {

namespace {
// Looked up on every call, so nothing here holds on to a platform after its engine changes.
const Platform& Current() {
    return Engine::Current().platform;
}
}  // namespace

PlatformKind Application::platform() {
    return Current().kind();
}
std::string Application::version() {
    return kAppVersion;
}
std::string Application::systemLanguage() {
    return Current().systemLanguage();
}
std::string Application::region() {
    return Current().region();
}
void Application::OpenURL(std::string_view url) {
    Current().OpenURL(url);
}

int Screen::width() {
    return Current().screenWidth();
}
int Screen::height() {
    return Current().screenHeight();
}
float Screen::dpi() {
    return Current().screenDpi();
}

void Haptics::Vibrate() {
    Current().Vibrate();
}
void Haptics::Warning() {
    Current().WarningHaptic();
}

}  // namespace engine
