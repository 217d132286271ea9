#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "engine/object/SceneManager.h"
#include "scenes/showcase/ShowcaseScene.h"

namespace scenes {

void RegisterAll(engine::SceneManager& scenes) { scenes.Register("Showcase", ShowcaseScene()); }

void OpenStartScenes(engine::Engine& engine, const StartOptions&) { engine.scenes().LoadNow("Showcase"); }

}  // namespace scenes
