/*
 * Answers advert requests for one engine after a delay, without a real network. Load settles the
 * outcome at once and parks it in a ticket; QueueDueDeliveries later moves the ripe tickets to the
 * main-thread queue, where their callbacks run. The mode is atomic, while the request log, the
 * tickets and the reference to the showing advert have no lock and rely on main-thread use. The
 * last functions convert density-independent units for banner layout.
 */
#include "engine/sdk/ads/AdNetwork.h"

#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/FullScreenAdView.h"

namespace engine::sdk {

namespace {

// The units the network publishes for testing: banner, interstitial, rewarded and native,
// each for Android and iOS.
constexpr std::array<std::string_view, 8> kSampleUnits{
    "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/2934735716",
    "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/4411468910",
    "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/1712485313",
    "ca-app-pub-3940256099942544/2247696110", "ca-app-pub-3940256099942544/3986624511",
};

std::optional<AdError> Answer(std::string_view unit, AdNetworkMode m) {
    // Slow mode passes this test just as Fill does: it delays the answer without changing it.
    if (m == AdNetworkMode::NoFill || !AdNetwork::IsSampleUnit(unit)) return AdError{AdNetwork::kNoFill};
    return std::nullopt;
}

}  // namespace

void AdNetwork::SetMode(Services& services, AdNetworkMode m) {
    services.ads.mode_.store(m, std::memory_order_release);
}
AdNetworkMode AdNetwork::Mode(Services& services) {
    return services.ads.mode_.load(std::memory_order_acquire);
}

std::optional<AdNetworkMode> AdNetwork::ParseMode(std::string_view text) {
    if (text == "fill") return AdNetworkMode::Fill;
    if (text == "nofill") return AdNetworkMode::NoFill;
    if (text == "slow") return AdNetworkMode::Slow;
    return std::nullopt;
}

bool AdNetwork::IsSampleUnit(std::string_view unit) {
    return std::find(kSampleUnits.begin(), kSampleUnits.end(), unit) != kSampleUnits.end();
}

const char* AdNetwork::FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "banner";
}

std::vector<AdNetwork::RequestRecord> AdNetwork::Requests(Services& services) {
    const auto& requests = services.ads.requests_;
    // Copies the log, so later loads that drop old records leave the caller's list intact.
    return {requests.begin(), requests.end()};
}

std::shared_ptr<Services> AdNetwork::Reach(const std::weak_ptr<Services>& services, std::string_view who,
                                           std::string_view unit) {
    std::shared_ptr<Services> live = services.lock();
    if (!live) Log::Warning("{}: its engine is gone; nothing is done ({})", who, unit);
    return live;
}

void AdNetwork::Trace(Services& services, const AdIdentity& ad, std::string_view op, std::string_view event) {
    engine::Trace& trace = services.engine().trace;
    if (!trace.IsActive()) return;
    nlohmann::ordered_json slot =
        ad.slot ? nlohmann::ordered_json(*ad.slot) : nlohmann::ordered_json(nullptr);
    trace.Emit("ad", {{"op", op},
                      {"format", FormatName(ad.format)},
                      {"slot", std::move(slot)},
                      {"unit", ad.unit},
                      {"event", event}});
}

void AdNetwork::Load(Services& services, const AdIdentity& ad, const AdRequest& request,
                     std::function<void(const std::optional<AdError>&)> done) {
    Trace(services, ad, "request");
    AdNetwork& self = services.ads;
    self.requests_.push_back({ad, request});
    if (self.requests_.size() > kRequestLogSize) self.requests_.pop_front();
    // Read once, so the delay and the answer come from the same mode even if another thread
    // changes it meanwhile; a later change does not touch this ticket. A request at 10.0 is due at
    // 11.0, or at 15.0 in Slow mode.
    const AdNetworkMode m = Mode(services);
    Ticket ticket;
    ticket.due =
        services.engine().time.unscaledTotal + (m == AdNetworkMode::Slow ? kSlowLoadSeconds : kLoadSeconds);
    ticket.answer = Answer(ad.unit, m);
    ticket.done = std::move(done);
    self.tickets_.push_back(std::move(ticket));
}

void AdNetwork::QueueDueDeliveries() {
    if (tickets_.empty()) return;
    const double now = services_.engine().time.unscaledTotal;
    // The small allowance accepts a time that rounding left a hair short: 10.9999999999 counts as
    // 11.0.
    const auto due = [now](const Ticket& t) { return now + 1e-9 >= t.due; };
    for (Ticket& t : tickets_) {
        if (!due(t)) continue;
        // Moving the callback out leaves the ticket spent, so it must go in this same call. The
        // erase below uses the same predicate and captured time, and so removes exactly the
        // tickets posted here.
        PostToMainThread(services_, [answer = t.answer, done = std::move(t.done)] { done(answer); });
    }
    std::erase_if(tickets_, due);
}

void AdNetwork::PostToMainThread(Services& services, std::function<void()> work) {
    services.dispatch()->ToMainThread(std::move(work));
}

bool AdNetwork::FullScreenShowing(Services& services) {
    return services.ads.showing_ != nullptr;
}

void AdNetwork::ShowFullScreen(Services& services, AdFormat format, float countdownSeconds,
                               std::function<void()> onCountdownEnd, std::function<void()> onClosed) {
    // A refused show drops both callbacks without running them, so a caller waiting for the close
    // must check first.
    if (FullScreenShowing(services)) {
        Log::Warning("ads: a full-screen advert is showing already; another cannot");
        return;
    }
    services.ads.showing_ = &FullScreenAdView::Open(services.engine(), format, countdownSeconds,
                                                    std::move(onCountdownEnd), std::move(onClosed));
}

std::optional<Vec2> AdNetwork::CloseControlPosition(Services& services) {
    const FullScreenAdView* view = services.ads.showing_.get();
    if (!view) return std::nullopt;
    const Rect r = view->CloseRect();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

float AdNetwork::PixelsPerDp(const Engine& engine) {
    // A positive figure from the platform wins. Failing that, and off iOS, 320 dpi gives 2 pixels
    // per unit, and a dpi of 0 falls back to 1.
    if (const float own = engine.backend.WindowPixelsPerDp(); own > 0) return own;
    if (engine.settings.platform == PlatformKind::IOS) return 1.0f;
    const float dpi = engine.backend.ScreenDpi();
    return dpi > 0 ? dpi / 160.0f : 1.0f;
}

float AdNetwork::BannerHeightDp(const Engine& engine, const AdSize& size) {
    const float ppd = engine.backend.WindowPixelsPerDp();
    if (!size.fullWidth || ppd <= 0) return static_cast<float>(size.height);
    constexpr float kTabletDp = 600, kTabletBannerDp = 90;
    const Vec2 window = engine.backend.WindowSize();
    // The shorter side decides, so turning the device keeps the height: 1536 x 2048 pixels at 2
    // per unit is 768 across, giving 90, while 1170 x 2532 at 3 is 390, giving the size's own
    // height.
    return std::min(window.x, window.y) / ppd >= kTabletDp ? kTabletBannerDp
                                                           : static_cast<float>(size.height);
}

float AdNetwork::SmartBannerReach(Engine& engine) {
    const float scale = engine.render().canvasScale();
    // The scale is the divisor below, so zero must leave here. For a height of 50 at 3 pixels per
    // unit and a scale of 1.5, the reach is 100.
    if (engine.backend.WindowPixelsPerDp() <= 0 || scale <= 0) return 0;
    return BannerHeightDp(engine, AdSize::SmartBanner()) * PixelsPerDp(engine) / scale;
}

}  // namespace engine::sdk
