#pragma once
#include <vector>

#include "engine/object/Component.h"

// A stage-timing table authored beside the game manager. The run's pace comes from the
// game manager's built-in table, so nothing reads this one.
class StageDesign : public engine::ComponentOf<StageDesign> {
public:
    struct StageValue {
        float downSec = 0;
        float reactionSec = 0;
    };

    std::vector<StageValue> stageValue;

    // Has nothing to prepare.
    void Init();
};
