#include "game/core/Core.h"

#include "engine/audio/AudioSettings.h"
#include "engine/object/LinkCheck.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SceneLaunchSystem.h"

namespace {
constexpr float kLogoSeconds = 4;
constexpr float kOpeningSeconds = 20;
}  // namespace

void Core::Awake() {
    // Android's default output buffer adds audible latency to the swipe sounds.
    if (engine::Application::platform() == engine::PlatformKind::Android) {
        engine::AudioConfiguration config = engine::AudioSettings::GetConfiguration();
        config.dspBufferSize = 64;
        engine::AudioSettings::Reset(config);
    }
}

void Core::Start() {
    StartRoutine(Init(), "Init");
}

engine::Routine Core::Init() {
    if (logoAnim) logoAnim->gameObject().SetActive(true);
    co_await engine::WaitSeconds{kLogoSeconds};
    if (SaveLoadSystem::get)
        co_await SaveLoadSystem::get->Init();
    else
        engine::Log::Error("Core: no save controller to load the record with");
    engine::Log::Debug("SaveLoadSystem");
    const SaveLoadSystem* store = SaveLoadSystem::get;
    if (store && store->data && !store->data->tutorialEnd) {
        if (openingAnim) openingAnim->gameObject().SetActive(true);
        co_await engine::WaitSeconds{kOpeningSeconds};
        if (openingAnim) openingAnim->gameObject().SetActive(false);
    }
    if (SceneLaunchSystem* loader = SceneLaunchSystem::get)
        loader->StartRoutine(loader->Transitions({}, {"Menu", "Game"}, {}), "Transitions");
    else
        engine::Log::Error("Core: no scene loader to bring in the menu with");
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

void Core::CheckLinks(engine::LinkCheck& check) const {
    check.Need(logoAnim, "logoAnim");
    check.Need(openingAnim, "openingAnim");
}
