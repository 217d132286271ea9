#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/sdk/Event.h"
#include "engine/sdk/ads/AdTypes.h"

namespace engine {
class Engine;
}

namespace engine::sdk {

class FullScreenAdView;
class Services;

// How the stand-in network answers loads (the app's --ads).
enum class AdNetworkMode { Fill, NoFill, Slow };

// The ad network as the desktop sees it, one per engine. The network's published sample units
// fill with test adverts; any other unit, and every unit in NoFill mode, fails with "no fill".
// A load is answered kLoadSeconds (Slow: kSlowLoadSeconds) of unscaled time after the request,
// through the main-thread queue, so a replay delivers it on the same frame. Requests, shows,
// hides, destroys and delivered events are traced as "ad". Everything here except the mode is
// main-thread only.
class AdNetwork {
public:
    static constexpr double kLoadSeconds = 1.0;
    static constexpr double kSlowLoadSeconds = 5.0;
    static constexpr const char* kNoFill = "no fill";
    // How many requests Requests() keeps.
    static constexpr std::size_t kRequestLogSize = 64;

    struct RequestRecord {
        AdIdentity ad;
        AdRequest request;
    };

    // Any thread.
    static void SetMode(Services& services, AdNetworkMode mode);
    static AdNetworkMode Mode(Services& services);
    // "fill", "nofill" or "slow"; nullopt for anything else.
    static std::optional<AdNetworkMode> ParseMode(std::string_view text);
    static bool IsSampleUnit(std::string_view unit);
    static const char* FormatName(AdFormat format);

    // What the network was asked for, oldest first (the last kRequestLogSize).
    static std::vector<RequestRecord> Requests(Services& services);

    // For the ad objects: their services while the engine lives; otherwise nullptr, logged
    // with `who` and `unit` (an advert kept after its engine went away).
    static std::shared_ptr<Services> Reach(const std::weak_ptr<Services>& services, std::string_view who,
                                           std::string_view unit);
    // `op` is request, show, hide, destroy or event; `event` names the event.
    static void Trace(Services& services, const AdIdentity& ad, std::string_view op,
                      std::string_view event = {});
    // Traces and records the request, then answers it: `done` gets nullopt for a fill or the
    // error, on the main thread. Nothing arrives if the engine goes away first.
    static void Load(Services& services, const AdIdentity& ad, const AdRequest& request,
                     std::function<void(const std::optional<AdError>&)> done);
    // Load for an advert object: unless it has been dropped or `usable` fails by the answer,
    // the answer is traced and raised as OnAdFailedToLoad, or `markLoaded` runs and
    // OnAdLoaded is raised.
    template <class Ad, class Usable, class MarkLoaded>
    static void LoadAdvert(Services& services, const std::weak_ptr<Ad>& ad, const AdIdentity& identity,
                           const AdRequest& request, Usable usable, MarkLoaded markLoaded) {
        Services* s = &services;
        Load(services, identity, request, [s, ad, usable, markLoaded](const std::optional<AdError>& error) {
            const std::shared_ptr<Ad> live = ad.lock();
            if (!live || !usable(*live)) return;
            if (error) {
                Trace(*s, live->identity(), "event", "failed_to_load");
                live->OnAdFailedToLoad.Raise(*error);
                return;
            }
            markLoaded(*live);
            Trace(*s, live->identity(), "event", "loaded");
            live->OnAdLoaded.Raise();
        });
    }
    // Raises `event` of the advert on the main thread in a coming frame (traced then), unless
    // the advert has been dropped by then.
    template <class Ad, class... A>
    static void Raise(Services& services, const std::weak_ptr<Ad>& ad, Event<A...> Ad::*event,
                      const char* name, A... args) {
        Services* s = &services;
        PostToMainThread(services, [s, ad, event, name, args...] {
            std::shared_ptr<Ad> live = ad.lock();
            if (!live) return;
            Trace(*s, live->identity(), "event", name);
            ((*live).*event).Raise(args...);
        });
    }

    // Full-screen adverts: one at a time, covering the screen and blocking the game's input
    // until closed. `onCountdownEnd` runs when the countdown reaches 0, `onClosed` when the
    // user closes it, both on the main thread.
    static bool FullScreenShowing(Services& services);
    static void ShowFullScreen(Services& services, AdFormat format, float countdownSeconds,
                               std::function<void()> onCountdownEnd, std::function<void()> onClosed);
    // Where a press closes the advert showing now (window pixels, top-left origin); nullopt
    // when none shows. For bots and tests.
    static std::optional<Vec2> CloseControlPosition(Services& services);

    // Window pixels per density-independent unit: what the platform says where it defines the
    // unit (a browser), else iOS 1, else dpi / 160.
    static float PixelsPerDp(const Engine& engine);
    // How tall a banner of SIZE is drawn, in density-independent units. A smart banner is 90 on
    // a tablet (a screen at least 600 wide and tall) and 50 on a phone, where the platform
    // measures the screen in those units itself; a dpi-derived measure is too rough for it, so
    // elsewhere the size's own height holds.
    static float BannerHeightDp(const Engine& engine, const AdSize& size);
    // How far up from the canvas's bottom edge a smart banner at the bottom reaches, in canvas
    // units, where the platform measures its screen in dp itself (so a layout can keep clear of
    // it there); 0 elsewhere, where layouts stay as they are drawn.
    static float SmartBannerReach(Engine& engine);

    // One engine's network; its Services makes it.
    explicit AdNetwork(Services& services) : services_(services) {}

private:
    friend class Services;
    // A load between its request and its delivery.
    struct Ticket {
        double due = 0;
        std::optional<AdError> answer;
        std::function<void(const std::optional<AdError>&)> done;
    };

    static void PostToMainThread(Services& services, std::function<void()> work);
    // Services::Settle: hands the answers due by now to the main-thread queue.
    void QueueDueDeliveries();

    Services& services_;
    std::atomic<AdNetworkMode> mode_{AdNetworkMode::Fill};
    std::deque<RequestRecord> requests_;
    std::vector<Ticket> tickets_;
    Ref<FullScreenAdView> showing_;
};

}  // namespace engine::sdk
