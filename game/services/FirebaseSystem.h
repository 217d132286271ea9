#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/object/ManagerOf.h"
#include "engine/platform/Backend.h"
#include "engine/sdk/DynamicLinkTypes.h"
#include "engine/sdk/Subscription.h"
#include "engine/sdk/Task.h"

namespace engine::sdk {
class Services;
struct MessageReceivedEventArgs;
struct TokenReceivedEventArgs;
}  // namespace engine::sdk

// Brings up analytics, remote configuration, deep links and push messages when it is
// created: the dependency check runs on the SDK's worker thread and so does everything up to
// the flag isFirebaseInitialized. Offers thin wrappers that log analytics events, most of
// them under the analytics service's standard names.
class FirebaseSystem : public engine::ManagerOf<FirebaseSystem> {
public:
    // The names of Event_AdsEvent's events: each is logged under the member's own name.
    enum class AdsEnum { Ads_Click, Ads_Impression, Ads_Reward };

    // Called on the main thread after a successful fetch, when set.
    std::function<void()> RemoteConfigComplete;

    // The parts of the app's dynamic links.
    std::string dynamicLinkTarget = "https://siptoss.example.com/welcome";
    std::string dynamicLinkDomainPrefix = "https://siptoss.page.link";
    std::string iOSBundleId = "com.example.siptoss";
    std::string androidPackageName = "com.example.siptoss";

    FirebaseSystem();
    // A copy starts afresh: it shares nothing with the worker of the original.
    FirebaseSystem(const FirebaseSystem& other);

    void Awake() override;
    void OnDestroy() override;

    void Event_CustomEvent(const std::string& _eventName);
    void Event_CustomEvent(const std::string& _eventName, const std::string& _parameterName_A, int _Value_A);
    void Event_CustomEvent(const std::string& _eventName, const std::string& _parameterName_A,
                           const std::string& _Value_A);
    void Event_CustomEvent(const std::string& _eventName, const std::string& _parameterName_A, int _Value_A,
                           const std::string& _parameterName_B, int _Value_B);
    void Event_AdsEvent(AdsEnum _adsType, const std::string& _adsID, const std::string& _pos);
    void Event_SelectContent(const std::string& _content_type, const std::string& _item_id);
    void Event_LevelUp(int _level, const std::string& _character);
    void Event_EarnVirtualCurrency(const std::string& _virtual_currency_name, double _value);
    void Event_SpendVirtualCurrency(const std::string& _item_name, const std::string& _virtual_currency_name,
                                    double _value);
    void Event_UnlockAchievement(const std::string& _achievement_id);
    // Logged with the score first, then the level, then the character.
    void Event_PostScore(const std::string& _character, int _level, int _score);
    void Event_TutorialBegin();
    void Event_TutorialComplete();

    void SetUserProperty(const std::string& _name, const std::string& _property);
    // Any thread.
    bool GetFirebaseInitialized() const;
    // Fetches the remote configuration (cache expiration 0); the task is that of the
    // continuation that reports the outcome on the main thread.
    engine::sdk::Task<void> FetchDataAsync();
    // Logs the long dynamic link and returns it.
    std::string CreatDynamicLinks();
    // Requests a short link with an unguessable path and logs the outcome on the main
    // thread; the task faults when the request did not give one.
    engine::sdk::Task<engine::sdk::ShortDynamicLink> CreateAndDisplayShortLinkAsync();

private:
    // What the worker may touch. It outlives the component while a worker holds it; `owner`
    // is read and cleared on the main thread only.
    struct Shared {
        std::atomic<bool> isFirebaseInitialized{false};
        FirebaseSystem* owner = nullptr;
        // The device facts, read on the main thread when the check starts (the engine's
        // accessors belong to the main thread).
        engine::PlatformKind platform = engine::PlatformKind::Desktop;
        std::string language;
        std::string country;
        // The listeners of the links and messages, made on the worker and dropped with the
        // component; one made after it went is dropped at once.
        std::mutex mutex;
        std::vector<engine::sdk::Subscription> listeners;
        bool gone = false;

        void Keep(std::vector<engine::sdk::Subscription> made);
        void Drop();
    };

    static void InitializeFirebase(engine::sdk::Services& sdk, const std::shared_ptr<Shared>& shared);
    static engine::sdk::Task<void> FetchData(engine::sdk::Services& sdk,
                                             const std::shared_ptr<Shared>& shared);
    void FetchComplete(const engine::sdk::Task<void>& fetchTask);
    static void OnDynamicLink(const engine::sdk::ReceivedDynamicLinkEventArgs& args);
    static void OnTokenReceived(const engine::sdk::TokenReceivedEventArgs&) {}
    static void OnMessageReceived(const engine::sdk::MessageReceivedEventArgs&) {}
    engine::sdk::DynamicLinkComponents LinkComponents() const;

    std::shared_ptr<Shared> shared_;
};
