#include "backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <sstream>
#include <string>

namespace engine {
namespace {
// As long as the desktop rumble: one long buzz, or for a warning two short pulses 100 ms apart.
constexpr int kVibrateMs = 400;

// The page's one game, for the page's call when the sounds have come.
WebBackend* current = nullptr;
}  // namespace

WebBackend::WebBackend(const SdlBackendOptions& options) : SdlBackend(options) {
    current = this;
    // One asset path a line.
    std::istringstream paths(
        emscripten_run_script_string("Module.soundsComing ? Module.soundsComing().join('\\n') : ''"));
    for (std::string path; std::getline(paths, path);) {
        if (path.empty()) continue;
        const AssetId clip = Assets::Id(path);
        soundsComing_.push_back(clip);
        Audio().ExpectLater(clip);
    }
}

WebBackend::~WebBackend() {
    if (current == this) current = nullptr;
}

void WebBackend::SoundsArrived() {
    for (const AssetId clip : soundsComing_) Audio().Arrived(clip);
    soundsComing_.clear();
}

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

void WebBackend::KeepScreenAwake(bool on) {
    emscripten_run_script(on ? "Module.keepScreenAwake(true)" : "Module.keepScreenAwake(false)");
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void siptoss_sounds_arrived() {
    if (engine::current) engine::current->SoundsArrived();
}
