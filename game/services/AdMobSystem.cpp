/*
 * Keeps advertising slots for three formats and drives the ad SDK through them. Start picks the
 * unit ids for the platform, and their number fixes how many slots each format has. A request then
 * fills a slot with a new ad object, attaches the handlers and starts loading, and a show call
 * displays what the slot holds. Start must run before any request, since until then each format
 * has no slots and every ID is refused.
 */
#include "game/services/AdMobSystem.h"

#include <climits>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/object/Ref.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/BannerView.h"
#include "engine/sdk/ads/InterstitialAd.h"
#include "engine/sdk/ads/MobileAds.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "game/text/ScaleFactor.h"

using engine::sdk::AdError;
using engine::sdk::BannerView;
using engine::sdk::InterstitialAd;
using engine::sdk::Reward;
using engine::sdk::RewardedAd;

void AdMobSystem::Start() {
    // The slots come first, so they exist before the SDK is started.
    SettingID();
    engine::sdk::MobileAds::Initialize(engine().sdk(), [](engine::sdk::InitializationStatus) {});
    engine::sdk::MobileAds::SetApplicationVolume(engine().sdk(), volume);
}

void AdMobSystem::SettingID() {
    // Both sample arrays of a format take the length of its real Android array.
    const auto sample = [this](const std::vector<std::string>& realAndroid, const std::string& unit) {
        // With sampleAd on, a list of 3 real Android ids gives 3 copies of the sample unit. With
        // it off the entries are blank, and only the Desktop case below uses them, since the
        // mobile cases then take the real lists.
        return std::vector<std::string>(realAndroid.size(), sampleAd ? unit : std::string{});
    };
    const auto bannerAndroid = sample(_adUnitID_Banner_Android, _adUnitID_Banner_Android_Test);
    const auto bannerIOS = sample(_adUnitID_Banner_Android, _adUnitID_Banner_iOS_Test);
    const auto interstitialAndroid =
        sample(_adUnitID_Interstitial_Android, _adUnitID_Interstitial_Android_Test);
    const auto interstitialIOS = sample(_adUnitID_Interstitial_Android, _adUnitID_Interstitial_iOS_Test);
    const auto rewardedAndroid = sample(_adUnitID_Rewarded_Android, _adUnitID_Rewarded_Android_Test);
    const auto rewardedIOS = sample(_adUnitID_Rewarded_Android, _adUnitID_Rewarded_iOS_Test);

    switch (engine().platform.kind()) {
        case engine::PlatformKind::IOS:
            adUnitID_Banner = sampleAd ? bannerIOS : _adUnitID_Banner_iOS;
            adUnitID_Interstitial = sampleAd ? interstitialIOS : _adUnitID_Interstitial_iOS;
            adUnitID_Rewarded = sampleAd ? rewardedIOS : _adUnitID_Rewarded_iOS;
            break;
        case engine::PlatformKind::Android:
            adUnitID_Banner = sampleAd ? bannerAndroid : _adUnitID_Banner_Android;
            adUnitID_Interstitial = sampleAd ? interstitialAndroid : _adUnitID_Interstitial_Android;
            adUnitID_Rewarded = sampleAd ? rewardedAndroid : _adUnitID_Rewarded_Android;
            break;
        // Takes the Android sample arrays whatever sampleAd says, so a desktop run never uses a
        // real unit id, yet has the same slot numbers as Android.
        case engine::PlatformKind::Desktop:
            adUnitID_Banner = bannerAndroid;
            adUnitID_Interstitial = interstitialAndroid;
            adUnitID_Rewarded = rewardedAndroid;
            break;
    }
    // The ad arrays must stay as long as their id arrays: HasSlot is given the ad array's size,
    // and the same ID then indexes both. A slot is null until its first request.
    bannerView.assign(adUnitID_Banner.size(), nullptr);
    interstitialAd.assign(adUnitID_Interstitial.size(), nullptr);
    rewardedAd.assign(adUnitID_Rewarded.size(), nullptr);
}

engine::sdk::AdRequest AdMobSystem::CreateAdRequest() const {
    engine::sdk::AdRequest request;
    if (testDevices) request.testDeviceIds.push_back(testDeviceID);
    return request;
}

