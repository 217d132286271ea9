#include "backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine {
namespace {
// As long as the desktop rumble: one long buzz, or for a warning two short pulses 100 ms apart.
constexpr int kVibrateMs = 400;
}  // namespace

void WebBackend::FilesSaved() {
    EM_ASM(Module.saveToBrowser(););
}

void WebBackend::Vibrate() {
    emscripten_vibrate(kVibrateMs);
}

void WebBackend::WarningHaptic() {
    int pattern[] = {120, 100, 120};
    emscripten_vibrate_pattern(pattern, 3);
}

}  // namespace engine
