/*
 * Drives the analytics and remote configuration component on a headless engine and judges it by
 * what reaches the engine's trace: log lines, user properties and analytics events. The fixture
 * sets the clock, config source, fetch outcome and dependency status before it adds the component,
 * since start-up reads them. Tests then run frames until an expected line or state appears,
 * because the services come up on a worker and report over later frames. Most negative checks
 * first run a few extra frames, so that something arriving late would still be caught.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/App.h"
#include "engine/sdk/DynamicLinks.h"
#include "engine/sdk/Messaging.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Services.h"
#include "game/services/FirebaseSystem.h"
#include "support/HeadlessWorld.h"

using engine::PlatformKind;
using engine::sdk::DependencyStatus;
using engine::sdk::RemoteConfig;
using testing_support::HeadlessWorld;
using namespace std::chrono_literals;

namespace {

// A fixed time keeps the fetch times in the log independent of the machine's clock.
const auto kNow = std::chrono::system_clock::time_point{} + 1'700'000'000s;

// The analytics manager alone on a headless engine, with the remote configuration read from
// the save folder at a fixed wall-clock time.
class FirebaseFixture {
public:
    // A null outcome or status leaves that part unforced, so the plain fixture takes the ordinary
    // path: services available and the fetch read from the file.
    explicit FirebaseFixture(PlatformKind platform = PlatformKind::Desktop,
                             std::optional<RemoteConfig::FetchOutcome> outcome = std::nullopt,
                             std::optional<DependencyStatus> status = std::nullopt,
                             const char* language = "ja-JP")
        : w(Settings(platform, language)) {
        RemoteConfig& config = Config();
        config.SetClock([] { return kNow; });
        config.SetSource(w.saveDir() / "remote_config.json");
        if (outcome) config.ForceNextFetch(*outcome);
        engine::sdk::App::ForceDependencyStatus(w.engine->sdk(), status);
        // An output stream does not create missing folders, so the save folder must exist before
        // the file is opened. The temporary stream closes at the end of its statement, so the JSON
        // is on disk before the component is added.
        std::filesystem::create_directories(w.saveDir());
        std::ofstream(w.saveDir() / "remote_config.json") << R"({"greeting":"hi"})";
        // Added last, so that the component cannot start against an unset clock, source or status.
        // The world owns it; the pointer dangles once a test destroys its object.
        firebase = &w.world().CreateObject("Firebase").AddComponent<FirebaseSystem>();
    }

    RemoteConfig& Config() { return RemoteConfig::DefaultInstance(w.engine->sdk()); }

    // Static because it runs in the initializer list, before any member exists.
    static engine::EngineSettings Settings(PlatformKind platform, const char* language) {
        engine::EngineSettings s;
        s.platform = platform;
        s.language = language;
        return s;
    }
    std::vector<std::string> Logs() const {
        std::vector<std::string> out;
        for (const auto& e : w.engine->trace.Events("log")) out.push_back(e["text"]);
        return out;
    }
    // Runs frames until `done` holds; false after `frames`. The worker's work of a frame is
    // finished by the next one, so no waiting is needed.
    bool Until(const std::function<bool()>& done, int frames = 5) {
        // The condition is tested before each frame and once more after the last, so 5 frames give
        // up to 6 tests, and a condition that already holds costs no frame.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            w.Frames(1);
        }
        return done();
    }
    bool Logged(const std::string& prefix) const {
        for (const std::string& line : Logs())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // The lines from "Fetching data..." on, once the fetch has been reported.
    std::vector<std::string> FetchLines(const std::string& last) {
        // A fatal assertion cannot be used in a function that returns a value, so a timeout is
        // recorded here and the lines logged so far are still returned.
        EXPECT_TRUE(Until([&] { return Logged(last); })) << "waiting for: " << last;
        std::vector<std::string> lines;
        bool started = false;
        for (const std::string& line : Logs()) {
            // Stays true once set, which drops start-up lines logged before the fetch and keeps
            // whatever follows it.
            started = started || line == "Fetching data...";
            if (started) lines.push_back(line);
        }
        return lines;
    }

    HeadlessWorld w;
    FirebaseSystem* firebase = nullptr;
};

TEST(Firebase, UnavailableDependenciesLogOnlyTheStatusAndStartNothing) {
    FirebaseFixture f(PlatformKind::Android, std::nullopt, DependencyStatus::UnavailableMissing);
    ASSERT_TRUE(f.Until([&] { return f.Logged("Could not resolve"); }));
    // Gives a fetch or initialization started by mistake time to show up in the exact log
    // comparison below.
    f.w.Frames(10);
    EXPECT_EQ(f.Logs(),
              std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavailableMissing"});
    EXPECT_TRUE(f.w.engine->trace.Events("log")[0]["level"] == "error");
    EXPECT_FALSE(f.firebase->GetFirebaseInitialized());
    EXPECT_TRUE(f.w.engine->trace.Events("user_property").empty());
}

TEST(Firebase, PhonesSetLanguageAndCountryAndTheDesktopSetsNone) {
    struct Case {
        PlatformKind platform;
        bool properties;
    };
    for (const Case c : {Case{PlatformKind::Android, true}, Case{PlatformKind::IOS, true},
                         Case{PlatformKind::Desktop, false}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        // The fixture's default language, ja-JP, is what yields Japanese and Japan in the expected
        // properties.
        FirebaseFixture f(c.platform);
        ASSERT_TRUE(
            f.Until([&] { return f.firebase->GetFirebaseInitialized() && f.Logged("Remote data loaded"); }));
        f.w.Frames(2);
        std::vector<std::string> properties;
        for (const auto& e : f.w.engine->trace.Events("user_property"))
            properties.push_back(e["name"].get<std::string>() + "=" + e["value"].get<std::string>());
        const std::vector<std::string> expected =
            c.properties ? std::vector<std::string>{"Language=Japanese", "Country=Japan"}
                         : std::vector<std::string>{};
        EXPECT_EQ(properties, expected);
        EXPECT_EQ(f.FetchLines("Remote data loaded").front(), "Fetching data...")
            << "the fetch starts on every platform";
    }
}

TEST(Firebase, EachFetchOutcomeHasItsLines) {
    using O = RemoteConfig::FetchOutcome;
    // Checks the shape of a time and not its value, so the result does not depend on the time
    // zone.
    const std::string time = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)";
    struct Case {
        const char* name;
        O outcome;
        std::vector<std::string> lines;  // patterns
        std::string last;                // the start of the last line
        bool completes;
    };
    const Case cases[] = {
        {"success",
         O::FromSource,
         {"Fetching data\\.\\.\\.", "Fetch completed successfully!",
          "Remote data loaded and ready \\(last fetch time " + time + "\\)\\."},
         "Remote data",
         true},
        {"throttled",
         O::Throttled,
         {"Fetching data\\.\\.\\.", "Fetch encountered an error\\.", "Fetch throttled until " + time},
         "Fetch throttled",
         false},
        {"failure",
         O::Failure,
         {"Fetching data\\.\\.\\.", "Fetch encountered an error\\.", "Fetch failed for unknown reason"},
         "Fetch failed",
         false},
        {"pending",
         O::Pending,
         {"Fetching data\\.\\.\\.", "Fetch canceled\\.", "Latest Fetch call still pending\\."},
         "Latest Fetch",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirebaseFixture f(PlatformKind::Desktop, c.outcome);
        int calls = 0;
        std::thread::id calledOn;
        // Set before this test runs its first frame, so a completion reported during FetchLines is
        // counted.
        f.firebase->RemoteConfigComplete = [&] {
            ++calls;
            calledOn = std::this_thread::get_id();
        };
        const std::vector<std::string> lines = f.FetchLines(c.last);
        // Leaves room for a second call of the callback, which would raise the count above 1. The
        // lines were copied earlier, so later logging does not disturb the comparison.
        f.w.Frames(5);
        // Fatal, because the loop below indexes both vectors by the same position.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(std::regex_match(lines[i], std::regex(c.lines[i]))) << lines[i];
        EXPECT_EQ(calls, c.completes ? 1 : 0);
        if (c.completes) {
            EXPECT_EQ(calledOn, std::this_thread::get_id()) << "the callback runs on the main thread";
            // Activation may land some frames after the callback, hence the wait instead of a
            // direct check.
            EXPECT_TRUE(f.Until([&] { return f.Config().GetString("greeting") == "hi"; }))
                << "the fetched values are activated";
        } else {
            // The source file holds a greeting in these cases too, so an empty result shows that a
            // fetch that did not complete activates nothing.
            EXPECT_EQ(f.Config().GetString("greeting"), std::nullopt);
        }
    }
}

// The analytics events traced so far, as "name(param=value,...)".
std::vector<std::string> Analytics(const HeadlessWorld& w) {
    std::vector<std::string> out;
    for (const auto& e : w.engine->trace.Events("analytics")) {
        std::string text = e["name"].get<std::string>() + "(";
        bool first = true;
        // Parameters come out in the order the trace holds them, which lets the tests check order
        // as well as content. dump() writes JSON, so text keeps its quotes and a floating-point 40
        // reads 40.0.
        for (const auto& [name, value] : e["params"].items()) {
            text += (first ? "" : ",") + name + "=" + value.dump();
            first = false;
        }
        out.push_back(text + ")");
    }
    return out;
}

// Runs no frames between the calls and the check, so the wrappers must trace at once, without
// waiting for initialization.
TEST(Firebase, WrappersLogUnderTheStandardNamesInTheirParameterOrder) {
    FirebaseFixture f;
    // The arguments arrive as character, level, score but are logged as score=120, level=3,
    // character="c".
    f.firebase->Event_PostScore("c", 3, 120);
    f.firebase->Event_AdsEvent(FirebaseSystem::AdsEnum::Ads_Reward, "a", "p");
    // A zero amount is still logged, as 0.0, and not skipped.
    f.firebase->Event_EarnVirtualCurrency("Money", 0);
    f.firebase->Event_SpendVirtualCurrency("hat", "Money", 40);
    f.firebase->Event_CustomEvent("app_touch_ig");
    f.firebase->Event_CustomEvent("two", "A", 1, "B", 2);
    f.firebase->Event_LevelUp(4, "cat");
    f.firebase->Event_TutorialComplete();
    EXPECT_EQ(Analytics(f.w),
              (std::vector<std::string>{
                  R"(post_score(score=120,level=3,character="c"))",
                  R"(Ads_Reward(AdsID="a",Position="p"))",
                  R"(earn_virtual_currency(virtual_currency_name="Money",value=0.0))",
                  R"(spend_virtual_currency(item_name="hat",virtual_currency_name="Money",value=40.0))",
                  "app_touch_ig()",
                  "two(A=1,B=2)",
                  R"(level_up(level=4,character="cat"))",
                  "tutorial_complete()",
              }));
}

TEST(Firebase, AReceivedLinkIsLoggedAsItArrived) {
    FirebaseFixture f;
    // The link listener is in place once initialization is done; a link raised earlier could go
    // unheard.
    ASSERT_TRUE(f.Until([&] { return f.firebase->GetFirebaseInitialized(); }));
    // An event without a link must add no line; the exact comparison at the end would show one.
    engine::sdk::DynamicLinks::DynamicLinkReceived(f.w.engine->sdk()).Raise({});
    // The mixed case would reveal any normalizing of the host, path or query on the way to the
    // log.
    engine::sdk::DynamicLinks::Deliver(f.w.engine->sdk(), "https://SipOrToss.PAGE.Link/Invite?From=KiM");
    ASSERT_TRUE(f.Until([&] { return f.Logged("Received dynamic link"); }));
    std::vector<std::string> links;
    for (const std::string& line : f.Logs())
        if (line.rfind("Received dynamic link", 0) == 0) links.push_back(line);
    EXPECT_EQ(links,
              std::vector<std::string>{"Received dynamic link https://SipOrToss.PAGE.Link/Invite?From=KiM"});
}

TEST(Firebase, ItsListenersGoWithTheComponent) {
    FirebaseFixture f;
    ASSERT_TRUE(f.Until([&] { return f.firebase->GetFirebaseInitialized(); }));
    engine::sdk::Services& sdk = f.w.engine->sdk();
    // Shows that a listener was attached, so the zero counts after the destruction mean it was
    // removed.
    EXPECT_EQ(engine::sdk::DynamicLinks::DynamicLinkReceived(sdk).Count(), 1u);
    // The counts are read with no frame in between, so the listeners have to be gone by the time
    // Destroy returns.
    f.w.world().Destroy(f.firebase->gameObject());
    EXPECT_EQ(engine::sdk::DynamicLinks::DynamicLinkReceived(sdk).Count(), 0u);
    EXPECT_EQ(engine::sdk::Messaging::TokenReceived(sdk).Count(), 0u);
    EXPECT_EQ(engine::sdk::Messaging::MessageReceived(sdk).Count(), 0u);
    engine::sdk::DynamicLinks::Deliver(sdk, "https://siptoss.page.link/after");
    f.w.Frames(3);
    EXPECT_FALSE(f.Logged("Received dynamic link"));
}

TEST(Firebase, ShortLinksAreLoggedWithTheirOutcome) {
    FirebaseFixture f;
    const std::string longLink = f.firebase->CreatDynamicLinks();
    EXPECT_EQ(longLink.rfind(f.firebase->dynamicLinkDomainPrefix + "/?link=", 0), 0u);
    // Logged matches prefixes, so the link must open its own log line, with no label before it.
    EXPECT_TRUE(f.Logged(longLink));

    auto made = f.firebase->CreateAndDisplayShortLinkAsync();
    // Completion covers success and failure alike, so the outcome is checked separately
    // afterwards.
    ASSERT_TRUE(f.Until([&] { return made.IsCompleted(); }));
    ASSERT_TRUE(made.IsCompletedSuccessfully());
    EXPECT_TRUE(f.Logged("Generated short link " + made.Result().url));
    EXPECT_FALSE(f.Logged("Warnings:")) << "both apps are given";

    // With the prefix empty no link can be formed, which forces the failing path on the same
    // component.
    f.firebase->dynamicLinkDomainPrefix.clear();
    auto failed = f.firebase->CreateAndDisplayShortLinkAsync();
    ASSERT_TRUE(f.Until([&] { return failed.IsCompleted(); }));
    EXPECT_TRUE(failed.IsFaulted()) << "a request without a link faults the continuation too";
    EXPECT_TRUE(f.Logged("Short link creation failed the link domain prefix is missing"));
}

// Has no expectations of its own: a worker result that touched the destroyed component would show
// as a crash or a memory checker's report.
TEST(Firebase, TheWorkerStillBringingTheServicesUpNeverReachesTheComponentOnceItIsGone) {
    FirebaseFixture f;
    // Destroyed before the test runs any frame, while start-up may still be under way on the
    // worker; the 30 frames then let its results come in.
    f.w.world().Destroy(f.firebase->gameObject());
    f.w.Frames(30);
}

}  // namespace