bool AdMobSystem::HasSlot(std::string_view format, int ID, std::size_t count) const {
    // The sign is tested before the cast to unsigned. With 2 slots, 0 and 1 pass while -1 and 2
    // are refused; with an empty id list every ID is refused.
    if (ID >= 0 && static_cast<std::size_t>(ID) < count) return true;
    engine::Log::Warning("AdMobSystem: there is no {0} slot {1} ({2} slots); nothing is done", format, ID,
                         count);
    return false;
}

void AdMobSystem::Request_Banner(int ID, bool autoShow, engine::sdk::AdSize adSize,
                                 engine::sdk::AdPosition pos) {
    if (!HasSlot("banner", ID, bannerView.size())) return;
    // The old banner is destroyed before its successor is created, so the slot never has two live
    // banners.
    if (bannerView[ID]) bannerView[ID]->Destroy();
    RequestBanner(ID, autoShow, BannerView::Create(engine().sdk(), adUnitID_Banner[ID], adSize, pos));
}

void AdMobSystem::Request_Banner(int ID, bool autoShow, engine::sdk::AdSize adSize, int _x, int _y) {
    if (!HasSlot("banner", ID, bannerView.size())) return;
    if (bannerView[ID]) bannerView[ID]->Destroy();
    RequestBanner(ID, autoShow, BannerView::Create(engine().sdk(), adUnitID_Banner[ID], adSize, _x, _y));
}

void AdMobSystem::RequestBanner(int ID, bool autoShow, std::shared_ptr<BannerView> banner) {
    // Stored before the rest because Show_Banner and Hide_Banner at the end find the banner
    // through its slot.
    bannerView[ID] = banner;
    banner->SetSlot(ID);
    // The SDK may raise these events after this object is gone. Each callback holds a Ref and
    // tests it, where a plain this could dangle.
    const engine::Ref<AdMobSystem> self(this);
    banner->OnAdLoaded.Add([self] {
        if (self) self->HandleAdLoaded();
    });
    banner->OnAdFailedToLoad.Add([self](AdError error) {
        if (self) self->HandleAdFailedToLoad(error);
    });
    banner->OnAdOpening.Add([self] {
        if (self) self->HandleAdOpened();
    });
    banner->OnAdClosed.Add([self] {
        if (self) self->HandleAdClosed();
    });
    banner->OnAdLeavingApplication.Add([self] {
        if (self) self->HandleAdLeftApplication();
    });
    // Loading starts only after all handlers are attached, so that no event of this load can be
    // missed.
    banner->LoadAd(CreateAdRequest());
    // Visibility is set right after the load is requested, without waiting for it to finish.
    if (autoShow)
        Show_Banner(ID);
    else
        Hide_Banner(ID);
}

void AdMobSystem::Show_Banner(int ID) {
    if (!HasSlot("banner", ID, bannerView.size())) return;
    // A valid slot that was never requested holds null, and the call then does nothing.
    if (bannerView[ID]) bannerView[ID]->Show();
}

void AdMobSystem::Hide_Banner(int ID) {
    if (!HasSlot("banner", ID, bannerView.size())) return;
    if (bannerView[ID]) bannerView[ID]->Hide();
}

int AdMobSystem::GetGuiPosition_DP_Y(const engine::Transform& _t, const engine::Camera& _cam) const {
    const engine::Vec3 screen = _cam.WorldToScreenPoint(_t.position());
    const float scale = ScaleFactor::GetScaleFactor();
    // Screen y grows upwards while the result counts down from the top edge, hence the
    // subtraction. With a height of 1920, a point at y = 1500 and a scale of 3, the result is
    // (1920 - 1500) / 3 = 140.
    const float dp = (static_cast<float>(engine().platform.screenHeight()) - screen.y) / scale;
    // A screen without a density (scale 0) or a point beyond any int has no dp position.
    if (!std::isfinite(dp) || dp >= static_cast<float>(INT_MAX) || dp <= static_cast<float>(INT_MIN)) {
        engine::Log::Warning("AdMobSystem: no dp position for \"{0}\" (scale factor {1}); 0 is used",
                             _t.gameObject().name(), scale);
        return 0;
    }
    // The cast drops the fraction, so 140.9 becomes 140.
    return static_cast<int>(dp);
}

