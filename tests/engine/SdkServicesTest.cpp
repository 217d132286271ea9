#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/App.h"
#include "engine/sdk/Dispatch.h"
#include "engine/sdk/DynamicLinks.h"
#include "engine/sdk/Messaging.h"
#include "engine/sdk/RemoteConfig.h"
#include "support/HeadlessWorld.h"

using namespace engine::sdk;
using namespace std::chrono_literals;
using testing_support::HeadlessWorld;

namespace {

using Clock = std::chrono::system_clock;
const Clock::time_point kNow = Clock::time_point{} + 1'700'000'000s;

class SdkRemoteConfig : public ::testing::Test {
protected:
    void SetUp() override {
        config.Reset();
        config.SetClock([] { return kNow; });
        config.SetSource(folder / "remote_config.json");
    }
    void TearDown() override {
        config.Reset();
        config.SetSource({});
    }
    void Write(const std::string& text) { std::ofstream(folder / "remote_config.json") << text; }
    Task<void> Fetch() {
        Task<void> task = config.FetchAsync(0s);
        EXPECT_TRUE(task.Wait(2s));
        return task;
    }

    TempFolder folder;
    RemoteConfig& config = RemoteConfig::DefaultInstance();
};

TEST_F(SdkRemoteConfig, FetchOutcomesAndTheirInfo) {
    struct Case {
        const char* name;
        RemoteConfig::FetchOutcome forced;
        const char* file;  // nullptr: no file
        TaskStatus task;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    using O = RemoteConfig::FetchOutcome;
    const Case cases[] = {
        {"missing file", O::FromSource, nullptr, TaskStatus::Completed, LastFetchStatus::Success,
         FetchFailureReason::Invalid},
        {"object file", O::FromSource, R"({"a":1})", TaskStatus::Completed, LastFetchStatus::Success,
         FetchFailureReason::Invalid},
        {"broken file", O::FromSource, "{nope", TaskStatus::Faulted, LastFetchStatus::Failure,
         FetchFailureReason::Error},
        {"not an object", O::FromSource, "[1]", TaskStatus::Faulted, LastFetchStatus::Failure,
         FetchFailureReason::Error},
        {"forced success", O::Success, "{nope", TaskStatus::Completed, LastFetchStatus::Success,
         FetchFailureReason::Invalid},
        {"forced failure", O::Failure, R"({"a":1})", TaskStatus::Faulted, LastFetchStatus::Failure,
         FetchFailureReason::Error},
        {"throttled", O::Throttled, R"({"a":1})", TaskStatus::Faulted, LastFetchStatus::Failure,
         FetchFailureReason::Throttled},
        {"pending", O::Pending, R"({"a":1})", TaskStatus::Canceled, LastFetchStatus::Pending,
         FetchFailureReason::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.Reset();
        config.SetClock([] { return kNow; });
        std::filesystem::remove(folder / "remote_config.json");
        if (c.file) Write(c.file);
        config.ForceNextFetch(c.forced);
        const Task<void> task = Fetch();
        EXPECT_EQ(task.Status(), c.task);
        const ConfigInfo info = config.Info();
        EXPECT_EQ(info.lastFetchStatus, c.status);
        if (c.status == LastFetchStatus::Failure) {
            EXPECT_EQ(info.lastFetchFailureReason, c.reason);
        }
        EXPECT_EQ(info.fetchTime, c.status == LastFetchStatus::Success ? kNow : Clock::time_point{});
        if (c.reason == FetchFailureReason::Throttled) {
            EXPECT_EQ(info.throttledEndTime, kNow + RemoteConfig::kThrottleWindow);
        }
    }
}

TEST_F(SdkRemoteConfig, FetchedValuesAreReadOnlyOnceActivated) {
    Write(R"({"speed":"fast","level":3})");
    Fetch();
    EXPECT_EQ(config.GetString("speed"), std::nullopt);
    Task<bool> activated = config.ActivateAsync();
    ASSERT_TRUE(activated.Wait(2s));
    EXPECT_TRUE(activated.Result());
    EXPECT_EQ(config.GetString("speed"), "fast");
    EXPECT_EQ(config.GetString("level"), "3");
    Task<bool> again = config.ActivateAsync();
    ASSERT_TRUE(again.Wait(2s));
    EXPECT_FALSE(again.Result()) << "nothing new to activate";
}

TEST_F(SdkRemoteConfig, ACacheYoungerThanTheExpirationIsNotFetchedAgain) {
    Write(R"({"v":"old"})");
    Fetch();
    Write(R"({"v":"new"})");
    ASSERT_TRUE(config.FetchAsync(3600s).Wait(2s));
    config.ActivateAsync().Wait(2s);
    EXPECT_EQ(config.GetString("v"), "old");
    Fetch();
    config.ActivateAsync().Wait(2s);
    EXPECT_EQ(config.GetString("v"), "new") << "an expiration of 0 always fetches";
}

TEST(SdkApp, DependencyCheckAnswersOnTheWorkerAndCanBeForced) {
    const auto main = std::this_thread::get_id();
    for (const DependencyStatus forced :
         {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        App::ForceDependencyStatus(forced);
        std::thread::id ranOn;
        Task<DependencyStatus> seen =
            App::CheckAndFixDependenciesAsync().ContinueWith([&](const Task<DependencyStatus>& t) {
                ranOn = std::this_thread::get_id();
                return t.Result();
            });
        ASSERT_TRUE(seen.Wait(2s));
        EXPECT_EQ(seen.Result(), forced);
        EXPECT_NE(ranOn, main);
    }
    App::ForceDependencyStatus(std::nullopt);
    EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailableUpdateRequired), "UnavailableUpdateRequired");
}

TEST(SdkDynamicLinks, ALinkIsRaisedOnTheMainThreadUnchangedEvenBeforeAnyoneListens) {
    HeadlessWorld w;
    // The first test to listen also receives what came before it.
    DynamicLinks::Deliver("https://SipOrToss.Page.Link/Start?x=1");
    auto urls = std::make_shared<std::vector<std::string>>();
    auto threads = std::make_shared<std::vector<std::thread::id>>();
    DynamicLinks::DynamicLinkReceived.Add([urls, threads](const ReceivedDynamicLinkEventArgs& args) {
        if (args.receivedDynamicLink) urls->push_back(args.receivedDynamicLink->url);
        threads->push_back(std::this_thread::get_id());
    });
    DynamicLinks::Deliver("https://EXAMPLE.com/Path");
    EXPECT_TRUE(urls->empty()) << "links arrive in a frame";
    w.Frames(2);
    ASSERT_GE(urls->size(), 1u);
    EXPECT_EQ(urls->back(), "https://EXAMPLE.com/Path");
    for (const auto id : *threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(SdkDynamicLinks, ShortLinksAreLocalDeterministicAndWarnAboutMissingApps) {
    DynamicLinkComponents components;
    components.link = "https://example.com/welcome";
    components.domainUriPrefix = "https://siptoss.page.link";
    components.androidParameters = AndroidParameters{"com.example.siptoss"};
    EXPECT_EQ(components.LongDynamicLink(),
              "https://siptoss.page.link/?link=https%3A%2F%2Fexample.com%2Fwelcome&apn=com.example.siptoss");

    Task<ShortDynamicLink> first =
        DynamicLinks::GetShortLinkAsync(components, {DynamicLinkPathLength::Unguessable});
    Task<ShortDynamicLink> second =
        DynamicLinks::GetShortLinkAsync(components, {DynamicLinkPathLength::Unguessable});
    Task<ShortDynamicLink> shortPath =
        DynamicLinks::GetShortLinkAsync(components, {DynamicLinkPathLength::Short});
    ASSERT_TRUE(first.Wait(2s) && second.Wait(2s) && shortPath.Wait(2s));
    const std::string prefix = "https://siptoss.page.link/";
    EXPECT_EQ(first.Result().url.substr(0, prefix.size()), prefix);
    EXPECT_EQ(first.Result().url.size(), prefix.size() + 17);
    EXPECT_EQ(shortPath.Result().url.size(), prefix.size() + 4);
    EXPECT_EQ(first.Result().url, second.Result().url);
    ASSERT_EQ(first.Result().warnings.size(), 1u) << "iOS parameters are missing";

    components.domainUriPrefix.clear();
    Task<ShortDynamicLink> broken = DynamicLinks::GetShortLinkAsync(components);
    ASSERT_TRUE(broken.Wait(2s));
    EXPECT_TRUE(broken.IsFaulted());
    EXPECT_EQ(broken.Exception(), "the link domain prefix is missing");
}

TEST(SdkMessaging, EverySubscriptionIsAnsweredWithTheToken) {
    HeadlessWorld w;
    auto tokens = std::make_shared<std::vector<std::string>>();
    Messaging::TokenReceived.Add(
        [tokens](const TokenReceivedEventArgs& args) { tokens->push_back(args.token); });
    w.Frames(2);
    ASSERT_FALSE(tokens->empty());
    EXPECT_EQ(tokens->back(), Messaging::kDesktopToken);
}

TEST(SdkAnalytics, RecordsFromAWorkerReachTheTraceOnTheMainThread) {
    HeadlessWorld w;
    TempFolder folder;
    Analytics::SetOutputFolder(folder.Path());
    Dispatch::Attach();
    std::thread([] { Analytics::SetUserProperty("Language", "English"); }).join();
    EXPECT_TRUE(w.engine->trace.Events("user_property").empty());
    w.Frames(2);
    const auto events = w.engine->trace.Events("user_property");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["value"], "English");
    std::ifstream file(folder / "analytics.jsonl");
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, R"({"kind":"user_property","name":"Language","value":"English"})");
    Analytics::SetOutputFolder({});
}

}  // namespace
