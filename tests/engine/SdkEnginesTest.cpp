#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "support/HeadlessWorld.h"

using namespace engine::sdk;
using namespace std::chrono_literals;
using engine::Log;
using testing_support::HeadlessWorld;

namespace {

constexpr const char* kSampleRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
constexpr int kFramesRun = 90;

// An engine whose SDK is brought up the way the game does it: ads started and a rewarded
// advert loaded, the services checked and brought up on the worker (a user property, log
// lines, a fetch reported on the main thread), analytics from the main thread. `slowWorker`
// makes the worker take its time, which must change nothing that is traced.
class StartingUp {
public:
    StartingUp(std::string name, bool slowWorker) : name_(std::move(name)), slow_(slowWorker) {
        Services& sdk = w.engine->sdk();
        engine::Engine& e = *w.engine;
        RemoteConfig::DefaultInstance(sdk).SetClock([&e] {
            return std::chrono::system_clock::time_point{} +
                   std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(e.stamp().real));
        });
    }

    // Main thread, between frames: what the game would do at frame `n`.
    void Step(int n) {
        w.engine->Enter();
        Services& sdk = w.engine->sdk();
        if (n == 0) {
            MobileAds::Initialize(
                sdk, [name = name_](InitializationStatus) { Log::Debug("ads ready for " + name); });
            ad_ = RewardedAd::Create(sdk, kSampleRewardedUnit);
            ad_->SetSlot(0);
            ad_->LoadAd({});
            App::CheckAndFixDependenciesAsync(sdk).ContinueWith(
                [&sdk, name = name_, slow = slow_](const auto&) {
                    if (slow) std::this_thread::sleep_for(20ms);
                    Analytics::SetUserProperty(sdk, "Player", name);
                    Log::Debug("services up for " + name);
                    RemoteConfig::DefaultInstance(sdk).FetchAsync(0s).ContinueWithOnMainThread(
                        [&sdk, name](const Task<void>&) {
                            const auto at =
                                RemoteConfig::DefaultInstance(sdk).Info().fetchTime.time_since_epoch();
                            Log::Debug("fetched for " + name + " at " + std::to_string(at.count()));
                        });
                });
        }
        if (n == 5) Analytics::LogEvent(sdk, "play_quantity", {{"Player", name_}});
        if (n == 30) {
            sdk.dispatch()->ToWorker([name = name_, slow = slow_] {
                if (slow) std::this_thread::sleep_for(20ms);
                Log::Debug("late work for " + name);
            });
        }
        if (n == 80) ad_->Show();
    }

    // Every traced event, as text.
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const auto& e : w.engine->trace.Events()) out.push_back(e.dump());
        return out;
    }

    HeadlessWorld w;

private:
    std::string name_;
    bool slow_;
    std::shared_ptr<RewardedAd> ad_;
};

std::vector<std::string> Alone(const std::string& name, bool slowWorker) {
    StartingUp engine(name, slowWorker);
    for (int n = 0; n < kFramesRun; ++n) {
        engine.Step(n);
        engine.w.Frames(1);
    }
    return engine.Trace();
}

TEST(SdkEngines, TwoEnginesInOneProcessEachTraceAsTheyWouldAlone) {
    const std::vector<std::string> aloneA = Alone("a", false);
    const std::vector<std::string> aloneB = Alone("b", false);
    ASSERT_GT(aloneA.size(), 8u);

    StartingUp a("a", true), b("b", false);
    for (int n = 0; n < kFramesRun; ++n) {
        a.Step(n);
        b.Step(n);
        a.w.Frames(1);
        b.w.Frames(1);
    }
    EXPECT_EQ(a.Trace(), aloneA);
    EXPECT_EQ(b.Trace(), aloneB);
}

TEST(SdkEngines, EnginesThatGoAtOnceLeaveTheirWorkersNothingToTouch) {
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<HeadlessWorld>> engines;
        for (int i = 0; i < 4; ++i) {
            engines.push_back(std::make_unique<HeadlessWorld>());
            Services& sdk = engines.back()->engine->sdk();
            MobileAds::Initialize(sdk, [](InitializationStatus) { Log::Debug("ready"); });
            App::CheckAndFixDependenciesAsync(sdk).ContinueWith([&sdk](const auto&) {
                // Still running when its engine goes: what it hands back is dropped.
                std::this_thread::sleep_for(2ms);
                Analytics::LogEvent(sdk, "late");
                Log::Debug("late line");
                MobileAds::Initialize(sdk, [](InitializationStatus) {});
            });
            if (i % 2 == 1) engines.back()->Frames(1);
        }
    }
}

}  // namespace