void AdMobSystem::Request_Interstitial(int ID) {
    if (!HasSlot("interstitial", ID, interstitialAd.size())) return;
    // Replaces whatever the slot holds, even an ad that is loaded but not yet shown. The close
    // handler is empty, so the next ad loads only when a caller requests it.
    if (interstitialAd[ID]) interstitialAd[ID]->Destroy();
    auto ad = InterstitialAd::Create(engine().sdk(), adUnitID_Interstitial[ID]);
    interstitialAd[ID] = ad;
    ad->SetSlot(ID);
    const engine::Ref<AdMobSystem> self(this);
    ad->OnAdLoaded.Add([self] {
        if (self) self->HandleInterstitialLoaded();
    });
    ad->OnAdFailedToLoad.Add([self](AdError error) {
        if (self) self->HandleInterstitialFailedToLoad(error);
    });
    ad->OnAdOpening.Add([self] {
        if (self) self->HandleInterstitialOpened();
    });
    ad->OnAdClosed.Add([self] {
        if (self) self->HandleInterstitialClosed();
    });
    ad->OnAdLeavingApplication.Add([self] {
        if (self) self->HandleInterstitialLeftApplication();
    });
    ad->LoadAd(CreateAdRequest());
}

void AdMobSystem::Show_Interstitial(int ID) {
    if (!HasSlot("interstitial", ID, interstitialAd.size())) return;
    // The null test comes first because a slot that was never requested has no object to ask. Both
    // cases, never requested and still loading, end in the same log line.
    if (interstitialAd[ID] && interstitialAd[ID]->IsLoaded())
        interstitialAd[ID]->Show();
    else
        engine::Log::Debug("Interstitial is not ready yet");
}

void AdMobSystem::Request_Rewarded(int ID) {
    if (!HasSlot("rewarded", ID, rewardedAd.size())) return;
    // The former ad is released, not destroyed explicitly, so it lives on while someone else still
    // shares it. Whoever subscribed to it must subscribe again to the new object after each
    // request.
    rewardedAd[ID] = CreateAndLoadRewardedAd(adUnitID_Rewarded[ID], ID);
}

// Returns the ad with its load already under way. The caller stores it only afterwards, so during
// this call rewardedAd[ID] still holds the former object, unlike the other two formats, which fill
// the slot first.
std::shared_ptr<RewardedAd> AdMobSystem::CreateAndLoadRewardedAd(const std::string& adUnitId, int ID) {
    auto ad = RewardedAd::Create(engine().sdk(), adUnitId);
    ad->SetSlot(ID);
    const engine::Ref<AdMobSystem> self(this);
    ad->OnAdLoaded.Add([self] {
        if (self) self->HandleRewardedAdLoaded();
    });
    ad->OnAdFailedToLoad.Add([self](AdError error) {
        if (self) self->HandleRewardedAdFailedToLoad(error);
    });
    ad->OnAdOpening.Add([self] {
        if (self) self->HandleRewardedAdOpening();
    });
    ad->OnAdFailedToShow.Add([self](AdError error) {
        if (self) self->HandleRewardedAdFailedToShow(error);
    });
    ad->OnUserEarnedReward.Add([self](Reward reward) {
        if (self) self->HandleUserEarnedReward(reward);
    });
    ad->OnAdClosed.Add([self] {
        if (self) self->HandleRewardedAdClosed();
    });
    ad->LoadAd(CreateAdRequest());
    return ad;
}

void AdMobSystem::Show_Rewarded(int ID) {
    if (!HasSlot("rewarded", ID, rewardedAd.size())) return;
    // An ad that has not finished loading is not queued: the call only logs, and the caller has to
    // try again.
    if (rewardedAd[ID] && rewardedAd[ID]->IsLoaded())
        rewardedAd[ID]->Show();
    else
        engine::Log::Debug("Reward based video ad is not ready yet:adID=" + std::to_string(ID));
}
