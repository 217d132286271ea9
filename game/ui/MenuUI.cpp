#include "game/ui/MenuUI.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/sdk/Analytics.h"
#include "engine/tween/TweenManager.h"
#include "game/audio/AudioAssets.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/services/AdMobSystem.h"
#include "game/ui/GameUI.h"

using Sound = AudioAssets::AudioEventEnum;

MenuUI* MenuUI::get = nullptr;

namespace {
constexpr float kSlideSeconds = 0.1f;
constexpr float kMenuAwayY = -2688;

void Play(Sound sound) {
    if (AudioAssets::get) AudioAssets::get->PlaySound(sound);
}

engine::TweenHandle Slide(engine::Transform& group, float y) {
    return engine::Tweens::LocalMoveY(group, y, kSlideSeconds)
        .SetDelay(kSlideSeconds)
        .SetEase(engine::Ease::InSine)
        .SetLoops(1);
}
}  // namespace

void MenuUI::Awake() {
    get = this;
}

void MenuUI::OnDestroy() {
    if (get == this) get = nullptr;
}

void MenuUI::UpdateUI() {
    if (!money) {
        engine::Log::Error("MenuUI has no bank label");
        return;
    }
    if (SaveLoadSystem::get && SaveLoadSystem::get->data) money->SetNumber(SaveLoadSystem::get->data->money);
}

void MenuUI::TouchButton(std::string_view s) {
    Play(Sound::Button);
    if (s == "PlayGame") PlayGame();
}

void MenuUI::PlayGame() {
    engine::sdk::Analytics::LogEvent("play_quantity",
                                     {{"Player", "Player" + std::to_string(nowSelectStage)}});
    if (AdMobSystem::get)
        AdMobSystem::get->Request_Rewarded(0);
    else
        engine::Log::Error("MenuUI: no ads manager to request the run's rewarded advert");
    if (AudioAssets::get) AudioAssets::get->EnterGameScene();
    Play(Sound::ChangeScene);
    if (mainGroupUI) Slide(*mainGroupUI, kMenuAwayY);
    if (GameUI::get && GameUI::get->mainGroupUI) {
        Slide(*GameUI::get->mainGroupUI, 0).OnComplete([] {
            if (GameManager::get) GameManager::get->StartGame();
            Play(Sound::Drink);
        });
    } else {
        engine::Log::Error("MenuUI: no HUD group to slide in");
    }
    if (GameManager::get)
        GameManager::get->Init(nowSelectStage - 1);
    else
        engine::Log::Error("MenuUI: no game manager to start a run");
}
