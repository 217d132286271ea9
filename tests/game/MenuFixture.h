#pragma once
// The menu as the Menu scene lays it out, built in code on the headless engine beside what
// it talks to: the save record and the prices, the sounds, the ads manager, and a small
// game scene (three characters, one drink template, the HUD group). Presses go through the
// real pointer path.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/audio/AudioAssets.h"
#include "game/core/Core.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectComponent.h"
#include "game/play/PlayerCell.h"
#include "game/services/AdMobSystem.h"
#include "game/ui/GameUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MenuUI_Unlock.h"
#include "game/ui/OnPointerBlock.h"
#include "game/ui/UiLib.h"
#include "tests/game/FixtureParts.h"
#include "tests/game/FixtureWorld.h"

namespace menu_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Json = nlohmann::ordered_json;

// The record and prices the menu starts with.
struct MenuOptions {
    int bank = 0;
    int priceB = 30, priceC = 60;
    int paidB = 0, paidC = 0;
    bool tutorialEnd = true;
    bool shockSW = true;
};

// The play button's rest place in the menu layout.
inline constexpr Vec3 kPlayButtonRest{0, 337.2f, 0};

class MenuFixture : public fixture_parts::FixtureWorld {
public:
    explicit MenuFixture(MenuOptions options = {}) : FixtureWorld(11) {
        BuildCore(options);
        BuildGame();
        BuildMenu();
        w.Frames(1);  // start callbacks: ad slots, HUD placement, menu start
    }

    Core* core = nullptr;
    SaveLoadSystem* save = nullptr;
    SerializedData* data = nullptr;
    AudioAssets* audio = nullptr;
    AdMobSystem* ads = nullptr;
    GameManager* gm = nullptr;
    std::array<PlayerCell*, 3> players{};
    GameUI* hud = nullptr;
    engine::Transform* hudGroup = nullptr;
    engine::TextLabel* hudMoney = nullptr;

    MenuUI* menu = nullptr;
    engine::Transform* menuGroup = nullptr;
    engine::TextLabel* bank = nullptr;
    std::array<engine::Image*, 3> markers{};
    GameObject* tutorial = nullptr;
    MenuUI_Unlock* unlock = nullptr;
    GameObject* playButton = nullptr;
    engine::Image* playImage = nullptr;
    OnPointerBlock* playControl = nullptr;
    GameObject* coinIcon = nullptr;
    engine::TextLabel* coinText = nullptr;
    GameObject* atm = nullptr;
    engine::ParticleSystem* coins = nullptr;

    // ---- observations ------------------------------------------------------------------

    void Forget() { w.engine->trace.ClearRecorded(); }
    // The texts written under "saveFile", in order.
    std::vector<Json> Saves() const {
        std::vector<Json> saves;
        for (const Json& e : Events("pref"))
            if (e["key"] == "saveFile") saves.push_back(Json::parse(e["value"].get<std::string>()));
        return saves;
    }
    int Count(std::string_view kind) const { return static_cast<int>(Events(kind).size()); }
    // The selection markers' alphas, in character order.
    std::array<float, 3> MarkerAlphas() const {
        return {markers[0]->color.a, markers[1]->color.a, markers[2]->color.a};
    }
    bool ShowsLocked() const {
        return playImage->color == engine::Color{0.2f, 0.2f, 0.2f, 1} && !playControl->isTrigger &&
               coinIcon->activeSelf() && atm->activeSelf();
    }
    bool ShowsAvailable() const {
        return playImage->color == engine::Color::White() && playControl->isTrigger &&
               !coinIcon->activeSelf() && !atm->activeSelf();
    }

    // ---- pointer ------------------------------------------------------------------------

    // Window pixels, top-left origin, of a UI element's place on the canvas.
    Vec2 WindowPoint(const GameObject& element) const {
        const Vec3 p = element.transform().position();
        return fixture_parts::CanvasToWindow(w.backend->WindowSize(), {p.x, p.y});
    }
    // Queues a press (or release) on the element; it is dispatched in the next frame.
    void QueueDown(const GameObject& element) {
        w.backend->QueuePointer({engine::PointerInput::Kind::Down, WindowPoint(element)});
    }
    void QueueUp(const GameObject& element) {
        w.backend->QueuePointer({engine::PointerInput::Kind::Up, WindowPoint(element)});
    }
    void Press(const GameObject& element) {
        QueueDown(element);
        w.Frames(1);
    }
    void Release(const GameObject& element) {
        QueueUp(element);
        w.Frames(1);
    }

private:
    OnPointerBlock& Control(GameObject& go) { return fixture_parts::AddControl(go); }

