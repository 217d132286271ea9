/*
 * Turns the menu's command strings into changes of the selected character, tutorial state and the
 * start of a run. Character steps go through UpdateUI, which redraws the markers, unlock panel and
 * bank from the selection and the live record. PlayGame raises runUnderWay_, which blocks further
 * steps until UpdateUI clears it.
 */
#include "game/ui/MenuUI.h"

#include <string>

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/ads/AdTypes.h"
#include "engine/tween/TweenManager.h"
#include "game/audio/AudioAssets.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/services/AdMobSystem.h"
#include "game/ui/GameUI.h"
#include "game/ui/ScreenGroups.h"

using Sound = AudioAssets::AudioEventEnum;

namespace {
constexpr int kCharacters = 3;
constexpr engine::Color kMarkerDim{1, 1, 1, 0.2f};
}  // namespace

void MenuUI::Start() {
    mainGroupUI->localPosition = {0, 0, 0};
    mainGroupUI->gameObject().SetActive(true);
    nowSelectStage = 1;
    UpdateUI();
    if (!SaveLoadSystem::LiveRecord().tutorialEnd) ShowTutorial(true);
    AdMobSystem::Instance().Request_Banner(0, true, engine::sdk::AdSize::SmartBanner(),
                                           engine::sdk::AdPosition::Bottom);
}

void MenuUI::UpdateUI() {
    // Cleared before the unlock panel is refreshed below: the panel reads RunUnderWay() and would
    // otherwise keep the play button off.
    runUnderWay_ = false;
    for (const engine::Ref<engine::Image>& marker : markingPoint) marker->color = kMarkerDim;
    // Characters count from 1, markers from 0. A selection of 0 would become a huge unsigned index
    // and fail the bounds test, as does one beyond a short marker list.
    const auto selected = static_cast<std::size_t>(nowSelectStage - 1);
    if (selected < markingPoint.size()) markingPoint[selected]->color = engine::Color::White();
    menuUI_Unlock->UpdateUI(nowSelectStage);
    money->SetNumber(SaveLoadSystem::LiveRecord().money);
}

void MenuUI::ShowTutorial(bool shown) {
    winTutorial->gameObject().SetActive(shown);
}

// The refusal comes ahead of the sound, so a refused step is silent. It also keeps such a step
// from reaching UpdateUI, which would clear runUnderWay_ in the middle of a run.
void MenuUI::TouchButton(std::string_view s) {
    // The run is played, and reported, as the character it started with.
    if (runUnderWay_ && (s == ">>" || s == "<<")) return;
    AudioAssets& audio = AudioAssets::Instance();
    audio.PlaySound(Sound::Button);
    if (s == "PlayGame") {
        PlayGame();
    } else if (s == ">>") {
        // Steps up with wrap-around: 1 % 3 + 1 gives 2, and 3 % 3 + 1 gives 1.
        nowSelectStage = nowSelectStage % kCharacters + 1;
        UpdateUI();
        audio.PlaySound(Sound::ChangeScene);
    } else if (s == "<<") {
        // Adding kCharacters keeps the left side of % from going negative: 1 gives 2 % 3 + 1 = 3,
        // and 3 gives 4 % 3 + 1 = 2.
        nowSelectStage = (nowSelectStage + kCharacters - 2) % kCharacters + 1;
        UpdateUI();
        audio.PlaySound(Sound::ChangeScene);
    } else if (s == "OpenTutorial") {
        ShowTutorial(true);
        audio.PlaySound(Sound::Button);
    } else if (s == "CloseTutorial") {
        ShowTutorial(false);
        // Set before DoSave so that the save includes it; Start reads it to decide whether to show
        // the tutorial.
        SaveLoadSystem::LiveRecord().tutorialEnd = true;
        audio.PlaySound(Sound::Button);
        SaveLoadSystem::Instance().DoSave();
    }
}

void MenuUI::PlayGame() {
    runUnderWay_ = true;
    engine::sdk::Analytics::LogEvent(engine().sdk(), "play_quantity",
                                     {{"Player", "Player" + std::to_string(nowSelectStage)}});
    // Requested as the run begins, which leaves the length of the run for the advert to load
    // before the result window offers it.
    AdMobSystem::Instance().Request_Rewarded(0);
    AudioAssets& audio = AudioAssets::Instance();
    audio.EnterGameScene();
    audio.PlaySound(Sound::ChangeScene);
    ScreenGroups::Slide(*mainGroupUI, ScreenGroups::kMenuAwayY);
    // StartGame waits for the HUD's slide to finish, while Init below is called straight away, so
    // the run is reset before it starts.
    ScreenGroups::Slide(*GameUI::Instance().mainGroupUI, 0).OnComplete([] {
        GameManager::Instance().StartGame();
        AudioAssets::Instance().PlaySound(Sound::Drink);
    });
    GameManager::Instance().Init(nowSelectStage - 1);
}

void MenuUI::CheckLinks(engine::LinkCheck& check) const {
    check.Need(mainGroupUI, "mainGroupUI");
    check.Need(money, "money");
    check.NeedEach(markingPoint, "markingPoint");
    check.Need(winTutorial, "winTutorial");
    check.Need(menuUI_Unlock, "menuUI_Unlock");
}
