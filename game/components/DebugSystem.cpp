/*
 * Writes transform and time-scale readings to the debug log, and passes a new time scale on to the
 * engine.
 */
#include "game/components/DebugSystem.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/math/Vector.h"
#include "engine/platform/Log.h"

namespace {
// Two fixed decimals keep the lines short; movements of a few thousandths may not show.
std::string VectorText(engine::Vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
}  // namespace

// Both references go through the copy map, so they can follow the objects copied along with this
// one.
void DebugSystem::OnCopied(const engine::CopyMap& map) {
    debugConsole = map.Map(debugConsole);
    fpsGraph = map.Map(fpsGraph);
}

void DebugSystem::DebugLog(std::string_view str) {
    engine::Log::Debug(str);
}

void DebugSystem::DebugThisLocalPosition() {
    engine::Log::Debug(VectorText(transform().localPosition));
}

void DebugSystem::DebugThisPosition() {
    engine::Log::Debug(VectorText(transform().position()));
}

void DebugSystem::DebugTimeScale() {
    engine::Log::Debug(fmt::format("{}", engine().time.scale));
}

void DebugSystem::SetTimeScale(float s) {
    engine().SetTimeScale(s);
}
