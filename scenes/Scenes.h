#pragma once
#include <optional>
#include <string>

namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

namespace scenes {

// What the command line asks of the scenes at start.
struct StartOptions {
    std::string ads = "fill";         // how the stand-in ad network answers
    std::optional<std::string> link;  // an incoming deep link
};

// Registers every scene of the game with the engine by name.
void RegisterAll(engine::SceneManager& scenes);
// Opens what the app shows first.
void OpenStartScenes(engine::Engine& engine, const StartOptions& options);

}  // namespace scenes
