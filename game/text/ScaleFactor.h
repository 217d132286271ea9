#pragma once
#include "engine/object/Component.h"

// How many screen pixels make one density-independent unit on the running platform.
class ScaleFactor : public engine::ComponentOf<ScaleFactor> {
public:
    // iOS: 1 (its units are points already); Android and any other platform: dpi / 160.
    static float GetScaleFactor();

private:
    static float GetScaleFactorAndroid();
    static float GetScaleFactorIOS();
};
