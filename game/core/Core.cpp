#include "game/core/Core.h"

#include "engine/EngineScoped.h"
#include "engine/audio/AudioSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/core/SaveLoadSystem.h"

Core* Core::get = nullptr;
static const engine::EngineScoped scopedGet{Core::get};

void Core::Awake() {
    get = this;
    // Android's default output buffer adds audible latency to the swipe sounds.
    if (engine::Application::platform() == engine::PlatformKind::Android) {
        engine::AudioConfiguration config = engine::AudioSettings::GetConfiguration();
        config.dspBufferSize = 64;
        engine::AudioSettings::Reset(config);
    }
}

void Core::OnDestroy() {
    if (get == this) get = nullptr;
}

void Core::FirstOpenGame() {
    SaveLoadSystem* store = SaveLoadSystem::get;
    if (!store || !store->data) {
        engine::Log::Error("Core.FirstOpenGame: no save record to reset");
        return;
    }
    SerializedData& record = *store->data;
    record.tutorialEnd = false;
    record.money = 0;
    record.character_B_AlreadySpenty = 0;
    record.character_C_AlreadySpenty = 0;
    record.bgmSW = true;
    record.soundSW = true;
    record.shockSW = true;
    store->DoSave();
}

void Core::UpdateVersion() {}
