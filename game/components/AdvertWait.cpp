/*
 * Polls the ads manager every frame and switches a button between its waiting and ready looks.
 * Update touches the face and icon only when the state flips, while age_ keeps growing during the
 * wait and drives the dots in Draw.
 */
#include "game/components/AdvertWait.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/DrawContext.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "game/services/AdMobSystem.h"

namespace {
constexpr engine::Color kWaitingFace{0.72f, 0.72f, 0.72f, 1};
constexpr float kIconWhileWaiting = 0.2f;
constexpr float kPulsesPerSecond = 1.5f;
}  // namespace

bool AdvertWait::waiting() const {
    const AdMobSystem* ads = AdMobSystem::get;
    // Each test guards the dereference after it. Only the first advert in the list is consulted.
    return !ads || ads->rewardedAd.empty() || !ads->rewardedAd[0] || !ads->rewardedAd[0]->IsLoaded();
}

void AdvertWait::Update() {
    const bool wait = waiting();
    // Unscaled: the window is up while the game may be held.
    age_ = wait ? age_ + engine().time.unscaledDelta : 0;
    // shown_ starts false, so if an advert is ready from the first frame the authored colours stay
    // untouched.
    if (wait == shown_) return;
    shown_ = wait;
    if (face) face->color = wait ? kWaitingFace : engine::Color::White();
    if (icon) icon->color.a = wait ? kIconWhileWaiting : 1;
}

void AdvertWait::Draw(engine::DrawContext& context, const engine::Affine& self, const engine::Affine&) {
    if (!shown_ || !dot) return;
    for (int i = 0; i < 3; ++i) {
        // Each dot swells in its turn.
        const float phase = kPulsesPerSecond * age_ - static_cast<float>(i) / 3;
        // The negative half of the sine is cut off, so a dot rests for half its cycle. swell runs
        // from 0.5 to 1, which gives 0.8 to 1 of dotSize and an alpha of 0.75 to 1.
        const float swell = 0.5f + 0.5f * std::max(0.0f, std::sin(6.2831853f * phase));
        const float size = dotSize * (0.6f + 0.4f * swell);
        const engine::Affine m = self * engine::Affine::TRS({(static_cast<float>(i) - 1) * dotSpacing, 0, 0},
                                                            0, engine::Vec3::One());
        engine::DrawCommand c = context.Quad(m, {size, size});
        c.texture = dot;
        c.color = dotColor;
        c.color.a = 0.5f + 0.5f * swell;
        context.Add(c);
    }
}
