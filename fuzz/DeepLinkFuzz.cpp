// An incoming deep link, from the command line to the debug log: any URL the app is given
// either is refused by the command line or reaches the game exactly as it arrived, and its
// console line can neither break into two lines nor steer the terminal.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "FuzzFolder.h"
#include "Require.h"
#include "app/CommandLine.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/sdk/DynamicLinks.h"
#include "engine/sdk/Services.h"
#include "game/services/FirebaseSystem.h"

namespace {

// True when TEXT is UTF-8 with no control character: nothing below U+0020, no DEL, no C1.
bool PrintableUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
        char32_t code = c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code <= 0x9F) return false;
        i += length;
    }
    return true;
}

// The analytics manager, which listens for links, alone on a headless engine.
struct LinkWorld {
    fuzz::FuzzFolder folder{"deep-link"};
    engine::HeadlessBackend backend;
    std::unique_ptr<engine::Engine> engine;
    FirebaseSystem* firebase = nullptr;

    LinkWorld() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::Assets::SetRoot(SIPTOSS_ASSETS_DIR);
        engine::EngineSettings settings;
        settings.saveDir = folder.path();
        engine = std::make_unique<engine::Engine>(backend, settings);
        engine->trace.SetRecording(true);
        engine->trace.CaptureLog(true);
        firebase = &engine->world.CreateObject("Firebase").AddComponent<FirebaseSystem>();
        // Its start-up finishes on the SDK's worker.
        for (int i = 0; i < 2000 && !firebase->GetFirebaseInitialized(); ++i) {
            engine->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        fuzz::Require(firebase->GetFirebaseInitialized(), "the analytics manager starts");
    }
    // The text of the first log line with PREFIX since the last call, or "" after a while.
    std::string LoggedLine(std::string_view prefix) {
        for (int i = 0; i < 200; ++i) {
            for (const auto& event : engine->trace.Events("log")) {
                const auto& text = event["text"].get_ref<const std::string&>();
                if (text.rfind(prefix, 0) == 0) {
                    engine->trace.ClearRecorded();
                    return text;
                }
            }
            engine->Frame();
        }
        return {};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the SDK's worker may still be busy when the process ends.
    static LinkWorld* world = new LinkWorld;
    // A command-line argument ends at its first NUL.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string url(bytes.substr(0, bytes.find('\0')));
    const char* argv[] = {"siptoss", "--headless", "--link", url.c_str()};
    int exitCode = -1;
    std::ostringstream out, err;
    const auto options = ParseCommandLine(4, argv, exitCode, out, err);
    if (!options) {
        fuzz::Require(exitCode == 0 || exitCode == 2, "a refused command line exits 0 or 2");
        return 0;
    }
    fuzz::Require(options->link && *options->link == url, "the command line passes the link on unchanged");

    world->engine->trace.ClearRecorded();
    engine::sdk::DynamicLinks::Deliver(world->engine->sdk(), *options->link);
    const std::string logged = world->LoggedLine("Received dynamic link ");
    fuzz::Require(logged == "Received dynamic link " + url, "the link is logged as it arrived");
    fuzz::Require(PrintableUtf8(engine::ConsoleSafe(logged)), "the console line holds no control character");
    return 0;
}
