#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/ManagerOf.h"
#include "engine/sdk/ads/AdTypes.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace engine::sdk {
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace engine::sdk

// The game's one door to advertising. Each format (banner, interstitial, rewarded) has a few
// ad slots, indexed from 0: a slot owns one ad unit id and holds at most one live ad object.
// Other code asks AdMobSystem::get to request, show or hide the ad in a slot; the result
// window subscribes to rewardedAd[0] itself. A slot outside a format's slots is logged and ignored.
class AdMobSystem : public engine::ManagerOf<AdMobSystem, engine::LifeStep::Start> {
public:
    // Use the network's sample units instead of the real ones.
    bool sampleAd = false;
    // Mark every request as coming from the test device testDeviceID.
    bool testDevices = false;
    std::string testDeviceID;
    // The application volume handed to the SDK for adverts with sound, 0 to 1.
    float volume = 0;

    // Real banner unit ids, one per slot.
    std::vector<std::string> _adUnitID_Banner_Android;
    std::vector<std::string> _adUnitID_Banner_iOS;

private:
    std::string _adUnitID_Banner_Android_Test = "ca-app-pub-3940256099942544/6300978111";
    std::string _adUnitID_Banner_iOS_Test = "ca-app-pub-3940256099942544/2934735716";
    std::vector<std::string> adUnitID_Banner;

public:
    std::vector<std::string> _adUnitID_Interstitial_Android;
    std::vector<std::string> _adUnitID_Interstitial_iOS;

private:
    std::string _adUnitID_Interstitial_Android_Test = "ca-app-pub-3940256099942544/1033173712";
    std::string _adUnitID_Interstitial_iOS_Test = "ca-app-pub-3940256099942544/4411468910";
    std::vector<std::string> adUnitID_Interstitial;

public:
    std::vector<std::string> _adUnitID_Rewarded_Android;
    std::vector<std::string> _adUnitID_Rewarded_iOS;

private:
    std::string _adUnitID_Rewarded_Android_Test = "ca-app-pub-3940256099942544/5224354917";
    std::string _adUnitID_Rewarded_iOS_Test = "ca-app-pub-3940256099942544/1712485313";
    std::vector<std::string> adUnitID_Rewarded;

public:
    // Native units are configured but no native advert is ever requested.
    std::vector<std::string> _adUnitID_Native_Android;
    std::vector<std::string> _adUnitID_Native_iOS;

private:
    std::string _adUnitID_Native_Android_Test = "ca-app-pub-3940256099942544/2247696110";
    std::string _adUnitID_Native_iOS_Test = "ca-app-pub-3940256099942544/3986624511";
    std::vector<std::string> adUnitID_Native;

    std::vector<std::shared_ptr<engine::sdk::BannerView>> bannerView;
    std::vector<std::shared_ptr<engine::sdk::InterstitialAd>> interstitialAd;

public:
    // One element per rewarded slot, empty until requested; the result window reads element 0.
    std::vector<std::shared_ptr<engine::sdk::RewardedAd>> rewardedAd;

    // Builds the slots, starts the SDK and hands it the volume; `get` is published just before.
    void Start() override;

    // (Re)creates and loads the banner of slot ID at an anchor, then shows or hides it at once.
    void Request_Banner(int ID, bool autoShow, engine::sdk::AdSize adSize, engine::sdk::AdPosition pos);
    // The same with the banner's top-left corner at (_x, _y) dp from the screen's top-left.
    void Request_Banner(int ID, bool autoShow, engine::sdk::AdSize adSize, int _x, int _y);
    // Nothing happens for an empty slot.
    void Show_Banner(int ID);
    void Hide_Banner(int ID);
    // How far below the screen's top edge _t is seen through _cam, in dp: the _y to place a banner there.
    int GetGuiPosition_DP_Y(const engine::Transform& _t, const engine::Camera& _cam) const;

    void Request_Interstitial(int ID);
    // Shows a loaded interstitial; otherwise logs "Interstitial is not ready yet".
    void Show_Interstitial(int ID);
    // Puts a fresh rewarded object, without the old one's subscribers, into the slot.
    void Request_Rewarded(int ID);
    // Shows a loaded rewarded advert; otherwise logs "Reward based video ad is not ready yet:adID=" and ID.
    void Show_Rewarded(int ID);

private:
    void SettingID();
    engine::sdk::AdRequest CreateAdRequest() const;
    // ID tags the advert's trace with its slot.
    std::shared_ptr<engine::sdk::RewardedAd> CreateAndLoadRewardedAd(const std::string& adUnitId, int ID);
    void RequestBanner(int ID, bool autoShow, std::shared_ptr<engine::sdk::BannerView> banner);
    // Logs and returns false when ID is not one of the format's `count` slots.
    bool HasSlot(std::string_view format, int ID, std::size_t count) const;

    void HandleAdLoaded() {}
    void HandleAdFailedToLoad(const engine::sdk::AdError&) {}
    void HandleAdOpened() {}
    void HandleAdClosed() {}
    void HandleAdLeftApplication() {}
    void HandleInterstitialLoaded() {}
    void HandleInterstitialFailedToLoad(const engine::sdk::AdError&) {}
    void HandleInterstitialOpened() {}
    void HandleInterstitialClosed() {}
    void HandleInterstitialLeftApplication() {}
    void HandleRewardedAdLoaded() {}
    void HandleRewardedAdFailedToLoad(const engine::sdk::AdError&) {}
    void HandleRewardedAdOpening() {}
    void HandleRewardedAdFailedToShow(const engine::sdk::AdError&) {}
    void HandleRewardedAdClosed() {}
    void HandleUserEarnedReward(const engine::sdk::Reward&) {}
};
