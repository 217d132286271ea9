#pragma once
// A small game scene built in code on the headless engine: camera, save record, sounds,
// services, the game manager with its templates and three characters, the HUD with its
// pause and result windows, and the menu. Helpers press and swipe through the real
// pointer path (window pixels, top-left origin, as the platform reports them).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/anim/ControllerBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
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
#include "game/services/FirebaseSystem.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/GameUI_Pause.h"
#include "game/ui/MenuUI.h"
#include "game/ui/OnPointerBlock.h"
#include "game/ui/UiLib.h"
#include "tests/game/FixtureParts.h"
#include "tests/game/FixtureWorld.h"

namespace game_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Json = nlohmann::ordered_json;

// Length of every reaction clip; each raises OnComplete at its end.
inline constexpr float kReactionSeconds = 0.5f;

// What the scene is made of; the defaults are a plain scene.
struct RunOptions {
    // Garbage templates in the shared pool; with drinksOnly the pool holds the drink template.
    bool drinksOnly = false;
    bool shockSW = true;
    int bank = 0;
    int bestMoney = 0;
    // The pause window gets a backdrop of its own (set as the result window's pauseAlpha).
    bool separatePauseBackdrop = true;
};

inline std::shared_ptr<const engine::AnimatorController> CharacterController() {
    using engine::ClipBuilder;
    engine::ControllerBuilder b;
    // Standby is checked first: the drop sets it at the very end of a success reaction, and an
    // answer in the next frame must not be cut short by it.
    b.State("Standby", ClipBuilder("Standby", 1, true).Build()).Transition("", "Standby", "Standby");
    for (const char* name : {"Succ_Drink", "Succ_Garbage_Left", "Succ_Garbage_Right"})
        b.State(name, ClipBuilder(name, kReactionSeconds).Event(kReactionSeconds, "OnComplete", name).Build())
            .Transition("", name, name);
    for (const char* name : {"Fail_Drink", "Fail_Garbage", "Fail_TimeClose"})
        b.State(name,
                ClipBuilder(name, kReactionSeconds).Event(kReactionSeconds, "OnComplete", "EndAnim").Build())
            .Transition("", name, name);
    return b.Build();
}

class RunFixture : public fixture_parts::FixtureWorld {
public:
    explicit RunFixture(RunOptions options = {}) : FixtureWorld(7), options_(options) {
        BuildCore();
        BuildPlay();
        BuildUi();
        w.Frames(1);  // start callbacks: HUD placement, sound moods, ad slots
        startTriggers = Triggers();
        w.engine->trace.ClearRecorded();
    }

    // ---- scene ----------------------------------------------------------------------

    engine::Camera* camera = nullptr;
    SaveLoadSystem* save = nullptr;
    SerializedData* data = nullptr;
    AudioAssets* audio = nullptr;
    AdMobSystem* ads = nullptr;
    FirebaseSystem* firebase = nullptr;
    GameManager* gm = nullptr;
    std::array<PlayerCell*, 3> players{};
    ObjectComponent* drinkTemplate = nullptr;
    std::vector<ObjectComponent*> garbageTemplates;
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

    // ---- pointer ------------------------------------------------------------------------

