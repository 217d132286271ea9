/*
 * Runs the result window from the end of a run to the return to the menu. OpenWin resets the
 * window and zooms it open, then EndProcess counts the money up, banks and saves it, and brings in
 * the buttons. WatchAds shows a rewarded advert, whose closing starts WatchAdsAnim to bank the
 * same sum once more if the reward was earned. runMoney_ carries the run's sum between these
 * steps, and GoHome closes the window and swaps the HUD for the menu.
 */
#include "game/ui/GameUI_End.h"

#include <cmath>
#include <string>

#include "engine/object/LinkCheck.h"
#include "engine/platform/Log.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "game/audio/AudioAssets.h"
#include "game/core/Money.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/services/AdMobSystem.h"
#include "game/services/FirebaseSystem.h"
#include "game/ui/GameUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/ScreenGroups.h"
#include "game/ui/UiLib.h"

using engine::Ease;
namespace Tweens = engine::Tweens;
using engine::Vec3;
using Sound = AudioAssets::AudioEventEnum;

namespace {
constexpr float kCountSeconds = 1;
constexpr float kButtonSeconds = 0.2f;
constexpr float kMaskSinkSeconds = 1.5f;
constexpr float kMaskSunkY = -5.5f;

engine::TweenHandle Grow(engine::GameObject& button) {
    return Tweens::Scale(button.transform(), Vec3::One(), kButtonSeconds).SetEase(Ease::OutBack);
}

// Dereferences the component without a test, so buttonAds must carry a TweenAnimation; CheckLinks
// asks for one.
engine::TweenAnimation& ButtonAnimation(const engine::Ref<engine::GameObject>& button) {
    return *button->GetComponent<engine::TweenAnimation>();
}
}  // namespace

engine::TweenHandle GameUI_End::CountUp(int target) {
    engine::Ref<engine::TextLabel> label = moneyText;
    // The progress is tweened, not the value, so that every int shows exactly.
    return Tweens::Float(*this, 0, 1, kCountSeconds, [label, target](float p) {
        if (label) label->SetNumber(static_cast<long long>(std::floor(static_cast<double>(p) * target)));
    });
}

void GameUI_End::OpenWin(int runMoney) {
    runMoney_ = runMoney;
    moneyText->SetNumber(0);
    // Shows the best from before this run: EndProcess raises the record later and does not rewrite
    // this label.
    bestMoneyText->SetText("Best " + std::to_string(SaveLoadSystem::LiveRecord().bestMoney));
    drinkMask->transform().localPosition = {0, -2, 0};
    // Both buttons start at scale zero, out of sight, until EndProcess grows them.
    buttonAds->transform().localScale = {};
    buttonGoHome->transform().localScale = {};
    engine::Ref<GameUI_End> self(this);
    UiLib::ZoomWindows(transform(), *alpha, UiLib::WinEventEnum::Open, [self] {
        if (self) self->StartRoutine(self->EndProcess(), "EndProcess");
    });
}

engine::Routine GameUI_End::EndProcess() {
    // A local copy, so the sum that is counted, banked and logged stays the same across the waits
    // below.
    const int runMoney = runMoney_;
    if (runMoney != 0) co_await CountUp(runMoney);
    SerializedData& data = SaveLoadSystem::LiveRecord();
    // The record and the balance change only after the count has finished, and the save follows
    // both so that it holds them together.
    if (runMoney > data.bestMoney) data.bestMoney = runMoney;
    data.money = AddMoney(data.money, runMoney);
    SaveLoadSystem::Instance().DoSave();
    FirebaseSystem::Instance().Event_EarnVirtualCurrency("Money", static_cast<double>(runMoney));
    UiLib::isTrigger = true;
    // With nothing earned there is nothing to double, so the advert button stays at scale zero and
    // only the way home appears.
    if (runMoney == 0) {
        co_await Grow(*buttonGoHome);
        co_return;
    }
    co_await Grow(*buttonAds);
    ButtonAnimation(buttonAds).Restart();
    // The way home is held back while the mask sinks: it starts to grow 1.5 seconds after the
    // advert button has reached full size.
    co_await Tweens::LocalMoveY(drinkMask->transform(), kMaskSunkY, kMaskSinkSeconds).SetEase(Ease::Linear);
    // Paused already when the offer was withdrawn meanwhile; toggling would wake it.
    if (engine::TweenAnimation& animation = ButtonAnimation(buttonAds); animation.tween().IsPlaying())
        animation.TogglePause();
    co_await Grow(*buttonGoHome);
}

