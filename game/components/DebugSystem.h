#pragma once
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/object/ManagerOf.h"
#include "engine/object/Ref.h"

// Logging and time-scale operations for scene hooks while a scene is being made, beside the
// scene's log console and FPS graph.
class DebugSystem : public engine::ManagerOf<DebugSystem> {
public:
    // The console's and the graph's root objects: held for the scene, read by nothing here.
    engine::Ref<engine::GameObject> debugConsole;
    engine::Ref<engine::GameObject> fpsGraph;

    void OnCopied(const engine::CopyMap& map) override;

    void DebugLog(std::string_view str);
    // Logs this object's local position as "(x.xx, y.yy, z.zz)".
    void DebugThisLocalPosition();
    // Logs this object's world position in the same way.
    void DebugThisPosition();
    // Logs the time scale as the shortest number text that reads back the same ("0", "0.5").
    void DebugTimeScale();
    // 0 stops game time, 1 is normal speed.
    void SetTimeScale(float s);
};
