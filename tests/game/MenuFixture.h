#pragma once
// The shipped menu beside what it talks to (the prices and the record of the boot scene, the
// sounds, the ads manager, the game scene it starts runs in), with the record and prices a
// test asks for. Presses go through the real pointer path.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "game/audio/AudioAssets.h"
#include "game/core/Core.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerCell.h"
#include "game/ui/GameUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MenuUI_Unlock.h"
#include "game/ui/OnPointerBlock.h"
#include "tests/game/FixtureWorld.h"

namespace menu_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Json = nlohmann::ordered_json;

// The record and prices the menu starts with; a price left unset is the shipped one.
struct MenuOptions {
    int bank = 0;
    std::optional<int> priceB{}, priceC{};
    int paidB = 0, paidC = 0;
    bool tutorialEnd = true;
    bool shockSW = true;
};

class MenuFixture : public fixture_parts::FixtureWorld {
public:
    explicit MenuFixture(MenuOptions options = {}) : FixtureWorld(11) {
        Collect();
        if (options.priceB) core->character_B_NeedMoney = *options.priceB;
        if (options.priceC) core->character_C_NeedMoney = *options.priceC;
        data->money = options.bank;
        data->character_B_AlreadySpenty = options.paidB;
        data->character_C_AlreadySpenty = options.paidC;
        data->tutorialEnd = options.tutorialEnd;
        data->shockSW = options.shockSW;
        playButtonRest = playButton->transform().localPosition;
        // Where a run leaves it; the menu's start brings it back.
        menuGroup->localPosition = {0, -2688, 0};
        Forget();     // the record made on this first start
        w.Frames(1);  // start callbacks: ad slots, HUD placement, menu start
    }

    Core* core = nullptr;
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
    GameObject* previousButton = nullptr;
    GameObject* nextButton = nullptr;
    GameObject* tutorialButton = nullptr;
    GameObject* tutorialClose = nullptr;
    // The play button's place in the layout, which the ATM's shake returns it to.
    Vec3 playButtonRest;

    // ---- observations ------------------------------------------------------------------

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

private:
    void Collect() {
        core = &Manager(Core::get, "boot controller");
        CollectGame();
        GameUI& hud = Manager(GameUI::get, "HUD");
        hudGroup = &Linked(hud.mainGroupUI, "the HUD group");
        hudMoney = &Linked(hud.moneyText, "the HUD's money label");

        menu = &Manager(MenuUI::get, "menu");
        menuGroup = &Linked(menu->mainGroupUI, "the menu group");
        bank = &Linked(menu->money, "the bank label");
        if (menu->markingPoint.size() != markers.size()) throw std::logic_error("the menu lacks a marker");
        for (std::size_t i = 0; i < markers.size(); ++i)
            markers[i] = &Linked(menu->markingPoint[i], "a marker");
        tutorial = &Linked(menu->winTutorial, "the tutorial window").gameObject();
        unlock = &Linked(menu->menuUI_Unlock, "the unlock panel");
        playButton = &Linked(unlock->playButton, "the play button");
        playImage = &Get<engine::Image>(*playButton);
        playControl = &Get<OnPointerBlock>(*playButton);
        coinIcon = &Linked(unlock->playButton_CoinIcon, "the price tag");
        coinText = &Linked(unlock->playButton_CoinIcon_Text, "the price label");
        atm = &Linked(unlock->playButton_ATM, "the ATM");
        coins = &Linked(unlock->coinEffect, "the coin stream");
        previousButton = &Child(*menuGroup, "PreviousButton");
        nextButton = &Child(*menuGroup, "NextButton");
        tutorialButton = &Child(*menuGroup, "TutorialButton");
        tutorialClose = &Child(tutorial->transform(), "Panel/CloseButton");
    }
};

}  // namespace menu_test
