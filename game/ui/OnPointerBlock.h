#pragma once
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Hook.h"
#include "engine/object/Ref.h"

// The game's generic pointer control on a UI element or a world collider: turns pointer
// events into scene hooks, scales its target on press and release, and obeys both its own
// switch and the global input gate UiLib::isTrigger.
class OnPointerBlock : public engine::ComponentOf<OnPointerBlock> {
public:
    // The object scaled on press and release.
    engine::Ref<engine::Transform> targetTransform;
    engine::Vec3 targetScale{1.2f, 1.2f, 1.2f};
    engine::Vec3 defaultScale = engine::Vec3::One();
    // The control's own switch (the unlock panel turns the play button off while locked).
    bool isTrigger = true;
    // A click closes the global gate before its hook runs (a button that opens a window).
    bool autoUilibDisable = false;

    engine::Hook pointClick, pointDown, pointUp, pointEnter, pointExit;

    void OnCopied(const engine::CopyMap& map) override;
    // "DefaultValue" and "DebugLog_UiLibTrigger", for a scene or clip to send; the game calls
    // neither.
    void OnAnimationEvent(std::string_view function, std::string_view argument) override;
    unsigned PointerEvents() const override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    void OnPointerClick(const engine::PointerEventData&) override;
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Authoring aid: the usual button set-up on this object (own transform, 1.2 press scale,
    // the current scale as rest scale, switched on, no gate closing).
    void DefaultValue();
    // Debugging aid: writes the gate's state to the debug log as "True" or "False".
    void DebugLog_UiLibTrigger();
    bool Passes(const engine::Hook& hook) const;
    void ScaleTo(engine::Vec3 scale);
};
