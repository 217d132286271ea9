/*
 * Exercises the SDK services of a headless engine: remote configuration, the dependency check,
 * dynamic links, messaging and analytics. Calls that answer through a task are waited on with a
 * time limit before their result is read, while links, tokens and analytics records need frames to
 * run before they can be seen. State belongs to one engine, so tests that compare engines build
 * two worlds, and configuration tests add a fixed clock and a temporary folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/sdk/Services.h"
#include "support/HeadlessWorld.h"

using namespace engine::sdk;
using namespace std::chrono_literals;
using testing_support::HeadlessWorld;

namespace {

using Clock = std::chrono::system_clock;
// A fixed time lets fetch times be compared exactly. It differs from the default time point, which
// is what the info holds when no fetch has succeeded.
const Clock::time_point kNow = Clock::time_point{} + 1'700'000'000s;

// One engine's remote configuration, reading a file of its own at a fixed wall-clock time.
class ConfigWorld {
public:
    // The clock and source are replaced before any fetch, so no test depends on the real time or
    // on a configuration outside its own folder.
    ConfigWorld() {
        config.SetClock([] { return kNow; });
        config.SetSource(folder / "remote_config.json");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // fetch reads it. Opening it also empties the file, so a second call replaces the first text.
    void Write(const std::string& text) { std::ofstream(folder / "remote_config.json") << text; }
    Task<void> Fetch() {
        // An expiration of 0 makes each call here a real fetch. The wait must also succeed for
        // faulted and canceled tasks, as they count as finished; callers check the status
        // themselves.
        Task<void> task = config.FetchAsync(0s);
        EXPECT_TRUE(task.Wait(2s));
        return task;
    }

    HeadlessWorld w;
    TempFolder folder;
    // Refers into the engine owned by w, so w has to be declared first.
    RemoteConfig& config = RemoteConfig::DefaultInstance(w.engine->sdk());
};

TEST(SdkRemoteConfig, FetchOutcomesAndTheirInfo) {
    struct Case {
        const char* name;
        RemoteConfig::FetchOutcome forced;
        const char* file;  // nullptr: no file
        TaskStatus task;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    using O = RemoteConfig::FetchOutcome;
    // A missing file counts as a successful fetch, while one that is not a JSON object is an
    // error. The forced rows show that the outcome overrides the file: broken text still succeeds,
    // and a good object still fails.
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
        // A new world for each case, so no forced outcome, file or fetch time is left from the one
        // before.
        ConfigWorld f;
        if (c.file) f.Write(c.file);
        f.config.ForceNextFetch(c.forced);
        const Task<void> task = f.Fetch();
        EXPECT_EQ(task.Status(), c.task);
        const ConfigInfo info = f.config.Info();
        EXPECT_EQ(info.lastFetchStatus, c.status);
        // The reason is compared for failures alone; the Invalid in the other rows is not checked.
        if (c.status == LastFetchStatus::Failure) {
            EXPECT_EQ(info.lastFetchFailureReason, c.reason);
        }
        // Only a success stamps the fetch time; failed and pending fetches leave it at the
        // default.
        EXPECT_EQ(info.fetchTime, c.status == LastFetchStatus::Success ? kNow : Clock::time_point{});
        if (c.reason == FetchFailureReason::Throttled) {
            // The end of throttling is counted from the injected clock, so it is exact here.
            EXPECT_EQ(info.throttledEndTime, kNow + RemoteConfig::kThrottleWindow);
        }
    }
}

TEST(SdkRemoteConfig, FetchedValuesAreReadOnlyOnceActivated) {
    ConfigWorld f;
    f.Write(R"({"speed":"fast","level":3})");
    f.Fetch();
    // A fetch only stages the values, so reads stay empty until they are activated.
    EXPECT_EQ(f.config.GetString("speed"), std::nullopt);
    Task<bool> activated = f.config.ActivateAsync();
    ASSERT_TRUE(activated.Wait(2s));
    EXPECT_TRUE(activated.Result());
    EXPECT_EQ(f.config.GetString("speed"), "fast");
    // Numbers can be read as text too: the JSON number 3 comes back as "3".
    EXPECT_EQ(f.config.GetString("level"), "3");
    Task<bool> again = f.config.ActivateAsync();
    ASSERT_TRUE(again.Wait(2s));
    // Activation reports whether it brought in new values; with no fetch in between, the second
    // call gives false.
    EXPECT_FALSE(again.Result()) << "nothing new to activate";
}

TEST(SdkRemoteConfig, ACacheYoungerThanTheExpirationIsNotFetchedAgain) {
    ConfigWorld f;
    f.Write(R"({"v":"old"})");
    f.Fetch();
    f.Write(R"({"v":"new"})");
    // The clock stands still, so the cached values are 0 seconds old, younger than 3600. The task
    // completes without reading the new text, and activating still gives "old".
    ASSERT_TRUE(f.config.FetchAsync(3600s).Wait(2s));
    f.config.ActivateAsync().Wait(2s);
    EXPECT_EQ(f.config.GetString("v"), "old");
    f.Fetch();
    f.config.ActivateAsync().Wait(2s);
    EXPECT_EQ(f.config.GetString("v"), "new") << "an expiration of 0 always fetches";
}

TEST(SdkRemoteConfig, EachEngineHasItsOwnValues) {
    ConfigWorld a, b;
    a.Write(R"({"v":"a"})");
    a.Fetch();
    a.config.ActivateAsync().Wait(2s);
    EXPECT_EQ(a.config.GetString("v"), "a");
    EXPECT_EQ(b.config.GetString("v"), std::nullopt);
    // Pending is also the status of an engine that has not fetched yet.
    EXPECT_EQ(b.config.Info().lastFetchStatus, LastFetchStatus::Pending);
}

TEST(SdkApp, DependencyCheckAnswersOnTheWorkerAndCanBeForcedPerEngine) {
    HeadlessWorld w, other;
    Services& sdk = w.engine->sdk();
    // Kept to show that the continuation runs on another thread than the test.
    const auto main = std::this_thread::get_id();
    for (const DependencyStatus forced :
         {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        App::ForceDependencyStatus(sdk, forced);
        // Written on the worker. The task it belongs to finishes only after the continuation
        // returns, so it may be read once the wait below has succeeded.
        std::thread::id ranOn;
        Task<DependencyStatus> seen =
            App::CheckAndFixDependenciesAsync(sdk).ContinueWith([&](const Task<DependencyStatus>& t) {
                ranOn = std::this_thread::get_id();
                return t.Result();
            });
        ASSERT_TRUE(seen.Wait(2s));
        EXPECT_EQ(seen.Result(), forced);
        EXPECT_NE(ranOn, main);
    }
    Task<DependencyStatus> untouched = App::CheckAndFixDependenciesAsync(other.engine->sdk());
    ASSERT_TRUE(untouched.Wait(2s));
    EXPECT_EQ(untouched.Result(), DependencyStatus::Available) << "forced for the first engine only";
    EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailableUpdateRequired), "UnavailableUpdateRequired");
}

TEST(SdkDynamicLinks, ALinkIsRaisedOnTheMainThreadUnchangedEvenBeforeAnyoneListens) {
    HeadlessWorld w;
    Services& sdk = w.engine->sdk();
    // Nobody listens yet, and a frame passes before anyone does. The link has to be held until the
    // first subscription and then arrive ahead of the later one.
    DynamicLinks::Deliver(sdk, "https://SipOrToss.Page.Link/Start?x=1");
    w.Frames(1);
    auto urls = std::make_shared<std::vector<std::string>>();
    auto threads = std::make_shared<std::vector<std::thread::id>>();
    Subscription listening =
        DynamicLinks::DynamicLinkReceived(sdk).Add([urls, threads](const ReceivedDynamicLinkEventArgs& args) {
            if (args.receivedDynamicLink) urls->push_back(args.receivedDynamicLink->url);
            threads->push_back(std::this_thread::get_id());
        });
    DynamicLinks::Deliver(sdk, "https://EXAMPLE.com/Path");
    EXPECT_TRUE(urls->empty()) << "links arrive in a frame";
    w.Frames(2);
    // Upper and lower case must survive, in the host as well as in the path.
    EXPECT_EQ(*urls, (std::vector<std::string>{"https://SipOrToss.Page.Link/Start?x=1",
                                               "https://EXAMPLE.com/Path"}));
    // Handlers must run on the thread that steps the frames, which is this one.
    for (const auto id : *threads) EXPECT_EQ(id, std::this_thread::get_id());

    // Ends the subscription, so the count stays at 2 after the third link.
    listening.Reset();
    DynamicLinks::Deliver(sdk, "https://example.com/late");
    w.Frames(2);
    EXPECT_EQ(urls->size(), 2u) << "a dropped subscription hears nothing more";
}

TEST(SdkDynamicLinks, ShortLinksAreLocalDeterministicAndWarnAboutMissingApps) {
    HeadlessWorld w;
    Services& sdk = w.engine->sdk();
    DynamicLinkComponents components;
    components.link = "https://example.com/welcome";
    components.domainUriPrefix = "https://siptoss.page.link";
    // Only the Android side is filled in; the iOS side left out is what the single warning is
    // about.
    components.androidParameters = AndroidParameters{"com.example.siptoss"};
    // The target link is percent-encoded to fit in a query value: ":" becomes %3A and "/" becomes
    // %2F. The package name needs no escaping.
    EXPECT_EQ(components.LongDynamicLink(),
              "https://siptoss.page.link/?link=https%3A%2F%2Fexample.com%2Fwelcome&apn=com.example.siptoss");

    Task<ShortDynamicLink> first =
        DynamicLinks::GetShortLinkAsync(sdk, components, {DynamicLinkPathLength::Unguessable});
    Task<ShortDynamicLink> second =
        DynamicLinks::GetShortLinkAsync(sdk, components, {DynamicLinkPathLength::Unguessable});
    Task<ShortDynamicLink> shortPath =
        DynamicLinks::GetShortLinkAsync(sdk, components, {DynamicLinkPathLength::Short});
    ASSERT_TRUE(first.Wait(2s) && second.Wait(2s) && shortPath.Wait(2s));
    // Ends in the slash that the domain prefix lacks, so the sizes below count the path alone: 17
    // characters for an unguessable path, 4 for a short one.
    const std::string prefix = "https://siptoss.page.link/";
    EXPECT_EQ(first.Result().url.substr(0, prefix.size()), prefix);
    EXPECT_EQ(first.Result().url.size(), prefix.size() + 17);
    EXPECT_EQ(shortPath.Result().url.size(), prefix.size() + 4);
    // Equal components and options give equal links, so nothing random goes into the path.
    EXPECT_EQ(first.Result().url, second.Result().url);
    ASSERT_EQ(first.Result().warnings.size(), 1u) << "iOS parameters are missing";

    components.domainUriPrefix.clear();
    Task<ShortDynamicLink> broken = DynamicLinks::GetShortLinkAsync(sdk, components);
    ASSERT_TRUE(broken.Wait(2s));
    // A missing prefix is reported through the task as a fault with a message, not thrown at the
    // caller.
    EXPECT_TRUE(broken.IsFaulted());
    EXPECT_EQ(broken.Exception(), "the link domain prefix is missing");
}

TEST(SdkMessaging, EverySubscriptionIsAnsweredWithTheToken) {
    HeadlessWorld w;
    auto tokens = std::make_shared<std::vector<std::string>>();
    Subscription listening =
        Messaging::TokenReceived(w.engine->sdk()).Add([tokens](const TokenReceivedEventArgs& args) {
            tokens->push_back(args.token);
        });
    // The subscriber only has to join and let one frame run; no request for the token is made. It
    // must arrive exactly once.
    w.Frames(1);
    EXPECT_EQ(*tokens, std::vector<std::string>{Messaging::kDesktopToken});
}

TEST(SdkAnalytics, RecordsFromTheWorkerLandInTheFrameTheirJobRanAfterItsMainThreadRecords) {
    HeadlessWorld w;
    TempFolder folder;
    Services& sdk = w.engine->sdk();
    // Sends the records to a folder as well as to the trace; both are checked below.
    Analytics::SetOutputFolder(sdk, folder.Path());
    // Three frames have run, so what follows belongs to frame 3.
    w.Frames(3);
    // Posted before the main thread's event, yet recorded after it: main-thread records come first
    // within a frame.
    sdk.dispatch()->ToWorker([&sdk] {
        // However slow the worker, its record keeps its frame and its place.
        std::this_thread::sleep_for(30ms);
        Analytics::SetUserProperty(sdk, "Language", "English");
    });
    Analytics::LogEvent(sdk, "on_main");
    EXPECT_EQ(w.engine->trace.Events("user_property").size(), 0u) << "written when the frame settles";
    w.Frames(1);
    const auto events = w.engine->trace.Events();
    std::vector<std::string> order;
    // Log lines are left out, so only the order of the two analytics records counts.
    for (const auto& e : events)
        if (e["kind"] != "log") order.push_back(e["kind"].get<std::string>() + "@" + e["frame"].dump());
    EXPECT_EQ(order, (std::vector<std::string>{"analytics@3", "user_property@3"}));

    // Holds one JSON object per line in the same order as the trace, but without the frame number.
    std::ifstream file(folder / "analytics.jsonl");
    std::string first, second;
    std::getline(file, first);
    std::getline(file, second);
    EXPECT_EQ(first, R"({"kind":"analytics","name":"on_main","params":{}})");
    EXPECT_EQ(second, R"({"kind":"user_property","name":"Language","value":"English"})");
}

}  // namespace
