#pragma once
#include <string>
#include <vector>

#include "engine/anim/ClipBuilder.h"
#include "engine/math/Vector.h"
#include "engine/object/World.h"
#include "engine/platform/Assets.h"
#include "engine/tween/Ease.h"

// The pieces of the boot scene, each built by its own file.
namespace scenes::boot {

// The logo (inactive until the boot routine shows it): the game's name as a wordmark over
// the cup and the bin, 4 s of animation that then hides itself; its clip events go to an
// AnimEvent on the logo's object.
engine::Transform& MakeLogo(engine::World& world, engine::Transform& canvas);

// The opening (inactive until the boot routine shows it): 20 s of a little room where a
// drink is dropped and swiped up and garbage is tossed left and right, with captions; its
// clip events go to an AnimEvent on the opening's object.
engine::Transform& MakeOpening(engine::World& world, engine::Transform& canvas);

// What the player may play with while the opening runs (under the opening's object): a hard
// drink, a soft drink, a drink of three stages and a closed package, each served onto the
// shelves and the table by its own animation and flicked through DrinkCom; and two bottles on
// the shelves that the opening's clip knocks over through the Force2DBlocks it adds to
// `opening`.
void MakePlayground(engine::World& world, engine::GameObject& opening);

// The loader's black full-screen cover and its small loading animation, on a canvas drawn
// above the game's own.
struct LoadingCover {
    engine::GameObject& cover;
    engine::GameObject& animation;
};
LoadingCover MakeLoadingCover(engine::World& world);

// The sound manager with the music and one source per effect. It lives with the boot scene,
// so that the music plays from the logo's first frame.
void MakeAudio(engine::World& world);
// The clips of those sources. The boot scene is built at once, with no load to decode them
// in, so the menu's load decodes them too, before the first effect is played.
std::vector<engine::AssetId> AudioClips();

// Keys of `path` moving from `from` at t0 to `to` at t1 along `ease` (sampled so that the
// clip's straight lines follow the curve).
void MoveKeys(engine::ClipBuilder& clip, const std::string& path, float t0, float t1, engine::Vec3 from,
              engine::Vec3 to, engine::Ease ease);
// The same for the scale of `path`.
void ScaleKeys(engine::ClipBuilder& clip, const std::string& path, float t0, float t1, engine::Vec3 from,
               engine::Vec3 to, engine::Ease ease);

}  // namespace scenes::boot