    void BuildCore(const MenuOptions& o) {
        GameObject& coreObject = Make("Core");
        core = &coreObject.AddComponent<Core>();
        core->character_B_NeedMoney = o.priceB;
        core->character_C_NeedMoney = o.priceC;
        save = &coreObject.AddComponent<SaveLoadSystem>();
        data = &fixture_parts::MakeSaveRecord(w.world(), *save);
        data->money = o.bank;
        data->character_B_AlreadySpenty = o.paidB;
        data->character_C_AlreadySpenty = o.paidC;
        data->tutorialEnd = o.tutorialEnd;
        data->soundSW = true;
        data->bgmSW = true;
        data->shockSW = o.shockSW;

        audio = &fixture_parts::MakeFixtureAudio(w.world());
        ads = &fixture_parts::MakeSampleAds(w.world());
    }

    void BuildGame() {
        gm = &Make("GameManager").AddComponent<GameManager>();
        for (std::size_t i = 0; i < players.size(); ++i)
            players[i] = &fixture_parts::MakePlayer(w.world(), *gm, i);
        GameObject& drink = Make("Drink");
        drink.AddComponent<engine::SpriteRenderer>().size = {2, 2};
        drink.AddComponent<engine::BoxCollider2D>().size = {2, 2};
        auto& drinkObject = drink.AddComponent<ObjectComponent>();
        drinkObject.objType = ObjectComponent::ObjType::Drink;
        drink.SetActive(false);
        gm->drink_Object = drinkObject;
        gm->player01_Object.emplace_back(drinkObject);
    }

    void BuildMenu() {
        GameObject& canvasObject = Make("Canvas");
        canvasObject.AddComponent<engine::Canvas>();
        engine::Transform* canvas = &canvasObject.transform();

        GameObject& hudObject = Make("HUD", canvas);
        hudGroup = &hudObject.transform();
        hudMoney = &UiElement<engine::TextLabel>("MoneyText", hudGroup, {0, 1200});
        hud = &Make("GameUI").AddComponent<GameUI>();
        hud->mainGroupUI = *hudGroup;
        hud->moneyText = *hudMoney;
        hudObject.SetActive(false);

        GameObject& menuObject = Make("MenuGroup", canvas);
        menuGroup = &menuObject.transform();
        menuGroup->localPosition = {0, -2688, 0};  // where a run left it; the menu's start brings it back
        bank = &UiElement<engine::TextLabel>("Bank", menuGroup, {0, 1100});
        for (std::size_t i = 0; i < markers.size(); ++i) {
            markers[i] = &UiElement<engine::Image>("Marker" + std::to_string(i + 1), menuGroup,
                                                   {-200.0f + 200.0f * static_cast<float>(i), 900});
            markers[i]->size = {60, 60};
        }

        playImage = &UiElement<engine::Image>("PlayButton", menuGroup, {0, 337.2f});
        playImage->size = {400, 200};
        playButton = &playImage->gameObject();
        playControl = &Control(*playButton);
        coinIcon = &Make("CoinIcon", &playButton->transform());
        coinText = &UiElement<engine::TextLabel>("CoinText", &coinIcon->transform(), {40, 0});
        auto& atmImage = UiElement<engine::Image>("ATM", menuGroup, {0, -200});
        atmImage.size = {300, 200};
        atm = &atmImage.gameObject();
        coins = &UiElement<engine::ParticleSystem>("CoinEffect", menuGroup, {0, -200});

        GameObject& panel = Make("Unlock", menuGroup);
        unlock = &panel.AddComponent<MenuUI_Unlock>();
        unlock->playButton = *playButton;
        unlock->playButton_CoinIcon = *coinIcon;
        unlock->playButton_CoinIcon_Text = *coinText;
        unlock->playButton_ATM = *atm;
        unlock->coinEffect = *coins;
        auto& atmControl = Control(*atm);
        atmControl.pointDown.Add([this] { unlock->TouchATM_Down(); });
        atmControl.pointUp.Add([this] { unlock->TouchATM_Up(); });

        GameObject& tutorialObject = Make("WinTutorial", menuGroup);
        tutorial = &tutorialObject;
        tutorialObject.SetActive(false);

        menu = &menuObject.AddComponent<MenuUI>();
        menu->mainGroupUI = *menuGroup;
        menu->money = *bank;
        for (engine::Image* marker : markers) menu->markingPoint.emplace_back(*marker);
        menu->winTutorial = tutorialObject.transform();
        menu->menuUI_Unlock = *unlock;
        playControl->pointClick.Add([this] { menu->TouchButton("PlayGame"); });
    }
};

}  // namespace menu_test
