#pragma once
// The shipped scenes as a run sees them: the game manager with its three characters and
// templates, the HUD with its pause and result windows, the menu it starts from and the
// managers of the boot scene. Helpers press and swipe through the real pointer path.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "game/audio/AudioAssets.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectComponent.h"
#include "game/play/PlayerCell.h"
#include "game/services/AdMobSystem.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/GameUI_Pause.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MenuUI_Unlock.h"
#include "game/ui/OnPointerBlock.h"
#include "game/ui/UiLib.h"
#include "tests/game/FixtureWorld.h"

namespace game_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Json = nlohmann::ordered_json;

class RunFixture;

// What a test changes in the shipped scenes before their first frame.
struct RunOptions {
    // Every drop is a drink: the garbage pool holds the drink template instead.
    bool drinksOnly = false;
    bool shockSW = true;
    int bank = 0;
    int bestMoney = 0;
    // Any other change, made before the first frame.
    std::function<void(RunFixture&)> prepare{};
};

class RunFixture : public fixture_parts::FixtureWorld {
public:
    explicit RunFixture(RunOptions options = {}) : FixtureWorld(7) {
        Collect();
        // A returning player: the tutorial stays closed.
        data->tutorialEnd = true;
        data->money = options.bank;
        data->bestMoney = options.bestMoney;
        data->shockSW = options.shockSW;
        if (options.drinksOnly) gm->player01_Object = {gm->drink_Object};
        if (options.prepare) options.prepare(*this);
        w.Frames(1);  // start callbacks: HUD placement, sound moods, ad slots
        ads = &Manager(AdMobSystem::get, "ads manager");  // published once its slots exist
        startTriggers = Triggers();
        Forget();
    }

    // ---- scene ----------------------------------------------------------------------

    engine::Camera* camera = nullptr;
    AdMobSystem* ads = nullptr;
    ObjectComponent* drinkTemplate = nullptr;
    GameUI* hud = nullptr;
    engine::TextLabel* hudMoney = nullptr;
    OnPointerBlock* pauseControl = nullptr;
    GameUI_Pause* pause = nullptr;
    engine::Image* pauseAlpha = nullptr;
    OnPointerBlock* pauseHome = nullptr;
    OnPointerBlock* pausePlay = nullptr;
    GameUI_End* end = nullptr;
    engine::Image* endAlpha = nullptr;
    engine::TextLabel* endMoney = nullptr;
    engine::TextLabel* endBest = nullptr;
    GameObject* drinkMask = nullptr;
    OnPointerBlock* adsButton = nullptr;
    OnPointerBlock* goHomeButton = nullptr;
    MenuUI* menu = nullptr;
    engine::Transform* menuGroup = nullptr;
    GameObject* playButton = nullptr;
    // Triggers set during the first frame, before the trace was cleared.
    std::vector<std::string> startTriggers;

    // ---- observations ------------------------------------------------------------------

    int CountSound(std::string_view source) const {
        int n = 0;
        for (const Json& e : Events("sound"))
            if (e["name"] == source) ++n;
        return n;
    }
    std::vector<std::string> Triggers() const {
        std::vector<std::string> names;
        for (const Json& e : Events("trigger")) names.push_back(e["name"].get<std::string>());
        return names;
    }
    int Saves() const {
        int n = 0;
        for (const Json& e : Events("pref"))
            if (e["key"] == "saveFile") ++n;
        return n;
    }
    std::vector<Json> Analytics(std::string_view name) const {
        std::vector<Json> found;
        for (const Json& e : Events("analytics"))
            if (e["name"] == name) found.push_back(e);
        return found;
    }
    ObjectComponent* Current() const { return gm->_objComponent.get(); }
    float IconScale(int character = 0) const {
        return players[static_cast<std::size_t>(character)]->timeCloseIcon->localScale.x;
    }
    // Where the current object rests on the table.
    Vec3 RestPoint() const { return Current()->GetDefaultPos(); }

