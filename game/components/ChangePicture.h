#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/platform/Assets.h"
#include "engine/routine/Routine.h"

// A flip-book: shows its pictures one after another, in a loop, each for `interval` seconds
// of game time, on its own object's sprite (or UI image). It stands still while the game is
// paused, and it runs from its first frame only: shown again after being hidden, it goes on
// from where it stood without restarting.
class ChangePicture : public engine::ComponentOf<ChangePicture> {
public:
    // Read by nothing; kept for the scenes that set it.
    bool setUpdate = false;
    std::vector<engine::AssetId> sp;
    float interval = 0.5f;

    void Start() override;

    // The routine's name, so that a scene can stop the flip-book by it.
    static constexpr const char* kPlayAnim = "PlayAnim";

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // One picture, one wait, then the next PlayAnim.
    engine::Routine PlayAnim();
    void Show(engine::AssetId sprite);

    int nowId = 0;
};