    // Window pixels, top-left origin, of a world point.
    Vec2 WorldToWindow(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, w.backend->WindowSize().y - s.y};
    }
    // Window pixels, top-left origin, of a point in canvas units (origin centre, y up).
    Vec2 CanvasToWindow(Vec2 canvas) const {
        return fixture_parts::CanvasToWindow(w.backend->WindowSize(), canvas);
    }
    void Queue(engine::PointerInput::Kind kind, Vec2 p) { w.backend->QueuePointer({kind, p}); }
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
    void Click(Vec2 window) {
        using Kind = engine::PointerInput::Kind;
        Queue(Kind::Down, window);
        Queue(Kind::Up, window);
        w.Frames(1);
    }
    // Clicks a UI element at its canvas position (its groups' offsets included).
    void ClickUi(const engine::Component& element) {
        Vec3 p = element.transform().position();
        Click(CanvasToWindow({p.x, p.y}));
    }

    // ---- run --------------------------------------------------------------------------

    // "PlayGame" from the menu, then frames until the first object exists.
    void StartRun() {
        menu->TouchButton("PlayGame");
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
    OnPointerBlock& Button(const std::string& name, engine::Transform* parent, Vec2 at,
                           std::function<void()> click) {
        auto& image = UiElement<engine::Image>(name, parent, at);
        image.size = {200, 200};
        auto& block = fixture_parts::AddControl(image.gameObject());
        block.pointClick.Add(std::move(click));
        return block;
    }

    void BuildCore() {
        GameObject& cam = Make("Main Camera");
        cam.transform().localPosition = {0, 0, -10};
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 8;

        save = &Make("SaveLoadSystem").AddComponent<SaveLoadSystem>();
        data = &fixture_parts::MakeSaveRecord(w.world(), *save, "SerializedData");
        data->money = options_.bank;
        data->bestMoney = options_.bestMoney;
        data->soundSW = true;
        data->bgmSW = true;
        data->shockSW = options_.shockSW;

        audio = &fixture_parts::MakeFixtureAudio(w.world());
        ads = &fixture_parts::MakeSampleAds(w.world());
        ads->_adUnitID_Interstitial_Android = {"interstitial"};
        firebase = &Make("FirebaseSystem").AddComponent<FirebaseSystem>();
    }

    ObjectComponent& Template(const std::string& name, ObjectComponent::ObjType type) {
        GameObject& go = Make(name);
        go.transform().localPosition = {40, 40, 0};  // out of view, out of reach
        auto& sprite = go.AddComponent<engine::SpriteRenderer>();
        sprite.size = {2, 2};
        go.AddComponent<engine::BoxCollider2D>().size = {2, 2};
        auto& object = go.AddComponent<ObjectComponent>();
        object.objType = type;
        return object;
    }

    void BuildPlay() {
        GameObject& manager = Make("GameManager");
        gm = &manager.AddComponent<GameManager>();
        auto& shake = camera->gameObject().AddComponent<engine::TweenAnimation>();
        shake.type = engine::TweenAnimation::Type::ShakePosition;
        shake.duration = 0.2f;
        shake.shake.strength = 0.1f;
        shake.autoPlay = false;
        gm->camShake = shake;

        const auto controller = CharacterController();
        for (std::size_t i = 0; i < players.size(); ++i) {
            players[i] = &fixture_parts::MakePlayer(w.world(), *gm, i);
            players[i]->animator->controller = controller;
        }

        drinkTemplate = &Template("Drink", ObjectComponent::ObjType::Drink);
        gm->drink_Object = drinkTemplate;
        if (options_.drinksOnly) {
            gm->player01_Object.emplace_back(*drinkTemplate);
            return;
        }
        for (const char* name : {"Can", "Paper", "Bone"}) {
            garbageTemplates.push_back(&Template(name, ObjectComponent::ObjType::Garbage));
            gm->player01_Object.emplace_back(*garbageTemplates.back());
        }
    }

    void BuildUi() {
        GameObject& canvasObject = Make("Canvas");
        canvasObject.AddComponent<engine::Canvas>();
        engine::Transform* canvas = &canvasObject.transform();

        GameObject& menuGroupObject = Make("MenuGroup", canvas);
        menuGroup = &menuGroupObject.transform();
        menu = &menuGroupObject.AddComponent<MenuUI>();
        menu->mainGroupUI = *menuGroup;
        menu->money = UiElement<engine::TextLabel>("Bank", menuGroup, {0, 1000});

        GameObject& hudGroup = Make("HUD", canvas);
        hudGroup.transform().localPosition = {12, 500, 3};
        engine::Transform* group = &hudGroup.transform();
        hudMoney = &UiElement<engine::TextLabel>("MoneyText", group, {0, 1200});
        pauseControl = &Button("PauseButton", group, {450, 1150}, [this] { pause->OpenWin(); });
        pauseControl->autoUilibDisable = true;

        auto backdrop = [&](const char* name) {
            auto& image = UiElement<engine::Image>(name, group, {0, 0});
            image.size = {1242, 2688};
            image.gameObject().SetActive(false);
            return &image;
        };
        endAlpha = backdrop("EndAlpha");
        pauseAlpha = options_.separatePauseBackdrop ? backdrop("PauseAlpha") : endAlpha;

        GameObject& pauseWindow = Make("PauseWindow", group);
        pause = &pauseWindow.AddComponent<GameUI_Pause>();
        pause->alpha = *pauseAlpha;
        pauseHome =
            &Button("PauseHome", &pauseWindow.transform(), {-200, 0}, [this] { pause->TouchGoHomeButton(); });
        pausePlay = &Button("PausePlay", &pauseWindow.transform(), {200, 0}, [this] { pause->CloseWin(); });
        pause->homeButton = pauseHome->gameObject();
        pause->playButton = pausePlay->gameObject();
        pauseWindow.SetActive(false);

        GameObject& resultWindow = Make("ResultWindow", group);
        end = &resultWindow.AddComponent<GameUI_End>();
        end->alpha = *endAlpha;
        if (options_.separatePauseBackdrop) end->pauseAlpha = *pauseAlpha;
        endMoney = &UiElement<engine::TextLabel>("EndMoney", &resultWindow.transform(), {0, 300});
        endBest = &UiElement<engine::TextLabel>("EndBest", &resultWindow.transform(), {0, 150});
        drinkMask = &Make("DrinkMask", &resultWindow.transform());
        adsButton = &Button("ButtonAds", &resultWindow.transform(), {0, -300}, [this] { end->WatchAds(); });
        auto& pulse = adsButton->gameObject().AddComponent<engine::TweenAnimation>();
        pulse.type = engine::TweenAnimation::Type::Colour;
        pulse.endColor = {1, 0.8f, 0.2f, 1};
        pulse.duration = 0.4f;
        pulse.loops = -1;
        pulse.loopType = engine::LoopType::Yoyo;
        pulse.autoPlay = false;
        goHomeButton =
            &Button("ButtonGoHome", &resultWindow.transform(), {0, -600}, [this] { end->GoHome(); });
        end->moneyText = *endMoney;
        end->bestMoneyText = *endBest;
        end->drinkMask = *drinkMask;
        end->buttonAds = adsButton->gameObject();
        end->buttonGoHome = goHomeButton->gameObject();
        resultWindow.SetActive(false);

        GameObject& hudObject = Make("GameUI");
        hud = &hudObject.AddComponent<GameUI>();
        hud->mainGroupUI = *group;
        hud->gameUI_End = *end;
        hud->moneyText = *hudMoney;
        hudGroup.SetActive(false);
    }

    RunOptions options_;
};

}  // namespace game_test
