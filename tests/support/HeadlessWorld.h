/*
 * Gives each test a complete engine on a headless backend, without a window or real time passing.
 * Building it starts trace recording and log capture, and time moves only when the test asks for
 * frames. Input and screen properties are set through the backend, objects through the world.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/platform/Assets.h"

namespace testing_support {

// A headless engine with its own save folder, advanced frame by frame at 1/60 s.
class HeadlessWorld {
public:
    explicit HeadlessWorld(engine::EngineSettings settings = {}) {
        // Process id and counter keep parallel test programs and successive worlds apart; clearing
        // the folder removes what an earlier process with the same id may have left.
        saveDir_ = std::filesystem::temp_directory_path() /
                   ("siptoss-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(saveDir_);
        if (settings.saveDir.empty()) settings.saveDir = saveDir_;
        engine::Assets::SetRoot(SIPTOSS_ASSETS_DIR);
        backend = std::make_unique<engine::HeadlessBackend>();
        engine = std::make_unique<engine::Engine>(*backend, std::move(settings));
        engine->trace.SetRecording(true);
        engine->trace.CaptureLog(true);
    }
    // The engine was given the backend by reference, so it goes first. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    ~HeadlessWorld() {
        engine.reset();
        backend.reset();
        std::error_code ignored;
        std::filesystem::remove_all(saveDir_, ignored);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    engine::World& world() { return engine->world; }
    const std::filesystem::path& saveDir() const { return saveDir_; }

    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<engine::Engine> engine;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path saveDir_;
};

}  // namespace testing_support
