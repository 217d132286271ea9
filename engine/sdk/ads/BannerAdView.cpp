/*
 * Draws a banner from the state it shares with the banner object. Open builds a canvas root with a
 * frame and a label under it; from then on Update polls the state, shows or hides the frame and,
 * while it is visible, lays it out again each time, so a changed window or position is picked up.
 * Clicks travel back through the state's callback.
 */
#include "engine/sdk/ads/BannerAdView.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/sdk/ads/AdNetwork.h"

namespace engine::sdk {

namespace {
// Canvas positions are measured from its centre, so its edges lie at plus and minus these halves.
constexpr float kHalfWidth = RenderSystem::kCanvasWidth / 2;
constexpr float kHalfHeight = RenderSystem::kCanvasHeight / 2;
}  // namespace

void BannerAdView::Open(Engine& engine, const std::shared_ptr<BannerState>& state) {
    World& world = engine.world;
    GameObject& root = world.CreateObject("[Ad] Banner");
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    GameObject& frame = world.CreateObject("Frame", &root.transform());
    Image& image = frame.AddComponent<Image>();
    const AssetId sprite = Assets::Id("sprites/ui/banner_frame.svg");
    // With an error code the check does not throw on a file system error; it reports false and the
    // plain colour is used.
    std::error_code error;
    if (std::filesystem::exists(Assets::FullPath(sprite), error))
        image.sprite = sprite;
    else
        image.color = Color::Rgb(0xececf1);
    GameObject& text = world.CreateObject("Label", &frame.transform());
    TextLabel& label = text.AddComponent<TextLabel>();
    label.richText = false;
    label.color = Color::Rgb(0x2b2140);
    label.SetText("Test Ad");
    // Only the frame is hidden. The view sits on the root, which stays active so that Update can
    // reveal the frame later.
    frame.SetActive(false);

    BannerAdView& view = root.AddComponent<BannerAdView>();
    view.state_ = state;
    view.frame_ = &frame;
    view.image_ = &image;
    view.label_ = &label;
    state->hasView = true;
}

void BannerAdView::Update() {
    const std::shared_ptr<BannerState> state = state_.lock();
    if (!state) {
        gameObject().world().Destroy(gameObject());
        return;
    }
    GameObject* frame = frame_.get();
    if (!frame) return;
    const bool visible = state->loaded && state->shown;
    if (frame->activeSelf() != visible) frame->SetActive(visible);
    if (visible) Layout(*state);
}

void BannerAdView::Layout(const BannerState& state) {
    Image* image = image_.get();
    TextLabel* label = label_.get();
    if (!image || !label) return;
    const RenderSystem& render = engine().render();
    const float scale = render.canvasScale();
    if (scale <= 0) return;
    const float ppd = AdNetwork::PixelsPerDp(engine());
    // Pixels per dp over pixels per canvas unit: 3 / 1.5 gives 2, so a 320 dp banner is 640 units
    // wide.
    const float unitsPerDp = ppd / scale;
    const float w =
        state.size.fullWidth ? RenderSystem::kCanvasWidth : static_cast<float>(state.size.width) * unitsPerDp;
    const float h = AdNetwork::BannerHeightDp(engine(), state.size) * unitsPerDp;
    Vec2 centre;
    if (state.position) {
        // These are centres, inset by half the banner's size so that its edges sit flush with the
        // canvas edges.
        const float left = -kHalfWidth + w / 2, right = kHalfWidth - w / 2;
        const float top = kHalfHeight - h / 2, bottom = -kHalfHeight + h / 2;
        switch (*state.position) {
            case AdPosition::Top:
                centre = {0, top};
                break;
            case AdPosition::Bottom:
                centre = {0, bottom};
                break;
            case AdPosition::TopLeft:
                centre = {left, top};
                break;
            case AdPosition::TopRight:
                centre = {right, top};
                break;
            case AdPosition::BottomLeft:
                centre = {left, bottom};
                break;
            case AdPosition::BottomRight:
                centre = {right, bottom};
                break;
            case AdPosition::Center:
                centre = {0, 0};
                break;
        }
    } else {
        // The point is in dp from the top-left of the screen, not of the letterboxed canvas.
        const Vec2 topLeft =
            render.WindowToCanvas({static_cast<float>(state.x) * ppd, static_cast<float>(state.y) * ppd});
        // Canvas y grows upwards, so the centre lies half a height below the corner. A full-width
        // banner ignores x.
        centre = {state.size.fullWidth ? 0 : topLeft.x + w / 2, topLeft.y - h / 2};
    }
    frame_->transform().localPosition = {centre.x, centre.y, 0};
    image->size = {w, h};
    label->size = {w, h};
    label->fontSize = h * 0.4f;
}

void BannerAdView::OnPointerClick(const PointerEventData&) {
    // The local pointer keeps the state, and with it the callback, alive during the call even if
    // the handler drops the banner.
    const std::shared_ptr<BannerState> state = state_.lock();
    if (state && state->onClicked) state->onClicked();
}

void BannerAdView::OnDestroy() {
    if (const std::shared_ptr<BannerState> state = state_.lock()) state->hasView = false;
}

}  // namespace engine::sdk