// Links the advert's two events through one shared flag: earning the reward sets it, closing the
// advert reads it. The listeners own the flag jointly and hold the window by Ref, so they may
// outlive the window.
void GameUI_End::HookReward(const std::shared_ptr<engine::sdk::RewardedAd>& ad) {
    // Presses made before the advert loaded all land on this one object: hooking it once
    // keeps one showing to one doubling.
    hookedAd_ = ad;
    getReward_ = std::make_shared<bool>(false);
    std::shared_ptr<bool> flag = getReward_;
    engine::Ref<GameUI_End> self(this);
    ad->OnUserEarnedReward.Add([flag](engine::sdk::Reward) {
        engine::Log::Debug("B");
        *flag = true;
    });
    ad->OnAdClosed.Add([self, flag] {
        engine::Log::Debug("A");
        if (self) self->StartRoutine(self->WatchAdsAnim(*flag), "WatchAdsAnim");
    });
}

void GameUI_End::WatchAds() {
    AdMobSystem& ads = AdMobSystem::Instance();
    if (ads.rewardedAd.empty() || !ads.rewardedAd[0]) {
        engine::Log::Warning("GameUI_End: no rewarded advert to show");
        return;
    }
    const std::shared_ptr<engine::sdk::RewardedAd>& ad = ads.rewardedAd[0];
    // An advert object not hooked before gets its listeners and a new flag. For one already hooked
    // only the flag is cleared, so an earlier reward does not count for this showing.
    if (hookedAd_.lock() != ad) HookReward(ad);
    *getReward_ = false;
    ads.Show_Rewarded(0);
}

engine::Routine GameUI_End::WatchAdsAnim(bool getReward) {
    // The offer is gone: its pulse must not scale it back into view.
    if (engine::TweenAnimation& animation = ButtonAnimation(buttonAds); animation.tween().IsPlaying())
        animation.TogglePause();
    buttonAds->transform().localScale = {};
    // Closing the advert without the reward still withdraws the offer, but leaves the money alone.
    if (!getReward) co_return;
    UiLib::isTrigger = false;
    // The label counts to twice the run's sum while the balance below gains it only once more, as
    // EndProcess has banked the first share: for a run of 120 the label ends at 240 and 120 is
    // added. bestMoney keeps the undoubled sum.
    co_await CountUp(AddMoney(runMoney_, runMoney_));
    SerializedData& data = SaveLoadSystem::LiveRecord();
    data.money = AddMoney(data.money, runMoney_);
    SaveLoadSystem::Instance().DoSave();
    UiLib::isTrigger = true;
}

void GameUI_End::GoHome() {
    AudioAssets& audio = AudioAssets::Instance();
    audio.PlaySound(Sound::ChangeScene);
    audio.PlaySound(Sound::Button);
    // There may be no player at this point; the rest of the way home does not depend on one.
    if (engine::Ref<PlayerCell> player = GameManager::Instance().Player())
        player->animator->SetTrigger("Standby");
    gameObject().SetActive(false);
    alpha->gameObject().SetActive(false);
    if (pauseAlpha) pauseAlpha->gameObject().SetActive(false);
    MenuUI& menu = MenuUI::Instance();
    // Refreshed before the slide starts, so the menu comes into view already up to date.
    menu.UpdateUI();
    ScreenGroups::Slide(*menu.mainGroupUI, 0);
    // Both groups slide at once, and the flag is raised when the HUD's slide completes.
    ScreenGroups::Slide(*GameUI::Instance().mainGroupUI, ScreenGroups::kHudAwayY).OnComplete([] {
        UiLib::isTrigger = true;
    });
}

void GameUI_End::CheckLinks(engine::LinkCheck& check) const {
    check.Need(alpha, "alpha");
    check.Need(moneyText, "moneyText");
    check.Need(bestMoneyText, "bestMoneyText");
    check.Need(drinkMask, "drinkMask");
    check.Need(buttonAds, "buttonAds");
    // The component can only be looked up on a button that is there; a missing button is already
    // covered by the check above.
    if (buttonAds)
        check.Need(buttonAds->GetComponent<engine::TweenAnimation>() != nullptr,
                   "TweenAnimation on buttonAds");
    check.Need(buttonGoHome, "buttonGoHome");
}
