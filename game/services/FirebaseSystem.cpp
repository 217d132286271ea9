/*
 * Brings up Firebase and wraps its analytics, remote config, messaging and dynamic links for the
 * game. Awake fills a Shared block and starts a dependency check; its continuation runs on the
 * SDK's worker and works on that block alone, never on the component. Fetch results come back on
 * the main thread and reach the component through the block's owner pointer. OnDestroy clears that
 * pointer and drops the listeners, so work that finishes late finds nobody to call.
 */
#include "game/services/FirebaseSystem.h"

#include <chrono>
#include <cstdint>
#include <ctime>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/App.h"
#include "engine/sdk/DynamicLinks.h"
#include "engine/sdk/Messaging.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Services.h"
#include "game/text/TamrikToolkit.h"

using engine::sdk::Analytics;
using engine::sdk::Parameter;
using engine::sdk::Services;
using engine::sdk::Task;

namespace {

// Local date and time, the way the platform writes them by default.
std::string TimeText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r writes into the caller's own buffer, whereas localtime shares one between all
    // callers.
    localtime_r(&t, &local);
    char text[32];
    // The text takes 19 characters for a four-digit year, well within the buffer. strftime returns
    // 0 if it does not fit, which would give an empty string.
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

// Returns string literals, so the pointer stays valid for the whole run. A value outside the
// enumerators is reported as a click.
const char* AdsEventName(FirebaseSystem::AdsEnum type) {
    switch (type) {
        case FirebaseSystem::AdsEnum::Ads_Click:
            return "Ads_Click";
        case FirebaseSystem::AdsEnum::Ads_Impression:
            return "Ads_Impression";
        case FirebaseSystem::AdsEnum::Ads_Reward:
            return "Ads_Reward";
    }
    return "Ads_Click";
}

}  // namespace

FirebaseSystem::FirebaseSystem() : shared_(std::make_shared<Shared>()) {}

// The copy gets a Shared block of its own. If it used the source's block, the two would overwrite
// each other's owner, and destroying one would drop the listeners of both.
FirebaseSystem::FirebaseSystem(const FirebaseSystem& other)
    : engine::ManagerOf<FirebaseSystem>(other),
      dynamicLinkTarget(other.dynamicLinkTarget),
      dynamicLinkDomainPrefix(other.dynamicLinkDomainPrefix),
      iOSBundleId(other.iOSBundleId),
      androidPackageName(other.androidPackageName),
      shared_(std::make_shared<Shared>()) {}

// Called from the worker, possibly after OnDestroy. In that case gone is already set and the new
// subscriptions die with `made` instead of being stored where nothing would drop them.
void FirebaseSystem::Shared::Keep(std::vector<engine::sdk::Subscription> made) {
    std::lock_guard lock(mutex);
    if (gone) return;
    for (engine::sdk::Subscription& s : made) listeners.push_back(std::move(s));
}

void FirebaseSystem::Shared::Drop() {
    // Declared before the lock on purpose: locals are destroyed in reverse order, so the mutex is
    // released first and the subscriptions end outside it.
    std::vector<engine::sdk::Subscription> dropped;
    std::lock_guard lock(mutex);
    // Set under the same mutex that Keep takes. Either Keep ran first and its listeners are
    // swapped out here, or it runs later and sees gone.
    gone = true;
    dropped.swap(listeners);
}

void FirebaseSystem::Awake() {
    // The block must be complete before the check below starts, because the worker reads platform,
    // language and country from it.
    shared_->owner = this;
    shared_->platform = engine().platform.kind();
    shared_->language = TamrikToolkit::GetLanguage();
    shared_->country = TamrikToolkit::GetCountry();
    Services& sdk = engine().sdk();
    // The continuation captures the shared pointer, not this, so the block outlives the component
    // if the check is slow. If the dependencies are not available, nothing is initialized and
    // GetFirebaseInitialized stays false.
    engine::sdk::App::CheckAndFixDependenciesAsync(sdk).ContinueWith(
        [&sdk, shared = shared_](const Task<engine::sdk::DependencyStatus>& task) {
            const engine::sdk::DependencyStatus status = task.Result();
            if (status == engine::sdk::DependencyStatus::Available)
                InitializeFirebase(sdk, shared);
            else
                engine::Log::Error("Could not resolve all Firebase dependencies: {0}",
                                   engine::sdk::DependencyStatusName(status));
        });
}

