#pragma once
#include "engine/object/Component.h"

namespace scenes::menu {

// Keeps the play area's lowest control (the ATM's "Hold to unlock") clear of the menu's banner
// at the bottom of the screen: where the platform measures the banner in its own units (a
// browser), a short or tablet screen makes the banner reach higher into the view than it was
// drawn for, and the area rises by what it lacks. Elsewhere the area stays where it is placed.
class ClearOfBanner : public engine::ComponentOf<ClearOfBanner> {
public:
    // The area's lowest edge, canvas units below its own origin (a positive distance). The
    // area's parent is the menu group, whose rest is the canvas's middle.
    float lowestBelow = 0;
    // Between the banner and that edge.
    float margin = 12;

    void Start() override;
    void Update() override;

private:
    float restY_ = 0;
};

}  // namespace scenes::menu
