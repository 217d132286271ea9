#pragma once
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace engine::sdk {
class RewardedAd;
}

// The result window (this component's own object) that closes every run ending in a wrong
// answer or a time-out: counts the run's money up, banks it, keeps the best run, saves, then
// offers the double-money advert and the way home. Its GoHome is also the pause window's
// way out of an abandoned run.
//
// Backdrops: when the scene gives the pause window a backdrop of its own, set `pauseAlpha`
// to it so that going home hides it too; a scene whose two windows share one backdrop
// leaves `pauseAlpha` empty.
class GameUI_End : public engine::ComponentOf<GameUI_End> {
public:
    // The dim backdrop behind the window.
    engine::Ref<engine::Image> alpha;
    // The pause window's backdrop when it is not `alpha` (may be empty).
    engine::Ref<engine::Image> pauseAlpha;
    // The money counter and the best-run line.
    engine::Ref<engine::TextLabel> moneyText;
    engine::Ref<engine::TextLabel> bestMoneyText;
    // The mask over the drink picture; it sinks while the advert is offered.
    engine::Ref<engine::GameObject> drinkMask;
    // The double-money button; its own TweenAnimation plays while the mask sinks.
    engine::Ref<engine::GameObject> buttonAds;
    engine::Ref<engine::GameObject> buttonGoHome;

    // Called by the game manager at the end of a run, with the run's money.
    void OpenWin(int runMoney);
    // Bound to buttonAds: shows the rewarded advert; a reward banks the run's money again.
    void WatchAds();
    // Bound to buttonGoHome (and used to abandon a run): hides the window, slides the menu back.
    void GoHome();

    // The end-of-run sequence, started when the opening zoom ends.
    engine::Routine EndProcess();
    // After the advert closed: withdraws the offer and, with the reward, banks the run again.
    engine::Routine WatchAdsAnim(bool getReward);

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Counts moneyText from 0 to `target` over 1 s of game time, whole numbers only.
    engine::TweenHandle CountUp(int target);
    // Attaches this window's reward and close callbacks to `ad`, once per advert object.
    void HookReward(const std::shared_ptr<engine::sdk::RewardedAd>& ad);

    // The money of the run the window closes, as the game manager handed it.
    int runMoney_ = 0;
    std::weak_ptr<engine::sdk::RewardedAd> hookedAd_;
    // The reward flag of the current press, shared with the hooked advert's callbacks.
    std::shared_ptr<bool> getReward_;
};
