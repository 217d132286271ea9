/*
 * Drives rewarded, interstitial and banner adverts against the simulated ad network and checks
 * their events, their trace records and what they do to the screen and input. An advert is created
 * for a unit, asked to load, and answers after a simulated delay; a full-screen advert then blocks
 * input from Show until it is closed, while a banner can be shown before its load ends and appears
 * later. Callbacks arrive as frames run, so the tests advance the headless clock between an action
 * and its check. The fixture supplies a new world for each of its tests and a journal of the last
 * watched advert's events.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/PointerSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "engine/sdk/ads/BannerView.h"
#include "engine/sdk/ads/InterstitialAd.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using namespace engine::sdk;
using testing_support::HeadlessWorld;

namespace {

// The unit decides whether a load succeeds: in Fill mode this one is filled, while the made-up or
// empty unit in the table below gets "no fill".
constexpr const char* kSampleRewarded = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kSampleBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kSampleInterstitial = "ca-app-pub-3940256099942544/1033173712";

class SdkAds : public ::testing::Test {
protected:
    Services& sdk() { return w.engine->sdk(); }

    // "op:event" of every traced ad record, in order.
    std::vector<std::string> AdTrace() const {
        // Records without an event name end in a bare colon, so a load request reads "request:"
        // and a finished load "event:loaded".
        std::vector<std::string> out;
        for (const auto& e : w.engine->trace.Events("ad"))
            out.push_back(e["op"].get<std::string>() + ":" + e["event"].get<std::string>());
        return out;
    }
    // Records every event of `ad` into Journal().
    void Watch(const std::shared_ptr<RewardedAd>& ad) {
        // Each handler shares ownership of the list, so it stays valid even after Watch is called
        // for another advert. Each call starts a new, empty journal.
        auto journal = std::make_shared<std::vector<std::string>>();
        ad->OnAdLoaded.Add([journal] { journal->push_back("loaded"); });
        ad->OnAdFailedToLoad.Add([journal](AdError e) { journal->push_back("failed:" + e.message); });
        ad->OnAdOpening.Add([journal] { journal->push_back("opening"); });
        ad->OnAdFailedToShow.Add([journal](AdError e) { journal->push_back("failed_to_show:" + e.message); });
        ad->OnUserEarnedReward.Add([journal](Reward) { journal->push_back("earned"); });
        ad->OnAdClosed.Add([journal] { journal->push_back("closed"); });
        journal_ = journal;
    }
    // Call Watch first: until then there is no journal to dereference.
    const std::vector<std::string>& Journal() const { return *journal_; }
    // Press and release are queued together and handled by the one frame that follows. The point
    // is in window pixels from the top-left corner, the same space as BannerRect.
    void Click(Vec2 topLeft) {
        w.backend->QueuePointer({PointerInput::Kind::Down, topLeft});
        w.backend->QueuePointer({PointerInput::Kind::Up, topLeft});
        w.Frames(1);
    }
    // Frames until the rewarded advert is loaded (at most `limit`); the frames it took.
    int FramesUntilLoaded(const RewardedAd& ad, int limit) {
        for (int n = 1; n <= limit; ++n) {
            w.Frames(1);
            if (ad.IsLoaded()) return n;
        }
        return -1;
    }

    HeadlessWorld w;
    std::shared_ptr<std::vector<std::string>> journal_;
};

TEST_F(SdkAds, LoadsAnswerAfterTheLoadTimeByUnitAndMode) {
    struct Case {
        const char* name;
        AdNetworkMode mode;
        const char* unit;
        double seconds;
        bool fills;
    };
    const Case cases[] = {
        {"sample unit fills", AdNetworkMode::Fill, kSampleRewarded, AdNetwork::kLoadSeconds, true},
        {"other unit fails", AdNetworkMode::Fill, "ca-app-pub-1111111111111111/2222222222",
         AdNetwork::kLoadSeconds, false},
        {"empty unit fails", AdNetworkMode::Fill, "", AdNetwork::kLoadSeconds, false},
        {"nofill fails samples", AdNetworkMode::NoFill, kSampleRewarded, AdNetwork::kLoadSeconds, false},
        {"slow fills later", AdNetworkMode::Slow, kSampleRewarded, AdNetwork::kSlowLoadSeconds, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before the load is requested, since it decides both the outcome and the
        // delay.
        AdNetwork::SetMode(sdk(), c.mode);
        auto ad = RewardedAd::Create(sdk(), c.unit);
        Watch(ad);
        ad->LoadAd({});
        // Brackets the answer at 60 frames a second: silence up to one frame before it is due,
        // then exactly one event within the next four frames. A load time of 1 s, for example,
        // would mean 59 silent frames and an answer by frame 63.
        const int dueFrames = static_cast<int>(c.seconds * 60);
        w.Frames(dueFrames - 1);
        EXPECT_TRUE(Journal().empty()) << "nothing arrives before the load time";
        w.Frames(4);
        ASSERT_EQ(Journal().size(), 1u);
        EXPECT_EQ(Journal()[0], c.fills ? "loaded" : "failed:no fill");
        EXPECT_EQ(ad->IsLoaded(), c.fills);
    }
}

TEST(SdkAdNetwork, DeliversALoadOnTheSameFrameOnEveryRun) {
    std::vector<int> frames;
    for (int run = 0; run < 3; ++run) {
        HeadlessWorld fresh;
        auto ad = RewardedAd::Create(fresh.engine->sdk(), kSampleRewarded);
        ad->LoadAd({});
        int n = 0;
        // The limit of 200 frames keeps the loop finite if the load never completes.
        while (!ad->IsLoaded() && n < 200) {
            fresh.Frames(1);
            ++n;
        }
        frames.push_back(n);
    }
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(frames[1], frames[2]);
}

TEST_F(SdkAds, RequestsAreTracedAndRecordedWithTheirTestDevices) {
    auto ad = RewardedAd::Create(sdk(), kSampleRewarded);
    ad->SetSlot(0);
    AdRequest request;
    request.testDeviceIds = {"DEVICE-1"};
    ad->LoadAd(request);
    w.Seconds(1.2);

    const auto events = w.engine->trace.Events("ad");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["op"], "request");
    EXPECT_EQ(events[0]["format"], "rewarded");
    EXPECT_EQ(events[0]["slot"], 0);
    EXPECT_EQ(events[0]["unit"], kSampleRewarded);
    // A request record has an empty event field; only records with op "event" name one.
    EXPECT_EQ(events[0]["event"], "");
    EXPECT_EQ(events[1]["op"], "event");
    EXPECT_EQ(events[1]["event"], "loaded");

    const auto requests = AdNetwork::Requests(sdk());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request.testDeviceIds, std::vector<std::string>{"DEVICE-1"});
}

TEST_F(SdkAds, AnAdvertDroppedBeforeItsLoadEndsHearsNothing) {
    auto journal = std::make_shared<int>(0);
    {
        // The inner scope drops the advert while its load is still pending. The counter is shared
        // with the handler, so it can be read afterwards.
        auto ad = RewardedAd::Create(sdk(), kSampleRewarded);
        ad->OnAdLoaded.Add([journal] { ++*journal; });
        ad->LoadAd({});
    }
    w.Seconds(2);
    EXPECT_EQ(*journal, 0);
    // The request was traced when it was made, but no loaded event follows, although two seconds
    // are enough for a load.
    EXPECT_EQ(AdTrace(), std::vector<std::string>{"request:"});
}

TEST_F(SdkAds, RewardedAdvertEarnsAfterItsCountdownThenClosesAndUnblocksInput) {
    auto ad = RewardedAd::Create(sdk(), kSampleRewarded);
    Watch(ad);
    ad->LoadAd({});
    ASSERT_GT(FramesUntilLoaded(*ad, 120), 0);

    ad->Show();
    EXPECT_TRUE(w.engine->input().blocked());
    EXPECT_FALSE(ad->IsLoaded()) << "one load serves one showing";
    // The close control exists as soon as the advert opens, before the reward is earned.
    ASSERT_TRUE(AdNetwork::CloseControlPosition(sdk()));
    // The two waits stop 0.2 s before and 0.1 s after the end of the countdown, so the reward has
    // to arrive at its end and not merely at some point.
    w.Seconds(RewardedAd::kCountdownSeconds - 0.2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"loaded", "opening"}));
    w.Seconds(0.3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"loaded", "opening", "earned"}));
    EXPECT_TRUE(w.engine->input().blocked()) << "the advert stays until closed";

    Click(*AdNetwork::CloseControlPosition(sdk()));
    w.Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"loaded", "opening", "earned", "closed"}));
    EXPECT_FALSE(w.engine->input().blocked());
    // The position is empty again once no full-screen advert is open, so check it before
    // dereferencing it.
    EXPECT_FALSE(AdNetwork::CloseControlPosition(sdk()));
    EXPECT_EQ(w.world().Find("[Ad] Full screen"), nullptr);
}

TEST_F(SdkAds, ClosingARewardedAdvertEarlyGivesNoReward) {
    auto ad = RewardedAd::Create(sdk(), kSampleRewarded);
    Watch(ad);
    ad->LoadAd({});
    ASSERT_GT(FramesUntilLoaded(*ad, 120), 0);
    ad->Show();
    w.Seconds(1);
    Click(*AdNetwork::CloseControlPosition(sdk()));
    // Waits out a full countdown after the close, so a reward that arrived late would be noticed.
    w.Seconds(RewardedAd::kCountdownSeconds);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(w.engine->input().blocked());
}

TEST_F(SdkAds, PressesOutsideTheCloseControlDoNotClose) {
    auto ad = RewardedAd::Create(sdk(), kSampleRewarded);
    Watch(ad);
    ad->LoadAd({});
    ASSERT_GT(FramesUntilLoaded(*ad, 120), 0);
    ad->Show();
    w.Frames(2);
    const Vec2 close = *AdNetwork::CloseControlPosition(sdk());
    Click({207, 448});
    // Pressed on the control, released away from it: no close, as with a button.
    w.backend->QueuePointer({PointerInput::Kind::Down, close});
    // A frame between press and release lets the control register the press before the pointer
    // lets go elsewhere.
    w.Frames(1);
    w.backend->QueuePointer({PointerInput::Kind::Up, {100, 600}});
    w.Frames(2);
    EXPECT_TRUE(w.engine->input().blocked());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"loaded", "opening"}));
}

TEST_F(SdkAds, ShowingARewardedAdvertThatIsNotLoadedFailsToShow) {
    auto ad = RewardedAd::Create(sdk(), kSampleRewarded);
    Watch(ad);
    ad->LoadAd({});
    // No frame has run since the load was requested, so the advert cannot be ready. The failure is
    // reported through the event, and input is never left blocked.
    ad->Show();
    w.Frames(1);
    EXPECT_EQ(Journal(), std::vector<std::string>{"failed_to_show:the advert is not loaded"});
    EXPECT_FALSE(w.engine->input().blocked());
}

TEST_F(SdkAds, InterstitialCoversTheScreenUntilClosed) {
    auto ad = InterstitialAd::Create(sdk(), kSampleInterstitial);
    std::vector<std::string> journal;
    ad->OnAdOpening.Add([&] { journal.push_back("opening"); });
    ad->OnAdClosed.Add([&] { journal.push_back("closed"); });
    ad->LoadAd({});
    w.Seconds(1.2);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // Passing the countdown does not close the advert by itself; it waits for the user, here
    // through the Escape key.
    w.Seconds(InterstitialAd::kCountdownSeconds + 1);
    EXPECT_TRUE(w.engine->input().blocked());
    w.backend->QueueKey("Escape");
    w.Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(w.engine->input().blocked());
}

// The banner's drawn rect (window pixels, top-left origin), if it was drawn last frame.
std::optional<Rect> BannerRect(HeadlessWorld& w) {
    GameObject* root = w.world().Find("[Ad] Banner");
    if (!root) return std::nullopt;
    Transform* frame = root->transform().Find("Frame");
    if (!frame) return std::nullopt;
    // The frame object is matched by id among the last frame's pointer targets, so a banner that
    // is hidden or not yet loaded gives no rect even if its objects exist.
    for (const auto& hit : w.engine->render().uiHits())
        if (hit.object == frame->gameObject().id()) return hit.rect;
    return std::nullopt;
}

TEST_F(SdkAds, BannerShownBeforeItsLoadIsDrawnAtItsAnchorOnceLoaded) {
    auto banner = BannerView::Create(sdk(), kSampleBanner, AdSize::SmartBanner(), AdPosition::Bottom);
    banner->LoadAd({});
    banner->Show();
    // Half a second at 60 frames a second, which is still within the load time.
    w.Frames(30);
    EXPECT_FALSE(BannerRect(w)) << "nothing to draw before the advert has loaded";
    w.Seconds(1);
    const auto rect = BannerRect(w);
    ASSERT_TRUE(rect);
    const Vec2 window = w.backend->WindowSize();
    EXPECT_NEAR(rect->x, 0, 0.5);
    EXPECT_NEAR(rect->w, window.x, 0.5) << "a smart banner spans the width";
    EXPECT_NEAR(rect->y + rect->h, window.y, 0.5) << "anchored to the bottom edge";
    // Sizes are in density-independent units, where 160 dpi means one pixel per unit: a height of
    // 50 is 50 pixels at 160 dpi and 100 at 320.
    EXPECT_NEAR(rect->h, AdSize::SmartBanner().height * w.backend->ScreenDpi() / 160, 0.5);

    banner->Hide();
    w.Frames(2);
    EXPECT_FALSE(BannerRect(w));
    banner->Show();
    w.Frames(2);
    EXPECT_TRUE(BannerRect(w));
    banner->Destroy();
    w.Frames(2);
    EXPECT_EQ(w.world().Find("[Ad] Banner"), nullptr);
    // The first show is traced when it is called, ahead of the load's answer, even though nothing
    // could be drawn yet.
    EXPECT_EQ(AdTrace(),
              (std::vector<std::string>{"request:", "show:", "event:loaded", "hide:", "show:", "destroy:"}));
}

// Where the platform measures its screen in density-independent units (a browser, one CSS
// pixel each, whatever the pixel ratio), a smart banner is 50 of them on a phone and 90 on a
// tablet; where they are derived from the dpi, the size's 50 holds on any window.
TEST_F(SdkAds, SmartBannerHeightFollowsThePlatformsOwnUnitsOnPhonesAndTablets) {
    struct Case {
        Vec2 window;
        float pixelsPerDp, dpi;
        float height;  // window pixels
    };
    // With a pixel ratio given, the dpi plays no part: 390 x 844 at ratio 1 stays 50 even at 480
    // dpi. At ratio 2, 800 x 1600 is 400 units wide, a phone, so 50 x 2 = 100, and 1200 x 1600 is
    // 600 units wide, a tablet, so 90 x 2 = 180. A ratio of 0 falls back to the dpi: 50 x 480 /
    // 160 = 150.
    const Case cases[] = {
        {{360, 640}, 1, 160, 50},   {{390, 844}, 1, 480, 50},    {{414, 896}, 1, 320, 50},
        {{768, 1024}, 1, 320, 90},  {{800, 1600}, 2, 320, 100},  {{1200, 1600}, 2, 320, 180},
        {{1000, 1800}, 0, 160, 50}, {{1000, 1800}, 0, 480, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " at " << c.pixelsPerDp
                                        << " px/dp, " << c.dpi << " dpi");
        // Window and density are set before the banner is created, so its size is worked out from
        // this case's values.
        w.backend->SetWindowSize(c.window);
        w.backend->SetWindowPixelsPerDp(c.pixelsPerDp);
        w.backend->SetScreenDpi(c.dpi);
        auto banner = BannerView::Create(sdk(), kSampleBanner, AdSize::SmartBanner(), AdPosition::Bottom);
        banner->LoadAd({});
        banner->Show();
        w.Seconds(1.2);
        const auto rect = BannerRect(w);
        ASSERT_TRUE(rect);
        EXPECT_NEAR(rect->h, c.height, 1.0);
        EXPECT_NEAR(rect->y + rect->h, c.window.y, 1.0);
        // Removes the banner before the next case; BannerRect looks its root up by name and could
        // otherwise find the old one.
        banner->Destroy();
        w.Frames(2);
    }
}

TEST_F(SdkAds, BannerAtAPointHasItsTopLeftCornerThere) {
    auto banner = BannerView::Create(sdk(), kSampleBanner, AdSize::Banner(), 20, 100);
    banner->LoadAd({});
    banner->Show();
    w.Seconds(1.2);
    const auto rect = BannerRect(w);
    ASSERT_TRUE(rect);
    // Position and size both scale with the density: at 320 dpi the corner (20, 100) lands on
    // pixel (40, 200) and the 320 unit width covers 640 pixels.
    const float ppd = w.backend->ScreenDpi() / 160;
    EXPECT_NEAR(rect->x, 20 * ppd, 0.5);
    EXPECT_NEAR(rect->y, 100 * ppd, 0.5);
    EXPECT_NEAR(rect->w, 320 * ppd, 0.5);
}

TEST_F(SdkAds, DroppingABannerTakesItOffTheScreen) {
    auto banner = BannerView::Create(sdk(), kSampleBanner, AdSize::SmartBanner(), AdPosition::Top);
    banner->LoadAd({});
    banner->Show();
    w.Seconds(1.2);
    ASSERT_TRUE(BannerRect(w));
    // Releasing the handle is enough to remove the banner's objects; Destroy is not called here.
    banner.reset();
    w.Frames(2);
    EXPECT_EQ(w.world().Find("[Ad] Banner"), nullptr);
}

TEST_F(SdkAds, ClickingABannerOpensLeavesAndClosesInOrder) {
    auto banner = BannerView::Create(sdk(), kSampleBanner, AdSize::SmartBanner(), AdPosition::Bottom);
    std::vector<std::string> journal;
    banner->OnAdOpening.Add([&] { journal.push_back("opening"); });
    banner->OnAdLeavingApplication.Add([&] { journal.push_back("leaving"); });
    banner->OnAdClosed.Add([&] { journal.push_back("closed"); });
    banner->LoadAd({});
    banner->Show();
    w.Seconds(1.2);
    const auto rect = BannerRect(w);
    ASSERT_TRUE(rect);
    // Clicks the centre of the drawn rect. The three events follow from this one click, and the
    // close needs no further input.
    Click({rect->x + rect->w / 2, rect->y + rect->h / 2});
    w.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"opening", "leaving", "closed"}));
}

TEST(SdkAdNetwork, AnAdvertKeptAfterItsEngineIsGoneOnlyLogs) {
    std::shared_ptr<RewardedAd> ad;
    {
        // This world ends with the block while the advert lives on, so the advert holds a link to
        // an engine that no longer exists.
        HeadlessWorld gone;
        ad = RewardedAd::Create(gone.engine->sdk(), kSampleRewarded);
    }
    // A second engine is running when the calls are made. The advert must not attach itself to it,
    // so no "ad" record may appear in its trace.
    HeadlessWorld w;
    ad->LoadAd({});
    ad->Show();
    w.Seconds(2);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(w.engine->trace.Events("ad").empty()) << "nothing reaches another engine";
    const auto logs = w.engine->trace.Events("log");
    // One message for LoadAd and one for Show; they land in the trace of the engine that is
    // running now.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]["text"],
              std::string("RewardedAd: its engine is gone; nothing is done (") + kSampleRewarded + ")");
}

TEST(SdkAdNetwork, ParsesTheCommandLineModes) {
    EXPECT_EQ(AdNetwork::ParseMode("fill"), AdNetworkMode::Fill);
    EXPECT_EQ(AdNetwork::ParseMode("nofill"), AdNetworkMode::NoFill);
    EXPECT_EQ(AdNetwork::ParseMode("slow"), AdNetworkMode::Slow);
    // Matching is exact and case-sensitive, and unknown or empty text gives no mode instead of a
    // default.
    EXPECT_EQ(AdNetwork::ParseMode("Fill"), std::nullopt);
    EXPECT_EQ(AdNetwork::ParseMode(""), std::nullopt);
}

}  // namespace