void FirebaseSystem::OnDestroy() {
    // A fetch may still be pending; its continuation tests owner before calling FetchComplete.
    shared_->owner = nullptr;
    shared_->Drop();
}

// On the SDK's worker, which lives no longer than `sdk`.
void FirebaseSystem::InitializeFirebase(Services& sdk, const std::shared_ptr<Shared>& shared) {
    Analytics::SetAnalyticsCollectionEnabled(sdk, true);
    // Desktop sends neither user property.
    if (shared->platform == engine::PlatformKind::Android || shared->platform == engine::PlatformKind::IOS) {
        Analytics::SetUserProperty(sdk, "Language", shared->language);
        Analytics::SetUserProperty(sdk, "Country", shared->country);
    }
    // The returned task is dropped: initialization goes on without waiting for the fetch, whose
    // result arrives through FetchComplete.
    FetchData(sdk, shared);
    std::vector<engine::sdk::Subscription> listeners;
    // The three handlers are static and use no component state, so an event raised while the
    // component is being destroyed touches nothing of it.
    listeners.push_back(engine::sdk::DynamicLinks::DynamicLinkReceived(sdk).Add(&OnDynamicLink));
    listeners.push_back(engine::sdk::Messaging::TokenReceived(sdk).Add(&OnTokenReceived));
    listeners.push_back(engine::sdk::Messaging::MessageReceived(sdk).Add(&OnMessageReceived));
    shared->Keep(std::move(listeners));
    // Written last, with release order, to pair with the acquire load in GetFirebaseInitialized: a
    // thread that reads true also sees the work above as done. It does not mean that remote values
    // have arrived.
    shared->isFirebaseInitialized.store(true, std::memory_order_release);
}

Task<void> FirebaseSystem::FetchDataAsync() {
    return FetchData(engine().sdk(), shared_);
}

Task<void> FirebaseSystem::FetchData(Services& sdk, const std::shared_ptr<Shared>& shared) {
    engine::Log::Debug("Fetching data...");
    // A cache lifetime of zero makes no stored value fresh enough, so each call asks the server.
    // Frequent calls can end in the throttled case handled in FetchComplete.
    return engine::sdk::RemoteConfig::DefaultInstance(sdk)
        .FetchAsync(std::chrono::seconds{0})
        .ContinueWithOnMainThread([weak = std::weak_ptr<Shared>(shared)](const Task<void>& fetchTask) {
            // The weak pointer keeps a pending fetch from extending the block's life. Both checks
            // are needed: the block may be gone, or still held by the worker after OnDestroy has
            // cleared owner.
            const std::shared_ptr<Shared> live = weak.lock();
            if (live && live->owner) live->owner->FetchComplete(fetchTask);
        });
}

void FirebaseSystem::FetchComplete(const Task<void>& fetchTask) {
    // This chain only logs how the task ended. What happens next depends on the status the config
    // itself reports, so even a canceled task goes on to the switch below.
    if (fetchTask.IsCanceled())
        engine::Log::Debug("Fetch canceled.");
    else if (fetchTask.IsFaulted())
        engine::Log::Debug("Fetch encountered an error.");
    else if (fetchTask.IsCompleted())
        engine::Log::Debug("Fetch completed successfully!");

    engine::sdk::RemoteConfig& config = engine::sdk::RemoteConfig::DefaultInstance(engine().sdk());
    const engine::sdk::ConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
        case engine::sdk::LastFetchStatus::Success:
            config.ActivateAsync();
            engine::Log::Debug("Remote data loaded and ready (last fetch time {0}).",
                               TimeText(info.fetchTime));
            // Called after every successful fetch, so a handler has to cope with repeated calls.
            // Failed and pending fetches do not call it.
            if (RemoteConfigComplete) RemoteConfigComplete();
            break;
        case engine::sdk::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case engine::sdk::FetchFailureReason::Throttled:
                    engine::Log::Debug("Fetch throttled until " + TimeText(info.throttledEndTime));
                    break;
                case engine::sdk::FetchFailureReason::Error:
                    engine::Log::Debug("Fetch failed for unknown reason");
                    break;
                // Gives no reason to report, so nothing is logged.
                case engine::sdk::FetchFailureReason::Invalid:
                    break;
            }
            break;
        case engine::sdk::LastFetchStatus::Pending:
            engine::Log::Debug("Latest Fetch call still pending.");
            break;
    }
}

