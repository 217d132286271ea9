/*
 * Drives the ads manager in a headless world and checks how it picks ad units, guards its slots
 * and passes shows, rewards and closes on to the SDK. The fixture fills in the manager's fields
 * first and then runs one frame, so the manager starts with the values of the test. From there a
 * test requests an advert, lets frames pass until it has loaded, shows it and closes it with a
 * simulated press. Results are read mainly from the engine's trace, where "ad" records hold the
 * SDK operations and "log" records the manager's messages, and partly from the SDK's own state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/PointerSystem.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "engine/sdk/ads/MobileAds.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "game/services/AdMobSystem.h"
#include "support/HeadlessWorld.h"

using engine::PlatformKind;
using engine::sdk::AdNetwork;
using engine::sdk::AdPosition;
using engine::sdk::AdSize;
using testing_support::HeadlessWorld;

namespace {

// These are the units expected while `sampleAd` is on. Desktop shares the Android ones, as the
// case table below shows.
constexpr const char* kBannerAndroid = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kBannerIOS = "ca-app-pub-3940256099942544/2934735716";
constexpr const char* kInterstitialAndroid = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kInterstitialIOS = "ca-app-pub-3940256099942544/4411468910";
constexpr const char* kRewardedAndroid = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kRewardedIOS = "ca-app-pub-3940256099942544/1712485313";

using Units = std::vector<std::string>;

engine::EngineSettings On(PlatformKind platform) {
    engine::EngineSettings settings;
    settings.platform = platform;
    return settings;
}

// The ads manager alone, with real unit arrays as a scene would author them; started.
class AdsFixture {
public:
    // The defaults give each format one slot, so slot 0 is valid and slot 1 is already past the
    // end. The one `iOS` array goes to all three formats.
    explicit AdsFixture(PlatformKind platform, bool sampleAd = true, Units banner = {"real-banner-a"},
                        Units interstitial = {"real-interstitial-a"}, Units rewarded = {"real-rewarded-a"},
                        Units iOS = {"real-ios-a"})
        : w(On(platform)) {
        ads = &w.world().CreateObject("AdMob").AddComponent<AdMobSystem>();
        ads->sampleAd = sampleAd;
        ads->volume = 0.25f;
        ads->_adUnitID_Banner_Android = std::move(banner);
        ads->_adUnitID_Interstitial_Android = std::move(interstitial);
        ads->_adUnitID_Rewarded_Android = std::move(rewarded);
        ads->_adUnitID_Banner_iOS = iOS;
        ads->_adUnitID_Interstitial_iOS = iOS;
        ads->_adUnitID_Rewarded_iOS = iOS;
        // The first frame starts the manager, so the fields it reads at its start have to be set
        // above this line.
        w.Frames(1);
    }

    // "op format slot unit" of the traced ad records with that op.
    std::vector<std::string> Ads(const std::string& op) const {
        // The slot is a number in the trace, so dump() turns it into text while the other two
        // fields are read as strings. A line looks like "rewarded 0 real-rewarded-a". The order is
        // that of the trace, which lets tests compare whole lists.
        std::vector<std::string> out;
        for (const auto& e : w.engine->trace.Events("ad"))
            if (e["op"] == op)
                out.push_back(e["format"].get<std::string>() + " " + e["slot"].dump() + " " +
                              e["unit"].get<std::string>());
        return out;
    }
    std::vector<std::string> Logs() const {
        std::vector<std::string> out;
        for (const auto& e : w.engine->trace.Events("log")) out.push_back(e["text"]);
        return out;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : Logs())
            if (line == text) return true;
        return false;
    }
    // Frames until the rewarded advert of slot 0 has loaded; false if it never does.
    bool LoadRewarded() {
        // The check comes before the frame, so an advert that has already loaded costs no time.
        // The limit of 180 turns a load that never finishes into a failed assertion in the caller
        // instead of an endless loop.
        for (int i = 0; i < 180; ++i) {
            if (ads->rewardedAd[0] && ads->rewardedAd[0]->IsLoaded()) return true;
            w.Frames(1);
        }
        return false;
    }
    // Presses and releases at the place the SDK gives for its close control, then runs two frames
    // for the input to take effect. A failed ASSERT_TRUE leaves this helper but not the calling
    // test, and it needs the void return type.
    void CloseAdvert() {
        const auto close = AdNetwork::CloseControlPosition(w.engine->sdk());
        ASSERT_TRUE(close);
        w.backend->QueuePointer({engine::PointerInput::Kind::Down, *close});
        w.backend->QueuePointer({engine::PointerInput::Kind::Up, *close});
        w.Frames(2);
    }

    HeadlessWorld w;
    AdMobSystem* ads = nullptr;
};

TEST(Ads, SlotsAndUnitsFollowThePlatformAndTheSampleSwitch) {
    struct Case {
        const char* name;
        PlatformKind platform;
        bool sampleAd;
        Units banners, interstitials, rewardeds;
    };
    // Three iOS entries against two Android banners and one of each other format make it visible
    // which platform's array set the number of slots.
    const Units ios3{"ios-0", "ios-1", "ios-2"};
    const Case cases[] = {
        {"iOS, samples: the Android lengths, the iOS sample units",
         PlatformKind::IOS,
         true,
         {kBannerIOS, kBannerIOS},
         {kInterstitialIOS},
         {kRewardedIOS}},
        {"iOS, real units", PlatformKind::IOS, false, ios3, ios3, ios3},
        {"Android, real units; iOS arrays ignored",
         PlatformKind::Android,
         false,
         {"and-b0", "and-b1"},
         {"and-i0"},
         {"and-r0"}},
        {"Android, samples",
         PlatformKind::Android,
         true,
         {kBannerAndroid, kBannerAndroid},
         {kInterstitialAndroid},
         {kRewardedAndroid}},
        {"desktop, samples",
         PlatformKind::Desktop,
         true,
         {kBannerAndroid, kBannerAndroid},
         {kInterstitialAndroid},
         {kRewardedAndroid}},
        {"desktop, no samples: empty units", PlatformKind::Desktop, false, {"", ""}, {""}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases author the same arrays, so differences between the expected units come from
        // the platform and the sample switch alone.
        AdsFixture f(c.platform, c.sampleAd, {"and-b0", "and-b1"}, {"and-i0"}, {"and-r0"}, ios3);
        EXPECT_EQ(f.ads->rewardedAd.size(), c.rewardeds.size());
        std::vector<std::string> expected;
        // The loop runs to `size` inclusive on purpose. With two banners it requests slots 0, 1
        // and 2, while `expected` holds 0 and 1, so a request let through for slot 2 would make
        // the lists differ.
        for (int i = 0; i <= static_cast<int>(c.banners.size()); ++i)
            f.ads->Request_Banner(i, false, AdSize::SmartBanner(), AdPosition::Bottom);
        for (std::size_t i = 0; i < c.banners.size(); ++i)
            expected.push_back("banner " + std::to_string(i) + " " + c.banners[i]);
        for (int i = 0; i <= static_cast<int>(c.interstitials.size()); ++i) f.ads->Request_Interstitial(i);
        for (std::size_t i = 0; i < c.interstitials.size(); ++i)
            expected.push_back("interstitial " + std::to_string(i) + " " + c.interstitials[i]);
        for (int i = 0; i <= static_cast<int>(c.rewardeds.size()); ++i) f.ads->Request_Rewarded(i);
        for (std::size_t i = 0; i < c.rewardeds.size(); ++i)
            expected.push_back("rewarded " + std::to_string(i) + " " + c.rewardeds[i]);
        EXPECT_EQ(f.Ads("request"), expected) << "one slot past the end is refused";
    }
}

TEST(Ads, StartHandsTheVolumeToTheSdkAndStartsIt) {
    HeadlessWorld w;
    AdMobSystem& ads = w.world().CreateObject("AdMob").AddComponent<AdMobSystem>();
    // Set before the first frame, because the manager hands the volume over when it starts.
    ads.volume = 0.4f;
    w.Frames(1);
    EXPECT_FLOAT_EQ(engine::sdk::MobileAds::ApplicationVolume(w.engine->sdk()), 0.4f);
    w.Frames(1);
    EXPECT_TRUE(engine::sdk::MobileAds::IsInitialized(w.engine->sdk()))
        << "started on the worker by the next frame";
}

TEST(Ads, ShowingBeforeTheLoadLogsAndKeepsTheCallersSubscriptionsForTheFirstShowing) {
    AdsFixture f(PlatformKind::Desktop);
    f.ads->Show_Interstitial(0);
    EXPECT_TRUE(f.Logged("Interstitial is not ready yet")) << "an empty slot is not ready";
    f.ads->Request_Interstitial(0);
    f.ads->Show_Interstitial(0);
    const std::vector<std::string> logs = f.Logs();
    // The first message came from the empty slot and the second from an advert that was requested
    // but has not loaded yet.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Interstitial is not ready yet"), 2);

    f.ads->Request_Rewarded(0);
    // The handlers copy the shared pointer, so they all write to one journal, and it stays valid
    // for as long as a handler is held.
    auto journal = std::make_shared<std::vector<std::string>>();
    f.ads->rewardedAd[0]->OnUserEarnedReward.Add(
        [journal](engine::sdk::Reward) { journal->push_back("earned"); });
    f.ads->rewardedAd[0]->OnAdClosed.Add([journal] { journal->push_back("closed"); });
    f.ads->Show_Rewarded(0);
    EXPECT_TRUE(f.Logged("Reward based video ad is not ready yet:adID=0"));
    f.w.Frames(5);
    // Five more frames show that the refused call was not kept to be carried out later.
    EXPECT_TRUE(f.Ads("show").empty());
    EXPECT_TRUE(journal->empty());

    ASSERT_TRUE(f.LoadRewarded());
    f.ads->Show_Rewarded(0);
    EXPECT_TRUE(f.w.engine->input().blocked()) << "the advert covers the game";
    // The extra 0.2 seconds take the advert past the end of its countdown, so the reward is earned
    // before the close.
    f.w.Seconds(engine::sdk::RewardedAd::kCountdownSeconds + 0.2);
    f.CloseAdvert();
    // One entry of each kind, in this order, shows that the handlers added before the refused show
    // survived it and ran once.
    EXPECT_EQ(*journal, (std::vector<std::string>{"earned", "closed"}));
    EXPECT_FALSE(f.w.engine->input().blocked());
}

TEST(Ads, ClosingTheRewardedAdvertEarlyClosesWithoutTheReward) {
    AdsFixture f(PlatformKind::Desktop);
    f.ads->Request_Rewarded(0);
    auto journal = std::make_shared<std::vector<std::string>>();
    f.ads->rewardedAd[0]->OnUserEarnedReward.Add(
        [journal](engine::sdk::Reward) { journal->push_back("earned"); });
    f.ads->rewardedAd[0]->OnAdClosed.Add([journal] { journal->push_back("closed"); });
    ASSERT_TRUE(f.LoadRewarded());
    f.ads->Show_Rewarded(0);
    // Two seconds end before the countdown does, so the close comes without a reward.
    f.w.Seconds(2);
    f.CloseAdvert();
    // Waits a whole countdown after the close, so that a timer still running would have time to
    // add a late "earned" to the journal.
    f.w.Seconds(engine::sdk::RewardedAd::kCountdownSeconds);
    EXPECT_EQ(*journal, std::vector<std::string>{"closed"});
}

TEST(Ads, ASecondRewardedRequestPutsAFreshObjectInTheSlot) {
    AdsFixture f(PlatformKind::Desktop);
    f.ads->Request_Rewarded(0);
    // Holding the first object keeps it alive. Its handlers could therefore still fire, and the
    // new object cannot be given the same address, which would spoil the comparison below.
    const std::shared_ptr<engine::sdk::RewardedAd> first = f.ads->rewardedAd[0];
    auto oldFired = std::make_shared<int>(0);
    first->OnUserEarnedReward.Add([oldFired](engine::sdk::Reward) { ++*oldFired; });
    first->OnAdClosed.Add([oldFired] { ++*oldFired; });

    f.ads->Request_Rewarded(0);
    EXPECT_NE(f.ads->rewardedAd[0], first);
    EXPECT_TRUE(f.Ads("destroy").empty()) << "a rewarded object is dropped, not destroyed";
    ASSERT_TRUE(f.LoadRewarded());
    f.ads->Show_Rewarded(0);
    f.w.Seconds(engine::sdk::RewardedAd::kCountdownSeconds + 0.2);
    f.CloseAdvert();
    // The counter takes both the reward and the close, so 0 means that the replaced object got
    // neither event while the new one ran its full course.
    EXPECT_EQ(*oldFired, 0);
    EXPECT_EQ(f.Ads("show"), std::vector<std::string>{"rewarded 0 " + std::string(kRewardedAndroid)});
}

TEST(Ads, RequestingABannerSlotAgainDestroysTheFirstBannerBeforeMakingTheSecond) {
    AdsFixture f(PlatformKind::Desktop);
    f.ads->Request_Banner(0, true, AdSize::SmartBanner(), AdPosition::Bottom);
    f.ads->Request_Banner(0, true, AdSize::SmartBanner(), AdPosition::Bottom);
    std::vector<std::string> ops;
    for (const auto& e : f.w.engine->trace.Events("ad")) ops.push_back(e["op"]);
    // The place of "destroy" is what matters: before the second "request", so two banners never
    // share the slot.
    EXPECT_EQ(ops, (std::vector<std::string>{"request", "show", "destroy", "request", "show"}));
    // Leaves time for the banners to load, so that one left over from the first request would be
    // on the scene by now.
    f.w.Seconds(1.2);
    int banners = 0;
    for (engine::GameObject* go : f.w.world().Objects())
        if (!go->destroyed() && go->name() == "[Ad] Banner") ++banners;
    EXPECT_EQ(banners, 1);
}

TEST(Ads, AHiddenBannerLoadsButStaysOffTheScreenUntilShown) {
    AdsFixture f(PlatformKind::Desktop);
    f.ads->Show_Banner(0);
    f.ads->Hide_Banner(0);
    EXPECT_TRUE(f.w.engine->trace.Events("ad").empty()) << "an empty banner slot does nothing";

    f.ads->Request_Banner(0, false, AdSize::SmartBanner(), AdPosition::Bottom);
    f.w.Seconds(1.2);
    // Looks the banner up afresh at each call and gives false if the root or its "Frame" is
    // missing. The later check for true therefore matters too: it proves that the names are found
    // and that the banner had loaded.
    const auto drawn = [&] {
        const engine::GameObject* root = f.w.world().Find("[Ad] Banner");
        const engine::Transform* frame = root ? root->transform().Find("Frame") : nullptr;
        return frame && frame->gameObject().activeInHierarchy();
    };
    EXPECT_FALSE(drawn());
    f.ads->Show_Banner(0);
    f.w.Frames(1);
    EXPECT_TRUE(drawn());
    f.ads->Hide_Banner(0);
    f.w.Frames(1);
    EXPECT_FALSE(drawn());
}

TEST(Ads, TestDevicesGoWithEveryRequest) {
    for (const bool testDevices : {true, false}) {
        SCOPED_TRACE(testDevices);
        AdsFixture f(PlatformKind::Desktop);
        // Changed after the manager has started, so the test also requires the switch and the ID
        // to be read when a request is made.
        f.ads->testDevices = testDevices;
        f.ads->testDeviceID = "TEST-DEVICE-7";
        f.ads->Request_Banner(0, true, AdSize::SmartBanner(), AdPosition::Bottom);
        // Uses the overload that takes x and y, so both ways of placing a banner are checked for
        // the device list.
        f.ads->Request_Banner(0, false, AdSize::Banner(), 10, 20);
        f.ads->Request_Interstitial(0);
        f.ads->Request_Rewarded(0);
        const auto requests = AdNetwork::Requests(f.w.engine->sdk());
        ASSERT_EQ(requests.size(), 4u);
        for (const auto& r : requests)
            EXPECT_EQ(r.request.testDeviceIds, testDevices ? Units{"TEST-DEVICE-7"} : Units{});
    }
}

TEST(Ads, GuiPositionInDpCountsDownFromTheTopEdge) {
    struct Case {
        PlatformKind platform;
        int expected;
    };
    // Screen y counts up from the bottom, so y 700 in a window 960 high lies 260 pixels below the
    // top. Android has 160 dp to the inch: 260 * 160 / 480 = 86.67, cut to 86. On iOS the 260 is
    // expected unscaled.
    for (const Case c : {Case{PlatformKind::Android, 86}, Case{PlatformKind::IOS, 260}}) {
        SCOPED_TRACE(c.expected);
        AdsFixture f(c.platform);
        f.w.backend->SetScreenDpi(480);
        f.w.backend->SetWindowSize({540, 960});
        engine::Camera& camera = f.w.world().CreateObject("Camera").AddComponent<engine::Camera>();
        engine::GameObject& target = f.w.world().CreateObject("Target");
        // Places the target through the same camera that the call gets, so the way back to the
        // screen ends at y 700 again.
        target.transform().SetPosition(camera.ScreenToWorldPoint({270, 700, 0}));
        EXPECT_EQ(f.ads->GetGuiPosition_DP_Y(target.transform(), camera), c.expected);
    }
}

// Every format has one slot here, so each of the eight calls, with indexes below 0 and above the
// end, is out of range.
TEST(Ads, ASlotOutsideTheFormatsSlotsIsLoggedAndIgnored) {
    AdsFixture f(PlatformKind::Desktop);
    f.ads->Request_Banner(-1, true, AdSize::SmartBanner(), AdPosition::Top);
    f.ads->Request_Banner(1, true, AdSize::SmartBanner(), 0, 0);
    f.ads->Show_Banner(7);
    f.ads->Hide_Banner(-3);
    f.ads->Request_Interstitial(1);
    f.ads->Show_Interstitial(2);
    f.ads->Request_Rewarded(1);
    f.ads->Show_Rewarded(-1);
    f.w.Frames(2);
    EXPECT_TRUE(f.w.engine->trace.Events("ad").empty());
    EXPECT_TRUE(f.Logged("AdMobSystem: there is no rewarded slot -1 (1 slots); nothing is done"));
    // Eight calls and eight lines: each refusal logs once, and nothing else has logged since the
    // world was made.
    EXPECT_EQ(f.Logs().size(), 8u);
}

}  // namespace
