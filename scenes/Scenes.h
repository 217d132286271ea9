#pragma once
#include <array>
#include <string_view>

namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

namespace scenes {

// The scenes that can open on their own in place of the usual start (Boot).
inline constexpr std::array<std::string_view, 3> kOpeningScenes{"Boot", "Showcase", "Stress"};
// Added over whatever opens when the developer asks for the console and the FPS graph.
inline constexpr std::string_view kDebugScene = "Debug";

// Registers every scene of the game with the engine by name.
void RegisterAll(engine::SceneManager& scenes);
// Opens what the app shows first: the boot scene, which loads the rest.
void OpenStartScenes(engine::Engine& engine);

}  // namespace scenes