    // ---- pointer ------------------------------------------------------------------------

    // Window pixels, top-left origin, of a world point.
    Vec2 WorldToWindow(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, w.backend->WindowSize().y - s.y};
    }
    // Press, one move and release in one frame; dx right, dy up, in window pixels.
    void Swipe(Vec2 from, float dx, float dy) {
        using Kind = engine::PointerInput::Kind;
        Queue(Kind::Down, from);
        Queue(Kind::Move, {from.x + dx, from.y - dy});
        Queue(Kind::Up, {from.x + dx, from.y - dy});
        w.Frames(1);
    }
    void SwipeObject(float dx, float dy) { Swipe(WorldToWindow(Current()->transform().position()), dx, dy); }
    // A swipe that answers the current object rightly or wrongly.
    void Answer(bool right) {
        const bool drink = Current()->objType == ObjectComponent::ObjType::Drink;
        if (drink == right)
            SwipeObject(0, 80);
        else
            SwipeObject(-80, 0);
    }

    // ---- run --------------------------------------------------------------------------

    // Presses the menu's play button, then runs frames until the first object exists.
    void StartRun() {
        ClickUi(*playButton);
        RunUntil([&] { return Current() != nullptr; }, 60);
    }
    // Frames until `done` holds (checked after each frame); fails the test after `limit` frames.
    int RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            w.Frames(1);
            if (done()) return i;
        }
        ADD_FAILURE() << "condition not met within " << limit << " frames";
        return limit;
    }
    // Frames until a new object is in play.
    int UntilNextObject(int limit = 120) {
        const engine::ObjectId before = Current() ? Current()->gameObject().id() : engine::ObjectId{};
        return RunUntil([&, before] { return Current() && Current()->gameObject().id() != before; }, limit);
    }
    // Answers `count` objects rightly, each as soon as it exists.
    void AnswerRight(int count) {
        for (int i = 0; i < count; ++i) {
            if (i > 0) UntilNextObject();
            Answer(true);
        }
    }
    // Frames until the result window has banked the run (its count and save done).
    void UntilBanked(int limit = 400) {
        const int saves = Saves();
        RunUntil([&, saves] { return Saves() > saves; }, limit);
    }

private:
    static OnPointerBlock& Control(const engine::Ref<GameObject>& button, const char* what) {
        return Get<OnPointerBlock>(Linked(button, what));
    }

    void Collect() {
        GameObject* cameraObject = w.world().Find("Main Camera");
        camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
        if (!camera) throw std::logic_error("the game scene has no main camera");
        CollectGame();
        drinkTemplate = &Linked(gm->drink_Object, "the drink template");

        hud = &Manager(GameUI::get, "HUD");
        const engine::Transform& group = Linked(hud->mainGroupUI, "the HUD group");
        hudMoney = &Linked(hud->moneyText, "the HUD's money label");
        pauseControl = &Child<OnPointerBlock>(group, "PauseButton");
        pause = &Child<GameUI_Pause>(group, "PauseWindow");
        pauseAlpha = &Linked(pause->alpha, "the pause backdrop");
        pauseHome = &Control(pause->homeButton, "the pause window's home button");
        pausePlay = &Control(pause->playButton, "the pause window's resume button");
        end = &Linked(hud->gameUI_End, "the result window");
        endAlpha = &Linked(end->alpha, "the result backdrop");
        endMoney = &Linked(end->moneyText, "the result money label");
        endBest = &Linked(end->bestMoneyText, "the best-run label");
        drinkMask = &Linked(end->drinkMask, "the drink mask");
        adsButton = &Control(end->buttonAds, "the advert button");
        goHomeButton = &Control(end->buttonGoHome, "the result window's home button");

        menu = &Manager(MenuUI::get, "menu");
        menuGroup = &Linked(menu->mainGroupUI, "the menu group");
        playButton = &Linked(Linked(menu->menuUI_Unlock, "the unlock panel").playButton, "the play button");
    }
};

}  // namespace game_test
