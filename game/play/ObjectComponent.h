#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

// The drink or piece of garbage dropped in front of the character. The player presses it,
// drags it along and releases it; the release direction from the press point is the answer,
// reported to the game manager, after which the object flies off and removes itself.
class ObjectComponent : public engine::ComponentOf<ObjectComponent> {
public:
    enum class ObjType { Drink = 0, Garbage = 1 };
    enum class DirectionType { Up = 0, Left = 1, Right = 2, Down = 3, Error = 4 };

    // Set on each template and copied with it.
    ObjType objType = ObjType::Drink;

    ObjectComponent() = default;
    // A copy is an object in play (its removal is traced); a template is not.
    ObjectComponent(const ObjectComponent& other);

    // Where a drop creates the object; also the exit point of an Up answer.
    engine::Vec3 GetUpPos() const { return upPos; }
    // The rest point it falls to.
    engine::Vec3 GetDefaultPos() const { return defaultPos; }

    unsigned PointerEvents() const override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnDrag(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    void OnDestroy() override;
    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // The direction of the pointer now against the press point; ties count as vertical.
    DirectionType JudgingingDirection() const;
    // The pointer's screen position turned into a world point at depth screenPoint.z.
    bool PointerWorld(engine::Vec3& world);
    void MoveTo(engine::Vec3 to, bool removeWhenDone);

    engine::Vec3 upPos{0, 7, 0};
    engine::Vec3 defaultPos{0, -3, 0};
    engine::Vec3 leftPos{-6, -3, 0};
    engine::Vec3 rightPos{6, -3, 0};

    engine::Vec3 screenPoint;
    engine::Vec3 offset;
    engine::Vec2 touchDownPos;

    bool inPlay_ = false;
    // Judged: the object is on its way out and ignores the pointer.
    bool answered_ = false;
    bool reportedNoCamera_ = false;
};
