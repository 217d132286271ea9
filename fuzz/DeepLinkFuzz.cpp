// An incoming deep link, from the command line to the debug log: any URL the app is given
// either is refused by the command line or reaches the game exactly as it arrived.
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
#include "game/services/FirebaseSystem.h"

namespace {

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
    engine::sdk::DynamicLinks::Deliver(*options->link);
    const std::string logged = world->LoggedLine("Received dynamic link ");
    fuzz::Require(logged == "Received dynamic link " + url, "the link is logged as it arrived");
    return 0;
}
