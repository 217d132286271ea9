/*
 * Builds a scene of parentless objects: a log console, a frame-rate graph and a tools object whose
 * DebugSystem refers to the other two.
 */
#include "engine/Engine.h"
#include "engine/debug/FpsGraph.h"
#include "engine/debug/LogConsole.h"
#include "game/components/DebugSystem.h"
#include "game/components/TinyScreenCapture.h"
#include "scenes/SceneDefinitions.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {
void BuildDebugScene(engine::Engine& engine) {
    engine::World& world = engine.world;
    engine::GameObject& console = kit::MakeObject(world, "DebugConsole", nullptr);
    console.AddComponent<engine::LogConsole>();
    engine::GameObject& graph = kit::MakeObject(world, "FpsGraph", nullptr);
    graph.AddComponent<engine::FpsGraph>();
    engine::GameObject& tools = kit::MakeObject(world, "DebugSystem", nullptr);
    tools.AddComponent<TinyScreenCapture>();
    auto& debug = tools.AddComponent<DebugSystem>();
    // Both targets are created above, since these references need live objects; a new tool that
    // DebugSystem refers to has to be made before this point too.
    debug.debugConsole = engine::Ref<engine::GameObject>(console);
    debug.fpsGraph = engine::Ref<engine::GameObject>(graph);
}
}  // namespace

engine::SceneDefinition DebugScene() {
    engine::SceneDefinition definition;
    // Stores the function without running it, so no object exists until build is called with an
    // engine.
    definition.build = BuildDebugScene;
    return definition;
}

}  // namespace scenes
