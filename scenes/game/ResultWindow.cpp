#include "engine/render/Image.h"
#include "engine/render/Mask.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenAnimation.h"
#include "game/components/AdvertWait.h"
#include "game/components/Nudge.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/OnPointerBlock.h"
#include "scenes/SceneKit.h"
#include "scenes/game/Hud.h"

namespace scenes::game {

namespace {
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kResultPanelSize{1000, 1300};
constexpr float kPanelY = 100;
constexpr float kResultHeaderY = kPanelY + kResultPanelSize.y / 2 - 90;

// The glass is drawn in units of its own frame, scaled up to canvas size, so that the
// window's sinking of drinkMask (local heights -2 full to -5.5) drains nearly all of it.
constexpr float kGlassFrameScale = 78;
// Must keep the art's 4 to 5 proportion; the liquid's size and centre below are fractions of it.
// Scaled by 78 it covers about 275 by 343 canvas units.
constexpr Vec2 kGlassSize{3.52f, 4.4f};  // the art's 400 x 500
// The liquid inside the art: x 22-378, y 50-490.
constexpr Vec2 kLiquidSize{kGlassSize.x * 356 / 400, kGlassSize.y * 440 / 500};
// The liquid's middle in the art is (50 + 490) / 2 = 270, which is 20 below the picture's middle
// of 250, hence the negative sign. From 22 to 378 the middle is 200, so no sideways shift is
// needed.
constexpr float kLiquidCentreY = -kGlassSize.y * 20 / 500;
constexpr float kDrinkMaskFullY = -2;

// An empty glass behind, and the full one sinking out of a window the size of its liquid.
engine::GameObject& MakeGlass(engine::World& world, engine::Transform& window) {
    // Returns the moving part, not the frame, because that is what the window lowers.
    engine::GameObject& frame = kit::MakeObject(world, "Glass", &window, {0, 40, 0});
    frame.transform().localScale = {kGlassFrameScale, kGlassFrameScale, 1};
    kit::MakeImage(world, "EmptyGlass", frame.transform(), "sprites/ui/glass_mask_drink.svg", kGlassSize, {},
                   engine::Color{1, 1, 1, 0.28f});
    engine::GameObject& clip =
        kit::MakeObject(world, "LiquidWindow", &frame.transform(), {0, kLiquidCentreY, 0});
    clip.AddComponent<engine::Mask>().size = kLiquidSize;
    engine::GameObject& drinkMask =
        kit::MakeObject(world, "drinkMask", &clip.transform(), {0, kDrinkMaskFullY, 0});
    // Cancels the two offsets above it, so the full glass lies exactly over the empty one at the
    // start: -0.176 - 2 + 2.176 = 0. Lowered to -5.5, the picture has sunk 3.5 of the liquid's
    // 3.872, and about a tenth still shows.
    kit::MakeImage(world, "Drink", drinkMask.transform(), "sprites/ui/glass_mask_drink.svg", kGlassSize,
                   {0, -kDrinkMaskFullY - kLiquidCentreY, 0});
    return drinkMask;
}

kit::Button MakeAdsButton(engine::World& world, engine::Transform& window) {
    kit::Button ads = kit::MakeButton(world, "AdsButton", window, "sprites/ui/button_wide_yellow.svg",
                                      {660, 226}, {0, -330, 0}, false);
    // The art's face is raised 10 of 240 above its centre.
    const float faceY = 226 * 10.0f / 240;
    engine::Image& icon = kit::MakeIcon(world, ads, "sprites/ui/icon_video.svg", 124, {-222, faceY, 0});
    // While no advert is ready the button says so, and a press on it shakes it.
    auto& wait = icon.gameObject().AddComponent<AdvertWait>();
    wait.face = ads.image;
    wait.icon = icon;
    wait.dot = engine::Assets::Id("sprites/ui/marker.svg");
    auto& nudge = ads.root.AddComponent<Nudge>();
    nudge.shaken = ads.face;
    const engine::Ref<AdvertWait> waiting(wait);
    nudge.refuses = [waiting] { return waiting && waiting->waiting(); };
    kit::LabelStyle style;
    style.fontSize = 48;
    style.box = {420, 170};
    style.color = palette::kInk;
    kit::MakeText(world, "Label", ads.face, TextId::DoubleMoney, {70, faceY, 0}, style);

    auto& pulse = ads.root.AddComponent<engine::TweenAnimation>();
    pulse.type = engine::TweenAnimation::Type::Scale;
    pulse.endValue = {1.07f, 1.07f, 1};
    pulse.duration = 0.45f;
    pulse.ease = engine::Ease::InOutSine;
    pulse.loops = -1;
    pulse.loopType = engine::LoopType::Yoyo;
    pulse.autoPlay = false;
    return ads;
}
}  // namespace

GameUI_End& MakeResultWindow(engine::World& world, engine::Transform& group, engine::Image& backdrop) {
    engine::GameObject& window = kit::MakeObject(world, "ResultWindow", &group, {0, 40, 0});
    kit::MakePanel(world, "Panel", window.transform(), "sprites/ui/panel.svg", kResultPanelSize,
                   {0, kPanelY, 0});

    kit::LabelStyle title;
    title.fontSize = 92;
    title.box = {940, 140};
    title.outline = 0.08f;
    kit::MakeText(world, "Title", window.transform(), TextId::GameOver, {0, kResultHeaderY, 0}, title);

    kit::LabelStyle money;
    money.fontSize = 170;
    money.box = {900, 220};
    money.color = palette::kSun;
    money.outline = 0.08f;
    engine::TextLabel& moneyText =
        kit::MakeLabel(world, "MoneyText", window.transform(), "0", {0, 470, 0}, money);

    kit::LabelStyle best;
    best.fontSize = 62;
    best.box = {900, 90};
    best.color = palette::kInk;
    engine::TextLabel& bestText =
        kit::MakeLabel(world, "BestMoneyText", window.transform(), "Best 0", {0, 330, 0}, best);

    engine::GameObject& drinkMask = MakeGlass(world, window.transform());
    kit::Button ads = MakeAdsButton(world, window.transform());
    kit::Button home = kit::MakeRoundButton(world, "HomeButton", window.transform(),
                                            "sprites/ui/icon_home.svg", 230, {0, -730, 0}, true);

    auto& end = window.AddComponent<GameUI_End>();
    const engine::Ref<GameUI_End> self(end);
    kit::Bind(ads.control, self, &GameUI_End::WatchAds);
    kit::Bind(home.control, self, &GameUI_End::GoHome);
    kit::AnswerKeys(home.root, {engine::InputCommand::Main, engine::InputCommand::Back});
    // One backdrop serves both windows, so going home from either hides it.
    end.alpha = backdrop;
    end.moneyText = moneyText;
    end.bestMoneyText = bestText;
    end.drinkMask = drinkMask;
    end.buttonAds = ads.root;
    end.buttonGoHome = home.root;
    window.SetActive(false);
    return end;
}

}  // namespace scenes::game
