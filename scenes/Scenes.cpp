/*
 * Ties scene names to their definitions and opens the first scene. RegisterAll has to run before
 * OpenStartScenes, which asks for "Boot" by name; kOpeningScenes and kDebugScene repeat names used
 * here, so a rename must change both places.
 */
#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "engine/object/SceneManager.h"
#include "scenes/SceneDefinitions.h"
#include "scenes/showcase/ShowcaseScene.h"

namespace scenes {

void RegisterAll(engine::SceneManager& scenes) {
    scenes.Register("Boot", BootScene());
    scenes.Register("Menu", MenuScene());
    scenes.Register("Game", GameScene());
    scenes.Register("Showcase", ShowcaseScene());
    scenes.Register("Stress", StressScene());
    scenes.Register("Debug", DebugScene());
}

void OpenStartScenes(engine::Engine& engine) {
    // The boot routine brings in everything else.
    engine.scenes().LoadNow("Boot");
}

}  // namespace scenes
