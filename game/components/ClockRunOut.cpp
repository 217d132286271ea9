/*
 * Derives the clock's face and its rocking from how long the icon's scale has been above zero. No
 * call announces the icon: a scale of zero, or no positive drop time, resets the count, the
 * rotation and the face.
 */
#include "game/components/ClockRunOut.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/GameManager.h"

namespace {
// From the icon's first growth to the time-out, in drop times.
constexpr float kShownShare = 0.95f;
constexpr float kRingFrom = 0.75f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void ClockRunOut::Update() {
    engine::Transform& t = transform();
    auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
    const float drop = GameManager::get ? GameManager::get->DropSec() : 0;
    if (t.localScale.x <= 0 || drop <= 0) {
        shown_ = 0;
        t.localRotation = 0;
        if (sprite && !frames.empty()) sprite->sprite = frames.front();
        return;
    }
    shown_ += engine().time.delta;
    const float gone = std::clamp(shown_ / (kShownShare * drop), 0.0f, 1.0f);
    if (sprite && !frames.empty()) {
        // With 4 frames last is 3: gone at 0.5 picks face 2, and gone at 1 gives 4, which min
        // pulls back to 3.
        const auto last = static_cast<float>(frames.size() - 1);
        sprite->sprite = frames[static_cast<std::size_t>(std::min(last, std::floor(gone * (last + 1))))];
    }
    // The sine runs on seconds, not on gone, so the rocking rate is the same at every drop time.
    t.localRotation = gone >= kRingFrom ? ringAngle * std::sin(kTwoPi * ringRate * shown_) : 0;
}
