/*
 * Compares the run's money with the amount seen last and turns a rise into a flying "+N". Pop
 * writes the text, resets age_ to 0, emits the sparkles and punches the label's scale; Draw then
 * derives place, size and alpha from age_ alone. Since age_ moves on before the money is compared,
 * a new pop is first drawn at age 0.
 */
#include "game/components/RewardPop.h"

#include <algorithm>
#include <charconv>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/DrawContext.h"
#include "engine/tween/TweenManager.h"
#include "game/play/GameManager.h"

void RewardPop::Update() {
    if (age_ >= 0) {
        age_ += engine().time.delta;
        if (age_ >= rise) age_ = -1;
    }
    const int money = GameManager::get ? GameManager::get->Money() : 0;
    if (money > seen_) Pop(money - seen_);
    // Stored after a fall too, so spending shows nothing and the next gain counts from the lower
    // sum: 50, 30, 40 pops "+10".
    seen_ = money;
}

void RewardPop::Pop(int gained) {
    // Room for the plus sign and the ten digits of the largest int; `written.ptr` marks the end,
    // as to_chars adds no terminator.
    char digits[16] = "+";
    const auto written = std::to_chars(digits + 1, digits + sizeof digits, gained);
    text_.assign(digits, written.ptr);
    age_ = 0;
    if (sparkle) sparkle->EmitAt(from, sparkleCount);
    engine::Transform& label = transform();
    // Ends a punch still running from an earlier gain, so that two tweens don't both drive the
    // scale.
    engine::Tweens::Kill(label);
    label.localScale = {punchScale, punchScale, 1};
    engine::Tweens::Scale(label, engine::Vec3::One(), punchTime).SetEase(engine::Ease::OutQuad);
}

void RewardPop::Draw(engine::DrawContext& context, const engine::Affine&, const engine::Affine& parent) {
    if (age_ < 0 || rise <= 0) return;
    const float t = std::clamp(age_ / rise, 0.0f, 1.0f);
    // Fast off the table, slowing as it reaches the label; it pops up to size first.
    const float travel = 1 - (1 - t) * (1 - t) * (1 - t);
    const engine::Vec2 to = transform().localPosition.xy();
    // The cubic ease covers 87.5% of the way by half time.
    const engine::Vec2 at = from + (to - from) * travel;
    const float size =
        t < 0.15f ? engine::Lerp(0.5f, 1.1f, t / 0.15f) : engine::Lerp(1.1f, 0.75f, (t - 0.15f) / 0.85f);
    const float alpha = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
    const engine::Affine m = parent * engine::Affine::TRS({at.x, at.y, 0}, 0, {size, size, 1});
    look.Draw(context, m, {look.fontSize * 4, look.fontSize * 1.5f}, text_, alpha);
}
