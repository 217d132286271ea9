#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "engine/object/SceneManager.h"
#include "game/core/SaveLoadSystem.h"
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
    engine::SceneManager& scenes = engine.scenes();
    scenes.LoadNow("Boot");
    // The record is loaded (or made, on a first start) before any other scene reads it.
    if (SaveLoadSystem* save = SaveLoadSystem::get) save->StartRoutine(save->Init(), "Init");
    scenes.LoadNow("Menu");
    scenes.LoadNow("Game");
}

}  // namespace scenes
