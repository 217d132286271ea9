#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "game/components/Nudge.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MenuUI_Unlock.h"
#include "game/ui/OnPointerBlock.h"
#include "game/ui/UiLib.h"
#include "scenes/SceneKit.h"
#include "scenes/menu/ClearOfBanner.h"
#include "scenes/menu/MenuParts.h"

namespace scenes::menu {

namespace {
using engine::Vec2;
using engine::Vec3;

// The play button's rest place in its area; the ATM puts it back there after each shake.
constexpr Vec3 kPlayButtonRest{0, 337.2f, 0};
constexpr Vec2 kPlaySize{620, 212};
constexpr Vec2 kTagSize{300, 103};
// Under the button, with its hint above the banner advert at the foot of the screen.
constexpr Vec3 kAtmAt{0, 120, 0};
constexpr Vec2 kAtmSize{270, 193};
// The ATM's "Hold to unlock" under it, the play area's lowest control.
constexpr float kHintBelowAtm = 135;
constexpr Vec2 kHintBox{700, 70};

// The play button carries its image and control itself: the unlock panel darkens the one
// and switches the other off while the character is locked.
engine::GameObject& MakePlayButton(engine::World& world, engine::Transform& area, engine::Ref<MenuUI> menu,
                                   engine::GameObject*& coinIcon, engine::TextLabel*& coinText) {
    engine::Image& image = kit::MakePanel(world, "PlayButton", area, "sprites/ui/button_wide.svg", kPlaySize,
                                          kPlayButtonRest, kit::ButtonBorderScale(kPlaySize));
    image.raycastTarget = true;
    engine::GameObject& button = image.gameObject();
    auto& control = button.AddComponent<OnPointerBlock>();
    control.targetTransform = &button.transform();
    control.targetScale = {1.1f, 1.1f, 1};
    // One press per run start: the control stays off until the menu, back home, refreshes
    // the unlock panel, which switches it on again.
    const engine::Ref<OnPointerBlock> self(control);
    kit::Bind(control, [self, menu] {
        if (self) self->isTrigger = false;
        if (menu) menu->TouchButton("PlayGame");
    });
    kit::AnswerKeys(button, {engine::InputCommand::Main});

    // While locked, a face of its own over the darkened button, whose tint alone leaves it
    // near black, and the price still to pay as a tag on its top edge; the label stays on top.
    coinIcon = &kit::MakePanel(world, "CoinIcon", button.transform(), "sprites/ui/button_wide_locked.svg",
                               kPlaySize, {}, kit::ButtonBorderScale(kPlaySize))
                    .gameObject();
    const Vec3 tagAt{0, kPlaySize.y / 2 + 24, 0};
    kit::MakePanel(world, "Tag", coinIcon->transform(), "sprites/ui/button_wide_yellow.svg", kTagSize, tagAt,
                   kit::ButtonBorderScale(kTagSize));
    kit::MakeImage(world, "Coin", coinIcon->transform(), "sprites/ui/coin.svg", {72, 72},
                   tagAt + Vec3{-82, 4, 0});
    kit::LabelStyle price;
    price.fontSize = 60;
    price.box = {170, 80};
    price.color = palette::kInk;
    coinText = &kit::MakeLabel(world, "Amount", coinIcon->transform(), "0", tagAt + Vec3{36, 4, 0}, price);

    const float faceY = kPlaySize.y * 10 / 240;
    kit::LabelStyle label;
    label.fontSize = 96;
    label.box = {520, 150};
    label.outline = 0.08f;
    kit::MakeText(world, "Label", button.transform(), TextId::Play, {0, faceY, 0}, label);
    coinIcon->SetActive(false);

    // A press while the price tag shows is turned down, silently: the button shakes and an
    // arrow points at the ATM that pays for it.
    auto& locked = button.AddComponent<Nudge>();
    const engine::Ref<engine::GameObject> tag(*coinIcon);
    locked.refuses = [tag] { return tag && tag->activeSelf() && UiLib::isTrigger; };
    locked.pointer = engine::Assets::Id("sprites/ui/swipe_arrow.svg");
    locked.pointAt = {-kAtmSize.x / 2 - 95, kAtmAt.y};
    return button;
}

engine::ParticleSystem& MakeCoinStream(engine::World& world, engine::Transform& area) {
    auto& coins = kit::MakeObject(world, "CoinEffect", &area, kAtmAt + Vec3{0, 60, 0})
                      .AddComponent<engine::ParticleSystem>();
    coins.sprite = engine::Assets::Id("sprites/ui/particle_coin.svg");
    coins.rate = 28;
    coins.lifetime = 0.55f;
    coins.speedRange = {700, 1000};
    coins.angle = 90;
    coins.spread = 40;
    coins.gravity = {0, -1400};
    coins.startSize = 64;
    coins.endSize = 40;
    coins.spin = 240;
    coins.endColor = {1, 1, 1, 0};
    coins.loop = true;
    return coins;
}
}  // namespace

MenuUI_Unlock& MakePlayArea(engine::World& world, engine::Transform& group, engine::Ref<MenuUI> menu,
                            engine::TextLabel& bank) {
    engine::GameObject& area = kit::MakeObject(world, "PlayArea", &group, {0, -1060, 0});
    auto& unlock = area.AddComponent<MenuUI_Unlock>();
    // The hint's box is the lowest edge: under the ATM, half its height below its middle.
    area.AddComponent<ClearOfBanner>().lowestBelow = -kAtmAt.y + kHintBelowAtm + kHintBox.y / 2;
    const engine::Ref<MenuUI_Unlock> self(unlock);

    // The ATM first, so that the coins it streams fly in front of it and behind the button.
    kit::Button atm =
        kit::MakeButton(world, "ATMButton", area.transform(), "sprites/ui/atm.svg", kAtmSize, kAtmAt, false);
    atm.control.targetScale = {1.08f, 1.08f, 1};
    atm.control.pointDown.Add([self] {
        if (self) self->TouchATM_Down();
    });
    atm.control.pointUp.Add([self] {
        if (self) self->TouchATM_Up();
    });
    // Shown only while the character is locked: then holding the main key holds the ATM.
    kit::AnswerKeys(atm.root, {engine::InputCommand::Main}, 1);
    // Nothing to pay with: the bank's number shakes (the press keeps its own sound).
    auto& emptyBank = atm.root.AddComponent<Nudge>();
    emptyBank.shaken = bank.transform();
    emptyBank.refuses = [] {
        return !SaveLoadSystem::get || !SaveLoadSystem::get->data || SaveLoadSystem::get->data->money <= 0;
    };
    kit::LabelStyle hint;
    hint.fontSize = 44;
    hint.box = kHintBox;
    hint.outline = 0.1f;
    kit::MakeText(world, "Hint", atm.root.transform(), TextId::HoldToUnlock, {0, -kHintBelowAtm, 0}, hint);
    engine::ParticleSystem& coins = MakeCoinStream(world, area.transform());

    engine::GameObject* coinIcon = nullptr;
    engine::TextLabel* coinText = nullptr;
    engine::GameObject& play = MakePlayButton(world, area.transform(), menu, coinIcon, coinText);

    unlock.playButton = play;
    unlock.playButton_CoinIcon = coinIcon;
    unlock.playButton_CoinIcon_Text = coinText;
    unlock.playButton_ATM = atm.root;
    unlock.coinEffect = coins;
    atm.root.SetActive(false);
    return unlock;
}

}  // namespace scenes::menu
