/*
 * Tells a tap from a drag on a list item and answers each. A press raises sw and enlarges the
 * item, the start of a drag lowers sw, and the release shrinks the item and clears the marker only
 * if sw is still up. Drag events are passed on unchanged to the scroll view that ScrollList finds.
 */
#include "game/ui/AchievementID.h"

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"

namespace {
constexpr float kPressSeconds = 0.1f;
constexpr engine::Vec3 kPressedScale{1.2f, 1.2f, 1};
}  // namespace

unsigned AchievementID::PointerEvents() const {
    return engine::kPointerDown | engine::kPointerUp | engine::kPointerClick | engine::kPointerBeginDrag |
           engine::kPointerDrag | engine::kPointerEndDrag;
}

void AchievementID::ScaleTo(engine::Vec3 scale) {
    // Unscaled, like every press animation, so the list answers while the game is paused.
    engine::Tweens::Scale(transform(), scale, kPressSeconds).SetUpdate(engine::UpdateMode::Unscaled);
}

void AchievementID::HideMarker() {
    // Needs at least one child, which CheckLinks asks for. Hiding twice does no harm, so release
    // and click may both call this for one tap.
    transform().GetChild(0)->gameObject().SetActive(false);
}

engine::ScrollView* AchievementID::ScrollList() {
    if (!scrollList_) {
        engine::GameObject* list = gameObject().world().Find("Scroll View");
        scrollList_ = list ? list->GetComponent<engine::ScrollView>() : nullptr;
    }
    // The lookup is tried again on each drag event while there is no list, but the error is logged
    // once per item.
    if (!scrollList_ && !reportedNoList_) {
        engine::Log::Error("AchievementID on '{}' finds no \"Scroll View\" to scroll", gameObject().name());
        reportedNoList_ = true;
    }
    return scrollList_.get();
}

void AchievementID::OnPointerDown(const engine::PointerEventData&) {
    sw = true;
    ScaleTo(kPressedScale);
}

void AchievementID::OnPointerUp(const engine::PointerEventData&) {
    ScaleTo(engine::Vec3::One());
    if (sw) HideMarker();
}

void AchievementID::OnPointerClick(const engine::PointerEventData&) {
    HideMarker();
}

void AchievementID::OnBeginDrag(const engine::PointerEventData& data) {
    // Has to happen before the release, or OnPointerUp would take the end of the drag for a tap.
    sw = false;
    if (engine::ScrollView* list = ScrollList()) list->OnBeginDrag(data);
}

void AchievementID::OnDrag(const engine::PointerEventData& data) {
    if (engine::ScrollView* list = ScrollList()) list->OnDrag(data);
}

void AchievementID::OnEndDrag(const engine::PointerEventData& data) {
    if (engine::ScrollView* list = ScrollList()) list->OnEndDrag(data);
}

void AchievementID::CheckLinks(engine::LinkCheck& check) const {
    check.Need(transform().childCount() > 0, "marker child");
}
