/*
 * Builds the HUD canvas and ties its parts together. Everything visible hangs under one group,
 * which starts out of view, so moving that group moves the label, the pause button, the backdrop
 * and both windows at once. The backdrop is made before the windows because each takes it as an
 * argument, and the pause button is bound only once the window it opens exists. GameUI finally
 * receives the group, the money label and the result window.
 */
#include "scenes/game/Hud.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "game/components/FailWord.h"
#include "game/components/RewardPop.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/GameUI_Pause.h"
#include "game/ui/OnPointerBlock.h"
#include "scenes/SceneKit.h"

namespace scenes::game {

namespace {
using engine::RenderSystem;

engine::Image& MakeBackdrop(engine::World& world, engine::Transform& group) {
    engine::Image& backdrop =
        kit::MakeImage(world, "Backdrop", group, nullptr,
                       {RenderSystem::kCanvasWidth, RenderSystem::kCanvasHeight}, {}, palette::kClear);
    // Catches every touch outside the window while one is up.
    backdrop.raycastTarget = true;
    // Starts inactive, as it covers the whole canvas and would otherwise take touches during play
    // even while clear.
    backdrop.gameObject().SetActive(false);
    return backdrop;
}

// Each correct answer's "+10" and stars, rising from beside the character to the money label.
void AddReward(engine::TextLabel& moneyText) {
    // Both components go on the label's own object. With a rate of 0 and no loop the stars do not
    // stream by themselves; RewardPop is given the system as its sparkle.
    engine::GameObject& go = moneyText.gameObject();
    auto& stars = go.AddComponent<engine::ParticleSystem>();
    stars.sprite = engine::Assets::Id("sprites/ui/particle_star.svg");
    stars.rate = 0;
    stars.loop = false;
    stars.lifetime = 0.6f;
    stars.speedRange = {520, 950};
    stars.spread = 360;
    // Over a life of 0.6 the pull takes 540 off the upward speed, so the slowest star sent
    // straight up, at 520, has just begun to fall when it ends, while the fastest is still rising.
    stars.gravity = {0, -900};
    stars.startSize = 120;
    stars.endSize = 50;
    stars.spin = 360;
    stars.endColor = {1, 1, 1, 0};
    stars.maxParticles = 28;
    stars.seed = 0x5eed;
    auto& pop = go.AddComponent<RewardPop>();
    pop.sparkle = stars;
    // Right of the character's face, clear of the glass it lifts.
    pop.from = {340, -60};
}
// The values are matched by position, so this order must be that of Translated's own members.
Translated Words(TextId id) {
    const Translations& t = Text(id);
    return {t.chineseTraditional,
            t.chineseSimplified,
            t.english,
            t.japanese,
            t.korean,
            t.spanish,
            t.portuguese,
            t.russian};
}

// Why the run ended, just above the character's head, under the bar's sign.
void AddFailWord(engine::Transform& group) {
    auto& word = group.gameObject().AddComponent<FailWord>();
    // Each reason is passed in all eight languages, so no language is fixed while the HUD is being
    // built.
    word.tooSlow = Words(TextId::TooSlow);
    word.wasDrink = Words(TextId::WasADrink);
    word.wasGarbage = Words(TextId::WasGarbage);
    word.at = {0, 250};
}
}  // namespace

GameUI& MakeHud(engine::World& world) {
    engine::GameObject& canvas = kit::MakeObject(world, "GameCanvas", nullptr);
    canvas.AddComponent<engine::Canvas>();
    auto& gameUI = canvas.AddComponent<GameUI>();
    // Placed out of view above the menu by the HUD itself before its first frame.
    engine::Transform& group =
        kit::MakeObject(world, "HUDGroup", &canvas.transform(), {0, 2688, 0}).transform();

    kit::LabelStyle money;
    money.fontSize = 180;
    money.box = {900, 240};
    money.outline = 0.09f;
    engine::TextLabel& moneyText = kit::MakeLabel(world, "MoneyText", group, "0", {0, 1090, 0}, money);
    AddReward(moneyText);
    AddFailWord(group);

    kit::Button pause = kit::MakeRoundButton(world, "PauseButton", group, "sprites/ui/icon_pause.svg", 180,
                                             {480, 1170, 0}, true);
    engine::Image& backdrop = MakeBackdrop(world, group);
    GameUI_Pause& pauseWindow = MakePauseWindow(world, group, backdrop);
    kit::Bind(pause.control, engine::Ref<GameUI_Pause>(pauseWindow), &GameUI_Pause::OpenWin);
    // Back is also given to the resume button and to the result window's home button, so a change
    // to what it does concerns all three.
    kit::AnswerKeys(pause.root, {engine::InputCommand::Back});
    GameUI_End& resultWindow = MakeResultWindow(world, group, backdrop);

    gameUI.mainGroupUI = group;
    gameUI.moneyText = moneyText;
    // Only the result window is stored here; the pause window is reached through the button's
    // binding above.
    gameUI.gameUI_End = resultWindow;
    return gameUI;
}

}  // namespace scenes::game
