#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/ScrollView.h"
#include "game/text/CoreEnum.h"

// An item of the menu's collection list. A tap clears its marker (its first child); a drag
// that starts on it scrolls the list instead and leaves the marker in place.
class AchievementID : public engine::ComponentOf<AchievementID> {
public:
    // The collectible the item shows; the item behaves the same whatever it is.
    CoreEnum::ObjectID objID = CoreEnum::ObjectID::Null;

    unsigned PointerEvents() const override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    void OnPointerClick(const engine::PointerEventData&) override;
    // Drags are handed to the scroll view of the scene object named "Scroll View".
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
    void CheckLinks(engine::LinkCheck& check) const override;

private:
    void ScaleTo(engine::Vec3 scale);
    void HideMarker();
    // The list's scroll view, looked up by name when not yet known or gone; nullptr if none.
    engine::ScrollView* ScrollList();

    // True from a press until a drag starts: the release then counts as a tap.
    bool sw = false;
    engine::Ref<engine::ScrollView> scrollList_;
    bool reportedNoList_ = false;
};
