// The remote-configuration file: a fetch of any bytes either succeeds (a JSON object, whose
// every member can then be read once activated) or faults with a reason; nothing hangs.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "FuzzFolder.h"
#include "Require.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Services.h"

using engine::sdk::LastFetchStatus;
using engine::sdk::RemoteConfig;

namespace {

// The SDK stand-ins belong to an engine; a headless one with nothing in its world.
struct ConfigWorld {
    fuzz::FuzzFolder folder{"remote-config"};
    engine::HeadlessBackend backend;
    std::unique_ptr<engine::Engine> engine;

    ConfigWorld() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::Assets::SetRoot(SIPTOSS_ASSETS_DIR);
        engine::EngineSettings settings;
        settings.saveDir = folder.path();
        engine = std::make_unique<engine::Engine>(backend, settings);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ConfigWorld* world = new ConfigWorld;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A cache expiration of 0 fetches every time, and activation replaces every value.
    RemoteConfig& config = RemoteConfig::DefaultInstance(world->engine->sdk());
    config.SetSource(world->folder.Write("remote_config.json", text));

    auto fetch = config.FetchAsync(std::chrono::seconds(0));
    fuzz::Require(fetch.Wait(std::chrono::seconds(10)), "a fetch ends");
    // What the file is meant to be, read by the reader's own library without the stand-in.
    const nlohmann::json expected = nlohmann::json::parse(text, nullptr, false);
    if (!expected.is_object()) {
        fuzz::Require(fetch.IsFaulted(), "a file that is not a JSON object fails the fetch");
        fuzz::Require(!fetch.Exception().empty(), "a failed fetch says why");
        fuzz::Require(config.Info().lastFetchStatus == LastFetchStatus::Failure, "the failure is recorded");
        return 0;
    }
    fuzz::Require(fetch.IsCompletedSuccessfully(), "a JSON object fetches");
    auto activate = config.ActivateAsync();
    fuzz::Require(activate.Wait(std::chrono::seconds(10)), "activation ends");
    for (const auto& [key, value] : expected.items()) {
        const auto read = config.GetString(key);
        fuzz::Require(read.has_value(), "every member is readable once activated");
        if (value.is_string()) fuzz::Require(*read == value.get<std::string>(), "strings read as they are");
    }
    return 0;
}
