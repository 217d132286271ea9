#include "engine/sdk/ads/AdNetwork.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <future>
#include <mutex>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/sdk/Dispatch.h"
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

std::atomic<AdNetworkMode> mode{AdNetworkMode::Fill};

struct RequestLog {
    std::mutex mutex;
    std::deque<AdNetwork::RequestRecord> records;
};
RequestLog& TheRequestLog() {
    static RequestLog log;
    return log;
}

// A load between its request and its delivery; belongs to the engine whose host made it.
struct Ticket {
    std::uint64_t host = 0;
    double due = 0;
    std::shared_future<std::optional<AdError>> answer;
    std::function<void(const std::optional<AdError>&)> done;
    bool finished = false;
};
std::vector<Ticket>& Tickets() {
    static std::vector<Ticket> tickets;
    return tickets;
}

std::optional<AdError> Answer(std::string_view unit, AdNetworkMode m) {
    if (m == AdNetworkMode::NoFill || !AdNetwork::IsSampleUnit(unit)) return AdError{AdNetwork::kNoFill};
    return std::nullopt;
}

}  // namespace

void AdNetwork::SetMode(AdNetworkMode m) {
    mode.store(m, std::memory_order_release);
}
AdNetworkMode AdNetwork::Mode() {
    return mode.load(std::memory_order_acquire);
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

std::vector<AdNetwork::RequestRecord> AdNetwork::Requests() {
    RequestLog& log = TheRequestLog();
    std::lock_guard lock(log.mutex);
    return {log.records.begin(), log.records.end()};
}

void AdNetwork::ClearRequests() {
    RequestLog& log = TheRequestLog();
    std::lock_guard lock(log.mutex);
    log.records.clear();
}

void AdNetwork::Trace(const AdIdentity& ad, std::string_view op, std::string_view event) {
    Engine* engine = Engine::TryCurrent();
    if (!engine || !engine->trace.IsActive()) return;
    nlohmann::ordered_json slot =
        ad.slot ? nlohmann::ordered_json(*ad.slot) : nlohmann::ordered_json(nullptr);
    engine->trace.Emit("ad", {{"op", op},
                              {"format", FormatName(ad.format)},
                              {"slot", std::move(slot)},
                              {"unit", ad.unit},
                              {"event", event}});
}

void AdNetwork::Load(const AdIdentity& ad, const AdRequest& request,
                     std::function<void(const std::optional<AdError>&)> done) {
    Trace(ad, "request");
    {
        RequestLog& log = TheRequestLog();
        std::lock_guard lock(log.mutex);
        log.records.push_back({ad, request});
        if (log.records.size() > kRequestLogSize) log.records.pop_front();
    }
    if (!Engine::TryCurrent()) {
        Log::Warning("ads: a load was requested with no engine running; it is never answered");
        return;
    }
    Dispatch::Attach();
    Dispatch::AddFrameTick(&AdNetwork::Poll);
    const AdNetworkMode m = Mode();
    auto promise = std::make_shared<std::promise<std::optional<AdError>>>();
    Ticket ticket;
    ticket.host = Dispatch::HostGeneration();
    ticket.due =
        Engine::Current().time.unscaledTotal + (m == AdNetworkMode::Slow ? kSlowLoadSeconds : kLoadSeconds);
    ticket.answer = promise->get_future().share();
    ticket.done = std::move(done);
    Tickets().push_back(std::move(ticket));
    Dispatch::ToWorker([promise, unit = ad.unit, m] { promise->set_value(Answer(unit, m)); });
}

void AdNetwork::Poll() {
    auto& tickets = Tickets();
    if (tickets.empty()) return;
    Engine& engine = Engine::Current();
    const std::uint64_t host = Dispatch::HostGeneration();
    const double now = engine.time.unscaledTotal;
    for (Ticket& t : tickets) {
        if (t.host != host) {
            t.finished = true;
            continue;
        }
        if (t.finished || now + 1e-9 < t.due) continue;
        t.finished = true;
        // The worker answers within microseconds; waiting here keeps the delivery frame fixed.
        engine.mainThread.Post([answer = t.answer, done = std::move(t.done)] {
            std::optional<AdError> outcome;
            try {
                outcome = answer.get();
            } catch (const std::exception&) {
                outcome = AdError{"the network did not answer"};
            }
            done(outcome);
        });
    }
    std::erase_if(tickets, [](const Ticket& t) { return t.finished; });
}

void AdNetwork::PostToMainThread(std::function<void()> work) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    engine->mainThread.Post(std::move(work));
}

bool AdNetwork::FullScreenShowing() {
    return FullScreenAdView::showing != nullptr;
}

void AdNetwork::ShowFullScreen(AdFormat format, float countdownSeconds, std::function<void()> onCountdownEnd,
                               std::function<void()> onClosed) {
    if (!Engine::TryCurrent()) {
        Log::Warning("ads: a full-screen advert cannot show with no engine running");
        return;
    }
    FullScreenAdView::Open(format, countdownSeconds, std::move(onCountdownEnd), std::move(onClosed));
}

std::optional<Vec2> AdNetwork::CloseControlPosition() {
    if (!FullScreenAdView::showing) return std::nullopt;
    const Rect r = FullScreenAdView::showing->CloseRect();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

float AdNetwork::PixelsPerDp() {
    if (Application::platform() == PlatformKind::IOS) return 1.0f;
    const float dpi = Screen::dpi();
    return dpi > 0 ? dpi / 160.0f : 1.0f;
}

}  // namespace engine::sdk