void FirebaseSystem::OnDynamicLink(const engine::sdk::ReceivedDynamicLinkEventArgs& args) {
    // The event can arrive without a link, and the pointer must be tested before its url is read.
    if (!args.receivedDynamicLink) return;
    engine::Log::Debug("Received dynamic link {0}", args.receivedDynamicLink->url);
}

bool FirebaseSystem::GetFirebaseInitialized() const {
    return shared_->isFirebaseInitialized.load(std::memory_order_acquire);
}

void FirebaseSystem::SetUserProperty(const std::string& _name, const std::string& _property) {
    // Forwards at once without consulting GetFirebaseInitialized, as do all the Event_ methods
    // below; a caller that cares about readiness has to ask first.
    Analytics::SetUserProperty(engine().sdk(), _name, _property);
}

void FirebaseSystem::Event_CustomEvent(const std::string& _eventName) {
    Analytics::LogEvent(engine().sdk(), _eventName);
}

void FirebaseSystem::Event_CustomEvent(const std::string& _eventName, const std::string& _parameterName_A,
                                       int _Value_A) {
    // The int is widened to 64 bits. Brace initialization rejects narrowing, so the value always
    // arrives unchanged.
    Analytics::LogEvent(engine().sdk(), _eventName, {{_parameterName_A, std::int64_t{_Value_A}}});
}

void FirebaseSystem::Event_CustomEvent(const std::string& _eventName, const std::string& _parameterName_A,
                                       const std::string& _Value_A) {
    Analytics::LogEvent(engine().sdk(), _eventName, {{_parameterName_A, _Value_A}});
}

void FirebaseSystem::Event_CustomEvent(const std::string& _eventName, const std::string& _parameterName_A,
                                       int _Value_A, const std::string& _parameterName_B, int _Value_B) {
    Analytics::LogEvent(
        engine().sdk(), _eventName,
        {{_parameterName_A, std::int64_t{_Value_A}}, {_parameterName_B, std::int64_t{_Value_B}}});
}

void FirebaseSystem::Event_AdsEvent(AdsEnum _adsType, const std::string& _adsID, const std::string& _pos) {
    // The event name and both parameter names are plain strings that reports are grouped by;
    // changing one splits the data into old and new names.
    Analytics::LogEvent(engine().sdk(), AdsEventName(_adsType), {{"AdsID", _adsID}, {"Position", _pos}});
}

void FirebaseSystem::Event_SelectContent(const std::string& _content_type, const std::string& _item_id) {
    // From here on, events use the SDK's predefined names, which Firebase recognizes as standard
    // events, unlike the free names of Event_CustomEvent.
    Analytics::LogEvent(
        engine().sdk(), Analytics::kEventSelectContent,
        {{Analytics::kParameterContentType, _content_type}, {Analytics::kParameterItemId, _item_id}});
}

void FirebaseSystem::Event_LevelUp(int _level, const std::string& _character) {
    Analytics::LogEvent(
        engine().sdk(), Analytics::kEventLevelUp,
        {{Analytics::kParameterLevel, std::int64_t{_level}}, {Analytics::kParameterCharacter, _character}});
}

