#include "game/ui/MenuUI.h"

#include <string>

#include "engine/Engine.h"
#include "engine/EngineScoped.h"
#include "engine/platform/Log.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/ads/AdTypes.h"
#include "engine/tween/TweenManager.h"
#include "game/audio/AudioAssets.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/services/AdMobSystem.h"
#include "game/ui/GameUI.h"

using Sound = AudioAssets::AudioEventEnum;

MenuUI* MenuUI::get = nullptr;
static const engine::EngineScoped scopedGet{MenuUI::get};

namespace {
constexpr int kCharacters = 3;
constexpr float kSlideSeconds = 0.1f;
constexpr float kMenuAwayY = -2688;
constexpr engine::Color kMarkerDim{1, 1, 1, 0.2f};

enum Missing : unsigned {
    kNoGroup = 1 << 0,
    kNoBankLabel = 1 << 1,
    kNoMarker = 1 << 2,
    kNoTutorial = 1 << 3,
    kNoUnlock = 1 << 4,
    kNoRecord = 1 << 5,
    kNoAds = 1 << 6,
    kNoHud = 1 << 7,
    kNoGameManager = 1 << 8,
};

void Play(Sound sound) {
    if (AudioAssets::get) AudioAssets::get->PlaySound(sound);
}

SerializedData* Record() {
    return SaveLoadSystem::get && SaveLoadSystem::get->data ? SaveLoadSystem::get->data.get() : nullptr;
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

void MenuUI::Start() {
    if (mainGroupUI) {
        mainGroupUI->localPosition = {0, 0, 0};
        mainGroupUI->gameObject().SetActive(true);
    } else {
        ReportMissing(kNoGroup, "main group to place");
    }
    nowSelectStage = 1;
    UpdateUI();
    if (const SerializedData* record = Record(); !record)
        ReportMissing(kNoRecord, "save record");
    else if (!record->tutorialEnd)
        ShowTutorial(true);
    if (AdMobSystem::get)
        AdMobSystem::get->Request_Banner(0, true, engine::sdk::AdSize::SmartBanner(),
                                         engine::sdk::AdPosition::Bottom);
    else
        ReportMissing(kNoAds, "ads manager to request the banner from");
}

void MenuUI::UpdateUI() {
    runUnderWay_ = false;
    for (std::size_t i = 0; i < markingPoint.size(); ++i) {
        if (markingPoint[i])
            markingPoint[i]->color = kMarkerDim;
        else
            ReportMissing(kNoMarker, "image for every selection marker");
    }
    const auto selected = static_cast<std::size_t>(nowSelectStage - 1);
    if (selected < markingPoint.size() && markingPoint[selected])
        markingPoint[selected]->color = engine::Color::White();
    if (menuUI_Unlock)
        menuUI_Unlock->UpdateUI(nowSelectStage);
    else
        ReportMissing(kNoUnlock, "unlock panel");
    const SerializedData* record = Record();
    if (!record)
        ReportMissing(kNoRecord, "save record");
    else if (!money)
        ReportMissing(kNoBankLabel, "bank label");
    else
        money->SetNumber(record->money);
}

void MenuUI::ShowTutorial(bool shown) {
    if (winTutorial)
        winTutorial->gameObject().SetActive(shown);
    else
        ReportMissing(kNoTutorial, "tutorial window");
}

void MenuUI::TouchButton(std::string_view s) {
    // The run is played, and reported, as the character it started with.
    if (runUnderWay_ && (s == ">>" || s == "<<")) return;
    Play(Sound::Button);
    if (s == "PlayGame") {
        PlayGame();
    } else if (s == ">>") {
        nowSelectStage = nowSelectStage % kCharacters + 1;
        UpdateUI();
        Play(Sound::ChangeScene);
    } else if (s == "<<") {
        nowSelectStage = (nowSelectStage + kCharacters - 2) % kCharacters + 1;
        UpdateUI();
        Play(Sound::ChangeScene);
    } else if (s == "OpenTutorial") {
        ShowTutorial(true);
        Play(Sound::Button);
    } else if (s == "CloseTutorial") {
        ShowTutorial(false);
        SerializedData* record = Record();
        if (record) record->tutorialEnd = true;
        Play(Sound::Button);
        if (SaveLoadSystem::get)
            SaveLoadSystem::get->DoSave();
        else
            ReportMissing(kNoRecord, "save record");
    }
}

void MenuUI::PlayGame() {
    runUnderWay_ = true;
    engine::sdk::Analytics::LogEvent(engine().sdk(), "play_quantity",
                                     {{"Player", "Player" + std::to_string(nowSelectStage)}});
    if (AdMobSystem::get)
        AdMobSystem::get->Request_Rewarded(0);
    else
        ReportMissing(kNoAds, "ads manager to request the run's rewarded advert from");
    if (AudioAssets::get) AudioAssets::get->EnterGameScene();
    Play(Sound::ChangeScene);
    if (mainGroupUI)
        Slide(*mainGroupUI, kMenuAwayY);
    else
        ReportMissing(kNoGroup, "main group to slide");
    if (GameUI::get && GameUI::get->mainGroupUI) {
        Slide(*GameUI::get->mainGroupUI, 0).OnComplete([] {
            if (GameManager::get) GameManager::get->StartGame();
            Play(Sound::Drink);
        });
    } else {
        ReportMissing(kNoHud, "HUD group to slide in");
    }
    if (GameManager::get)
        GameManager::get->Init(nowSelectStage - 1);
    else
        ReportMissing(kNoGameManager, "game manager to start a run with");
}
