/*
 * Puts a test advert over the whole screen and reports the countdown's end and the closing through
 * two callbacks. Open stores the settings first, since Build reads them for its texts, then takes
 * the game's input and sound. Update runs the countdown and after it looks for a close request; a
 * close may come before the countdown ends, and then the countdown callback does not run.
 * OnDestroy gives input and sound back unless the network still reports a full-screen advert.
 */
#include "engine/sdk/ads/FullScreenAdView.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/CommandInput.h"
#include "engine/input/PointerSystem.h"
#include "engine/platform/Assets.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/AdNetwork.h"

namespace engine::sdk {

namespace {
constexpr float kHalfCanvasWidth = RenderSystem::kCanvasWidth / 2;
constexpr float kHalfCanvasHeight = RenderSystem::kCanvasHeight / 2;
constexpr float kCloseSize = 150;
constexpr float kCloseMargin = 40;
// Canvas units with the origin in the middle and y upwards: the centre lies 40 + 75 = 115 in from
// the right and top edges.
const Vec2 kCloseCentre{kHalfCanvasWidth - kCloseMargin - kCloseSize / 2,
                        kHalfCanvasHeight - kCloseMargin - kCloseSize / 2};

// Gives id 0 when the file is missing, which Build takes as no sprite. With the error_code
// overload a failed lookup also gives false instead of throwing.
AssetId SpriteIfPresent(const char* path) {
    const AssetId id = Assets::Id(path);
    std::error_code error;
    return std::filesystem::exists(Assets::FullPath(id), error) ? id : AssetId{0};
}

TextLabel& AddLabel(World& world, Transform& parent, const char* name, Vec2 at, float fontSize) {
    GameObject& go = world.CreateObject(name, &parent);
    go.transform().localPosition = {at.x, at.y, 0};
    TextLabel& label = go.AddComponent<TextLabel>();
    label.fontSize = fontSize;
    label.size = {RenderSystem::kCanvasWidth - 200, fontSize * 2};
    label.color = Color::White();
    label.richText = false;
    return label;
}
}  // namespace

FullScreenAdView& FullScreenAdView::Open(Engine& engine, AdFormat format, float countdownSeconds,
                                         std::function<void()> onCountdownEnd,
                                         std::function<void()> onClosed) {
    GameObject& root = engine.world.CreateObject("[Ad] Full screen");
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    FullScreenAdView& view = root.AddComponent<FullScreenAdView>();
    view.format_ = format;
    view.remaining_ = countdownSeconds;
    view.onCountdownEnd_ = std::move(onCountdownEnd);
    view.onClosed_ = std::move(onClosed);
    view.Build();
    engine.input().SetBlocked(true);
    // As a phone's advert does, it takes the sound: the output pauses until it closes.
    engine.backend.Audio().Hold(AudioHold::FullScreenAdvert, true);
    return view;
}

void FullScreenAdView::Build() {
    World& world = gameObject().world();
    Transform& root = transform();

    GameObject& panel = world.CreateObject("Panel", &root);
    Image& shade = panel.AddComponent<Image>();
    shade.size = {RenderSystem::kCanvasWidth, RenderSystem::kCanvasHeight};
    shade.color = Color::Rgb(0x15121f, 0.96f);

    AddLabel(world, root, "Title", {0, 120}, 140).SetText("Test Ad");
    AddLabel(world, root, "Kind", {0, -60}, 60)
        .SetText(format_ == AdFormat::Rewarded ? "Rewarded video" : "Interstitial");
    countdown_ = &AddLabel(world, root, "Countdown", {0, -220}, 70);
    ShowRemaining();

    GameObject& close = world.CreateObject("Close", &root);
    close.transform().localPosition = {kCloseCentre.x, kCloseCentre.y, 0};
    Image& icon = close.AddComponent<Image>();
    icon.size = {kCloseSize, kCloseSize};
    icon.sprite = SpriteIfPresent("sprites/ui/icon_close.svg");
    if (!icon.sprite) {
        icon.color = Color::Rgb(0x3a3450);
        AddLabel(world, close.transform(), "X", {0, 0}, 90).SetText("X");
    }
}

// Maps two opposite corners to window pixels. Canvas y points up and window y down, so the
// top-left corner is the one with the larger canvas y, and the height comes out positive.
Rect FullScreenAdView::CloseRect() const {
    const RenderSystem& render = engine().render();
    const Vec2 topLeft =
        render.CanvasToWindow({kCloseCentre.x - kCloseSize / 2, kCloseCentre.y + kCloseSize / 2});
    const Vec2 bottomRight =
        render.CanvasToWindow({kCloseCentre.x + kCloseSize / 2, kCloseCentre.y - kCloseSize / 2});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

void FullScreenAdView::ShowRemaining() {
    TextLabel* label = countdown_.get();
    if (!label) return;
    if (countdownDone_) {
        label->SetText(format_ == AdFormat::Rewarded ? "Reward earned" : "");
        return;
    }
    // Rounds up, so 2.1 s left reads 3 and 0 is not shown while time remains. The text is rebuilt
    // only when the whole second changes; shownSeconds_ starts at -1, so the first call sets it.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    label->SetText((format_ == AdFormat::Rewarded ? "Reward in " : "Ends in ") + std::to_string(seconds) +
                   " s");
}

void FullScreenAdView::Update() {
    if (closed_) return;
    if (!countdownDone_) {
        remaining_ -= engine().time.unscaledDelta;
        if (remaining_ <= 0) {
            // Set before ShowRemaining, so the label switches to its final text in this same
            // frame, and the end is reported once.
            countdownDone_ = true;
            if (onCountdownEnd_) onCountdownEnd_();
        }
        ShowRemaining();
    }
    // Comes after the countdown: if both fall in one frame, onCountdownEnd_ runs before onClosed_.
    if (CloseRequested()) Close();
}

bool FullScreenAdView::CloseRequested() {
    // Escape, the phone's back key, a controller's B.
    if (engine().commands().Issued(InputCommand::Back)) return true;
    const PlatformEvents& events = engine().events();
    const Rect close = CloseRect();
    for (const PointerInput& input : events.pointer) {
        const bool inside = close.Contains(input.position);
        // A click needs press and release both on the control. pressedOnClose_ is a member because
        // the two may arrive in different frames; a press elsewhere clears it.
        if (input.kind == PointerInput::Kind::Down) pressedOnClose_ = inside;
        if (input.kind == PointerInput::Kind::Up) {
            const bool clicked = pressedOnClose_ && inside;
            pressedOnClose_ = false;
            if (clicked) return true;
        }
    }
    return false;
}

void FullScreenAdView::Close() {
    // Makes any further Update do nothing. onClosed_ runs before the destroy, so what it changes
    // is in place when OnDestroy asks the network.
    closed_ = true;
    if (onClosed_) onClosed_();
    gameObject().world().Destroy(gameObject());
}

void FullScreenAdView::OnDestroy() {
    // Gone already for the network: this was the one showing, so the game gets its input and
    // its sound back.
    if (AdNetwork::FullScreenShowing(engine().sdk())) return;
    engine().input().SetBlocked(false);
    engine().backend.Audio().Hold(AudioHold::FullScreenAdvert, false);
}

}  // namespace engine::sdk
