#pragma once
#include "engine/object/Component.h"

namespace engine {
class Material;
}

// Writes its dissolve amount into its own object's material every frame, so that a scene
// animates the field (or leaves it as authored) and the picture follows.
class SetDissloveValue : public engine::ComponentOf<SetDissloveValue> {
public:
    SetDissloveValue() = default;
    // A copy finds its own object's material before its first frame.
    SetDissloveValue(const SetDissloveValue& other)
        : ComponentOf(other), disslovaAmount(other.disslovaAmount) {}

    // 0 shows the picture whole, 1 dissolves it away.
    float disslovaAmount = 0;

    void Start() override;
    void CheckLinks(engine::LinkCheck& check) const override;
    void Update() override;

private:
    // The sprite's (or UI image's) own material, so objects that look alike dissolve apart.
    // It lives on this object, as long as this component does.
    engine::Material* mat = nullptr;
};
