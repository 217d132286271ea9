/*
 * Runs the boot sequence as one routine: logo, save record, opening if needed, then the scene
 * transition. Awake adjusts the audio before Start launches Init, and each co_await in Init holds
 * back the steps after it. FirstOpenGame stands apart from that sequence and resets the live
 * record when called.
 */
#include "game/core/Core.h"

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "engine/platform/Log.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SceneLaunchSystem.h"

namespace {
constexpr float kLogoSeconds = 4;
constexpr float kOpeningSeconds = 20;
}  // namespace

void Core::Awake() {
    // Android's default output buffer adds audible latency to the swipe sounds.
    const engine::Platform& platform = engine().platform;
    if (platform.kind() == engine::PlatformKind::Android) {
        // Starts from the current configuration, so the reset changes the buffer size and keeps
        // the other settings.
        engine::AudioConfiguration config = platform.audioConfiguration();
        config.dspBufferSize = 64;
        platform.ResetAudio(config);
    }
}

void Core::Start() {
    StartRoutine(Init(), "Init");
}

engine::Routine Core::Init() {
    logoAnim->gameObject().SetActive(true);
    co_await engine::WaitSeconds{kLogoSeconds};
    co_await SaveLoadSystem::Instance().Init();
    engine::Log::Debug("SaveLoadSystem");
    // Read only after the save system's Init has finished; before that, the flag would not yet
    // reflect the stored record.
    if (!SaveLoadSystem::LiveRecord().tutorialEnd) {
        openingAnim->gameObject().SetActive(true);
        co_await engine::WaitSeconds{kOpeningSeconds};
        openingAnim->gameObject().SetActive(false);
    }
    SceneLaunchSystem& loader = SceneLaunchSystem::Instance();
    // Started as the loader's routine rather than Core's, so Init ends here while the transition
    // goes on.
    loader.StartRoutine(loader.Transitions({}, {"Menu", "Game"}, {}), "Transitions");
}

// Leaves bestMoney, language, version and the two volume values as they are. With tutorialEnd
// false, the check in Init plays the opening.
void Core::FirstOpenGame() {
    SerializedData& record = SaveLoadSystem::LiveRecord();
    record.tutorialEnd = false;
    record.money = 0;
    record.character_B_AlreadySpenty = 0;
    record.character_C_AlreadySpenty = 0;
    record.bgmSW = true;
    record.soundSW = true;
    record.shockSW = true;
    SaveLoadSystem::Instance().DoSave();
}

void Core::UpdateVersion() {}

void Core::CheckLinks(engine::LinkCheck& check) const {
    check.Need(logoAnim, "logoAnim");
    check.Need(openingAnim, "openingAnim");
}
