#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/platform/Assets.h"

// A drink the player can flick on its own, outside a run: pressed, dragged and released on
// its own collider, judged once the finger has moved far enough, then sent off or back. It
// never leaves the scene: every exit ends at its home point, ready to be served again. A
// closed package turns out to hold one of several drinks and follows that drink's rules; a
// multi-swipe drink takes one swipe per stage. The scene decides when a drink is served
// (moved to its waiting point and given back its collider): nothing here does that.
class DrinkCom : public engine::ComponentOf<DrinkCom> {
public:
    enum class ObjEnum { HardDrink = 0, SoftDring = 1, UnknownPackage = 2 };
    enum class DirectionEnum { Noise = 0, Drop = 1, Up = 2, Down = 3, Left = 4, Right = 5, ZoomOut = 6 };

    // Window pixels a release must move beyond, on at least one axis, to count.
    float sensitive = 0;
    ObjEnum objType = ObjEnum::HardDrink;
    // Takes one swipe per entry of drinkPlus_Sprite; entry 0 is its full look.
    bool drinkPlus = false;
    std::vector<engine::AssetId> drinkPlus_Sprite;
    // A package's animation, with the triggers "isStandby", "isTwist" and "isOpen".
    engine::Ref<engine::Animator> unAnimator;
    // What a package may hold: scene drinks whose kind, sprite, stages and home it borrows.
    std::vector<engine::Ref<DrinkCom>> ddTest;
    // The package animation plays at 0.5 / unDelaySec.
    float unDelaySec = 0.5f;
    // Local points, z 0: home (upPos), the waiting point (dropPos) and the exits of a fly-off.
    engine::Vec2 dropPos, upPos, downPos, rightPos, leftPos;

    // Idle, at home, stages reset.
    void Init();
    // Sends the drink the given way; Drop puts it home with its collider off, as Restore does.
    void PlayEvent(DirectionEnum direction);
    // Home with its collider off; a package starts its standby and twist and draws its content.
    void Restore();
    // At home at once, its moves dropped and the gesture forgotten.
    void RestoreLocalPos();
    // Reveals the package's drawn content (the package animation's clip event).
    void ChangeSprite();

    // The names used by animation events ("Up", "ZoomOut", ...); nullopt for any other text.
    static std::optional<DirectionEnum> DirectionNamed(std::string_view name);

    // Gesture state: 0 idle, 1 pressed, 2 dragged.
    int touchState() const { return touchSw; }
    // Stages of a multi-swipe drink used so far.
    int stagesUsed() const { return drinkPlus_Protect; }
    // Index into ddTest of a package's content.
    int drawnContent() const { return unRandom; }

    unsigned PointerEvents() const override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnDrag(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    // "Init", "Restore", "RestoreLocalPos", "ChangeSprite", and "PlayEvent" or
    // "OnCompleteDoTween" with a direction name as the argument.
    void OnAnimationEvent(std::string_view function, std::string_view argument) override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    // The end of a move (its tween's completion, or the scene's clip event): Drop opens a
    // package and gives the collider back; any other direction puts the drink home at full size.
    void OnCompleteDoTween(DirectionEnum direction);
    // The release direction against the press point; ties count as vertical.
    DirectionEnum JudgingingDirection();
    void DirectionUp(DrinkCom& dcTmp, DirectionEnum direcType);
    void DirectionLR(DrinkCom& dcTmp, DirectionEnum direcType);
    void PlayDrinkPlusEvent(DrinkCom& dcTmp, DirectionEnum direcType);

    // The drink whose rules apply to a release: a package's content, otherwise this one.
    DrinkCom& RulingDrink();
    engine::Vec3 Home() const { return {upPos.x, upPos.y, 0}; }
    // The pointer's world point at depth screenPoint.z through the main camera.
    bool PointerWorld(engine::Vec3& world) const;
    void MoveTo(engine::Vec2 local, std::optional<DirectionEnum> then);
    // On the drink's own sprite, or its UI image when it stands on a canvas.
    void Show(engine::AssetId sprite);
    engine::AssetId Shown() const;
    void SetColliderEnabled(bool on);

    int touchSw = 0;
    engine::Vec3 screenPoint;
    engine::Vec3 offset;
    engine::Vec2 touchDownPos;
    int drinkPlus_Protect = 0;
    int unRandom = 0;
};
