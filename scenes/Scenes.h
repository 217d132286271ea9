#pragma once
namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

namespace scenes {

// Registers every scene of the game with the engine by name.
void RegisterAll(engine::SceneManager& scenes);
// Opens what the app shows first: the boot scene, which loads the rest.
void OpenStartScenes(engine::Engine& engine);

}  // namespace scenes
