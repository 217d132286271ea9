/*
 * Filters pointer events through one test, Passes, and forwards those that pass to the matching
 * scene hook. Press and release also tween the target's scale before their hook runs, and a click
 * can close the global gate first.
 */
#include "game/ui/OnPointerBlock.h"

#include "engine/object/LinkCheck.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/UiLib.h"

namespace {
constexpr float kBlockPressSeconds = 0.1f;
}

void OnPointerBlock::DefaultValue() {
    targetTransform = &transform();
    targetScale = {1.2f, 1.2f, 1.2f};
    // The scale at this moment becomes the rest scale, so a call while the object is enlarged
    // would store the enlarged size.
    defaultScale = transform().localScale;
    isTrigger = true;
    autoUilibDisable = false;
}

void OnPointerBlock::DebugLog_UiLibTrigger() {
    engine::Log::Debug(UiLib::isTrigger ? "True" : "False");
}

void OnPointerBlock::OnCopied(const engine::CopyMap& map) {
    // Without the mapping, a copied control would go on scaling the original's target.
    targetTransform = map.Map(targetTransform);
}

void OnPointerBlock::OnAnimationEvent(std::string_view function, std::string_view) {
    if (function == "DefaultValue") DefaultValue();
    if (function == "DebugLog_UiLibTrigger") DebugLog_UiLibTrigger();
}

unsigned OnPointerBlock::PointerEvents() const {
    return engine::kPointerDown | engine::kPointerUp | engine::kPointerClick | engine::kPointerEnter |
           engine::kPointerExit;
}

// An empty hook fails as well, so a press or release without handlers does not scale the target
// either.
bool OnPointerBlock::Passes(const engine::Hook& hook) const {
    return isTrigger && UiLib::isTrigger && hook.HasHandlers();
}

// Runs on unscaled time, so buttons still respond while the pause window holds the time scale at
// 0.
void OnPointerBlock::ScaleTo(engine::Vec3 scale) {
    // No kill of an earlier press tween: the later one writes last and ends on `scale`.
    engine::Tweens::Scale(*targetTransform, scale, kBlockPressSeconds)
        .SetUpdate(engine::UpdateMode::Unscaled);
}

void OnPointerBlock::OnPointerDown(const engine::PointerEventData&) {
    if (!Passes(pointDown)) return;
    ScaleTo(targetScale);
    pointDown.Invoke();
}

void OnPointerBlock::OnPointerUp(const engine::PointerEventData&) {
    if (!Passes(pointUp)) return;
    ScaleTo(defaultScale);
    pointUp.Invoke();
}

void OnPointerBlock::OnPointerClick(const engine::PointerEventData&) {
    if (!Passes(pointClick)) return;
    // Closed after the test, which reads the same gate, and before the hook, so a handler that
    // reopens the gate has the last word.
    if (autoUilibDisable) UiLib::isTrigger = false;
    pointClick.Invoke();
}

void OnPointerBlock::OnPointerEnter(const engine::PointerEventData&) {
    if (Passes(pointEnter)) pointEnter.Invoke();
}

void OnPointerBlock::OnPointerExit(const engine::PointerEventData&) {
    if (Passes(pointExit)) pointExit.Invoke();
}

void OnPointerBlock::CheckLinks(engine::LinkCheck& check) const {
    check.Need(targetTransform, "targetTransform");
}