void FirebaseSystem::Event_EarnVirtualCurrency(const std::string& _virtual_currency_name, double _value) {
    // The amount is sent as a double, exactly as given, with no check of its sign or range.
    Analytics::LogEvent(engine().sdk(), Analytics::kEventEarnVirtualCurrency,
                        {{Analytics::kParameterVirtualCurrencyName, _virtual_currency_name},
                         {Analytics::kParameterValue, _value}});
}

void FirebaseSystem::Event_SpendVirtualCurrency(const std::string& _item_name,
                                                const std::string& _virtual_currency_name, double _value) {
    Analytics::LogEvent(engine().sdk(), Analytics::kEventSpendVirtualCurrency,
                        {{Analytics::kParameterItemName, _item_name},
                         {Analytics::kParameterVirtualCurrencyName, _virtual_currency_name},
                         {Analytics::kParameterValue, _value}});
}

void FirebaseSystem::Event_UnlockAchievement(const std::string& _achievement_id) {
    Analytics::LogEvent(engine().sdk(), Analytics::kEventUnlockAchievement,
                        {{Analytics::kParameterAchievementId, _achievement_id}});
}

void FirebaseSystem::Event_PostScore(const std::string& _character, int _level, int _score) {
    // The level comes before the score in the argument list. Both are ints, so swapping them
    // compiles and merely records wrong numbers; the order inside the braces does not matter, as
    // each value carries its name.
    Analytics::LogEvent(engine().sdk(), Analytics::kEventPostScore,
                        {{Analytics::kParameterScore, std::int64_t{_score}},
                         {Analytics::kParameterLevel, std::int64_t{_level}},
                         {Analytics::kParameterCharacter, _character}});
}

void FirebaseSystem::Event_TutorialBegin() {
    Analytics::LogEvent(engine().sdk(), Analytics::kEventTutorialBegin);
}

void FirebaseSystem::Event_TutorialComplete() {
    Analytics::LogEvent(engine().sdk(), Analytics::kEventTutorialComplete);
}

// Both link methods build on this, so the long and the short link share the same target and app
// ids. The fields are read anew on each call, and a change to them affects the next link.
engine::sdk::DynamicLinkComponents FirebaseSystem::LinkComponents() const {
    engine::sdk::DynamicLinkComponents components;
    components.link = dynamicLinkTarget;
    components.domainUriPrefix = dynamicLinkDomainPrefix;
    components.iOSParameters = engine::sdk::IOSParameters{iOSBundleId};
    components.androidParameters = engine::sdk::AndroidParameters{androidPackageName};
    return components;
}

std::string FirebaseSystem::CreatDynamicLinks() {
    // The long link is put together on the spot and returned directly, with no task to wait for.
    std::string link = LinkComponents().LongDynamicLink();
    engine::Log::Debug(link);
    return link;
}

Task<engine::sdk::ShortDynamicLink> FirebaseSystem::CreateAndDisplayShortLinkAsync() {
    engine::sdk::DynamicLinkOptions options;
    // Asks for a long random path, so that one link does not help in finding others.
    options.pathLength = engine::sdk::DynamicLinkPathLength::Unguessable;
    return engine::sdk::DynamicLinks::GetShortLinkAsync(engine().sdk(), LinkComponents(), options)
        .ContinueWithOnMainThread([](const Task<engine::sdk::ShortDynamicLink>& task) {
            // Result is read only once cancellation and failure are ruled out, since a task that
            // ended either way has no link to give.
            if (task.IsCanceled()) {
                engine::Log::Debug("Short link creation canceled");
            } else if (task.IsFaulted()) {
                engine::Log::Debug("Short link creation failed {0}", task.Exception());
            } else {
                const engine::sdk::ShortDynamicLink& link = task.Result();
                engine::Log::Debug("Generated short link {0}", link.url);
                // Warnings do not make the request fail; the link is still returned to the caller.
                if (!link.warnings.empty()) {
                    engine::Log::Debug("Warnings:");
                    for (const std::string& warning : link.warnings) engine::Log::Debug("  " + warning);
                }
            }
            // A request that gave no link faults this task too.
            return task.Result();
        });
}
