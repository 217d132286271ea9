#pragma once
#include "engine/object/SceneManager.h"

namespace scenes {

// A small scene that shows the engine at work: an eased sprite, UI images, Latin, CJK and
// rich-text labels, a particle burst on click and a dissolving sprite.
engine::SceneDefinition ShowcaseScene();

}  // namespace scenes
