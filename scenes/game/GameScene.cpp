/*
 * Builds the game scene: a camera that can shake, the room behind the table, the three characters,
 * the object that runs the game, and the HUD. GameScene pairs the texture list with
 * BuildGameScene, which takes the engine's world and fills it. The camera comes first because its
 * shake is passed on twice: the room reads its strength to size the background, and the game
 * manager keeps it to play on landings. The manager's step also makes the characters and the swipe
 * templates, so that their references can be stored in it directly.
 */
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "game/components/ChangePicture.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerCell.h"
#include "game/play/StageDesign.h"
#include "scenes/SceneDefinitions.h"
#include "scenes/SceneKit.h"
#include "scenes/game/Characters.h"
#include "scenes/game/Hud.h"
#include "scenes/game/ShowRunCharacter.h"
#include "scenes/game/SwipeObjects.h"
#include "scenes/game/WorldLayout.h"

namespace scenes {

namespace {
using namespace scenes::game;

// The sprites that the scene's code names by path are listed here as well, including those of the
// HUD, the windows and the swipe objects. The two are matched by hand: a sprite added to or
// renamed in one of those places needs the same change in this list.
constexpr const char* kGameTextures[] = {
    "sprites/game/background.svg",
    "sprites/game/table.svg",
    "sprites/game/timer_icon_0.svg",
    "sprites/game/timer_icon_1.svg",
    "sprites/game/timer_icon_2.svg",
    "sprites/game/timer_icon_3.svg",
    "sprites/game/timer_icon_4.svg",
    "sprites/game/timer_icon_5.svg",
    "sprites/game/timer_icon_6.svg",
    "sprites/game/timer_icon_7.svg",
    "sprites/game/shadow.svg",
    "sprites/game/drink.svg",
    "sprites/game/garbage_can.svg",
    "sprites/game/garbage_banana.svg",
    "sprites/game/garbage_fishbone.svg",
    "sprites/game/garbage_bag.svg",
    "sprites/game/garbage_shoe.svg",
    "sprites/game/garbage_bulb.svg",
    "sprites/game/char1_idle.svg",
    "sprites/game/char1_drink.svg",
    "sprites/game/char1_toss_left.svg",
    "sprites/game/char1_toss_right.svg",
    "sprites/game/char1_fail_drink.svg",
    "sprites/game/char1_fail_garbage.svg",
    "sprites/game/char1_fail_time.svg",
    "sprites/game/char1_locked.svg",
    "sprites/game/char2_idle.svg",
    "sprites/game/char2_drink.svg",
    "sprites/game/char2_toss_left.svg",
    "sprites/game/char2_toss_right.svg",
    "sprites/game/char2_fail_drink.svg",
    "sprites/game/char2_fail_garbage.svg",
    "sprites/game/char2_fail_time.svg",
    "sprites/game/char2_locked.svg",
    "sprites/game/char3_idle.svg",
    "sprites/game/char3_drink.svg",
    "sprites/game/char3_toss_left.svg",
    "sprites/game/char3_toss_right.svg",
    "sprites/game/char3_fail_drink.svg",
    "sprites/game/char3_fail_garbage.svg",
    "sprites/game/char3_fail_time.svg",
    "sprites/game/char3_locked.svg",
    "sprites/ui/button_round.svg",
    "sprites/ui/button_wide_yellow.svg",
    "sprites/ui/icon_pause.svg",
    "sprites/ui/icon_home.svg",
    "sprites/ui/icon_play.svg",
    "sprites/ui/icon_video.svg",
    "sprites/ui/panel.svg",
    "sprites/ui/marker.svg",
    "sprites/ui/particle_star.svg",
    "sprites/ui/lock_badge.svg",
    "sprites/ui/glass_mask_drink.svg",
    "sprites/game/sign_on.svg",
    "sprites/game/sign_glass.svg",
    "sprites/game/sign_off.svg",
    "sprites/game/glass_bubbles_0.svg",
    "sprites/game/glass_bubbles_1.svg",
    "sprites/game/glass_bubbles_2.svg",
};

// Returns the shake rather than the camera, since the shake is what the later steps need.
engine::TweenAnimation& MakeCamera(engine::World& world) {
    engine::GameObject& go = kit::MakeObject(world, "Main Camera", nullptr, {0, 0, -10});
    auto& camera = go.AddComponent<engine::Camera>();
    // Half the height of the view: 6 gives 12 world units from top to bottom, and 12 * 1242 /
    // 2688, about 5.54, across. The layout's view size comes from the same constant, so the room
    // follows a change made there.
    camera.orthographicSize = layout::kCameraSize;
    camera.backgroundColor = palette::kCream;
    // A short thud on every landing, restarted by the game manager.
    auto& shake = go.AddComponent<engine::TweenAnimation>();
    shake.type = engine::TweenAnimation::Type::ShakePosition;
    shake.duration = 0.17f;
    shake.shake.strength = 0.12f;
    shake.shake.vibrato = 24;
    shake.shake.randomness = 90;
    shake.shake.fadeOut = true;
    // Left stopped at the start, so the view stays still until something plays the shake.
    shake.autoPlay = false;
    return shake;
}

// Reads the strength from the tween itself, so a stronger shake widens the background without a
// second number to keep in step. With strength 0.12 the factor is 1 + 0.36 / 5.54, about 1.065:
// the background becomes about 5.90 wide, 0.18 past the view on each side, which is 1.5 times the
// strength. The same factor on the height leaves about 0.39 above and below.
void MakeRoom(engine::World& world, const engine::TweenAnimation& camShake) {
    // A little larger than the view, so the camera's shake never shows past the room.
    const float room = 1 + 2 * 1.5f * camShake.shake.strength / layout::kViewWidth;
    kit::MakeSprite(world, "Background", nullptr, "sprites/game/background.svg",
                    {layout::kViewWidth * room, layout::kViewHeight * room}, {}, layout::kOrderBackground);
    // The table does not use the factor. Its fixed width of 5.9 already reaches about 0.18 past
    // each side of the view, so a much stronger shake would need a wider table in the layout too.
    kit::MakeSprite(world, "Table", nullptr, "sprites/game/table.svg", layout::kTableSize,
                    {0, layout::kTableCentreY, 0}, layout::kOrderTable);

    // A neon sign on the wall that flickers now and then, and a soda bubbling on the sill.
    auto& sign = kit::MakeSprite(world, "NeonSign", nullptr, "sprites/game/sign_on.svg", {1.9f, 1.235f},
                                 {0, 2.05f, 0}, layout::kOrderBackground + 1);
    // The sign is one step in front of the background, at order -99, and so stays behind the
    // characters at 0 and the table at 10.
    auto& flicker = sign.gameObject().AddComponent<ChangePicture>();
    flicker.interval = 0.35f;
    // The frames share one interval, so a look is held longer by repeating its name: the four lit
    // entries at the start make 4 * 0.35 = 1.4 seconds, while a lone sign_off is a blink of 0.35.
    for (const char* frame : {"sign_on", "sign_on", "sign_on", "sign_on", "sign_glass", "sign_on", "sign_off",
                              "sign_on", "sign_on", "sign_glass", "sign_off", "sign_glass"})
        flicker.sp.push_back(engine::Assets::Id(std::string("sprites/game/") + frame + ".svg"));
    auto& glass = kit::MakeSprite(world, "BubblingGlass", nullptr, "sprites/game/glass_bubbles_0.svg",
                                  {0.5f, 0.68f}, {-0.62f, 3.57f, 0}, layout::kOrderBackground + 1);
    auto& bubbles = glass.gameObject().AddComponent<ChangePicture>();
    bubbles.interval = 0.22f;
    for (const char* frame : {"glass_bubbles_0", "glass_bubbles_1", "glass_bubbles_2"})
        bubbles.sp.push_back(engine::Assets::Id(std::string("sprites/game/") + frame + ".svg"));
}

// Makes the cells in the order of Looks(), which is character-number order, and names them
// Player01, Player02 and so on. ShowRunCharacter and the game manager both rely on this one list,
// so its order must not change between them.
std::vector<engine::Ref<PlayerCell>> MakeCharacters(engine::World& world) {
    engine::GameObject& players = kit::MakeObject(world, "Players", nullptr);
    std::vector<engine::Ref<PlayerCell>> cells;
    int number = 1;
    for (const CharacterLook& look : Looks())
        cells.emplace_back(
            MakeCharacter(world, "Player0" + std::to_string(number++), look, &players.transform()));
    // Copies the list of references, not the characters, so both holders point at the same cells
    // and the list is still whole for the return below.
    players.AddComponent<ShowRunCharacter>().characters = cells;
    return cells;
}

// Gathers on one object what a run needs: the shake, the characters and the templates to copy
// objects from.
void MakeGameManager(engine::World& world, engine::TweenAnimation& camShake) {
    engine::GameObject& go = kit::MakeObject(world, "GameManager", nullptr);
    auto& manager = go.AddComponent<GameManager>();
    manager.camShake = camShake;
    manager.playerGroup = MakeCharacters(world);
    SwipeTemplates templates = MakeSwipeTemplates(world);
    manager.drink_Object = templates.drink;
    // The lists can be moved out because templates is a local that is not read again; the template
    // objects themselves stay in the world under their inactive holder.
    manager.player01_Object = std::move(templates.player01);
    manager.player02_Object = std::move(templates.player02);
    manager.player03_Object = std::move(templates.player03);

    // Kept for tuning by hand: the drop time and the reaction time it gives (1.45 times
    // the drop), from a first object to a late one.
    auto& stages = go.AddComponent<StageDesign>();
    // Each pair is {drop time, reaction time}, with the second worked out by hand: 2.25 * 1.45 =
    // 3.2625, written as 3.26. Nothing here recomputes it, so a changed drop time needs its
    // partner changed as well.
    stages.stageValue = {{2.25f, 3.26f}, {1.75f, 2.54f}, {1.2f, 1.74f},
                         {0.9f, 1.31f},  {0.6f, 0.87f},  {0.4f, 0.58f}};
}

void BuildGameScene(engine::Engine& engine) {
    engine::World& world = engine.world;
    engine::TweenAnimation& camShake = MakeCamera(world);
    MakeRoom(world, camShake);
    MakeGameManager(world, camShake);
    MakeHud(world);
}
}  // namespace

// Hands over the builder as a function; no object is made until it is called with an engine.
engine::SceneDefinition GameScene() {
    return kit::DefineScene(kGameTextures, BuildGameScene);
}

}  // namespace scenes
