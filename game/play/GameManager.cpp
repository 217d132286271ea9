#include "game/play/GameManager.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineScoped.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/sdk/Analytics.h"
#include "engine/time/Random.h"
#include "engine/tween/TweenManager.h"
#include "game/audio/AudioAssets.h"
#include "game/core/Money.h"
#include "game/core/SaveLoadSystem.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/MenuUI.h"
#include "game/ui/UiLib.h"

using Sound = AudioAssets::AudioEventEnum;
using ObjType = ObjectComponent::ObjType;
using DirectionType = ObjectComponent::DirectionType;

GameManager* GameManager::get = nullptr;
static const engine::EngineScoped scopedGet{GameManager::get};

namespace {
constexpr const char* kDropRoutine = "DropObject";

void Play(Sound sound) {
    if (AudioAssets::get)
        AudioAssets::get->PlaySound(sound);
    else
        engine::Log::Error("GameManager: no AudioAssets to play a sound");
}

void SetTrigger(const engine::Ref<PlayerCell>& player, const char* trigger) {
    if (player && player->animator) player->animator->SetTrigger(trigger);
}
}  // namespace

void GameManager::Awake() {
    get = this;
}

void GameManager::OnDestroy() {
    if (get == this) get = nullptr;
}

void GameManager::Init(int playerID) {
    if (playerID < 0 || playerID >= static_cast<int>(playerGroup.size())) {
        engine::Log::Error("GameManager: no character for player index {}", playerID);
        return;
    }
    _player = playerGroup[static_cast<std::size_t>(playerID)];
    playQty = 0;
    money = 0;
    ShowMoney();
    engine::Screen::keepAwake(true);
}

void GameManager::StartGame() {
    StartRoutine(DropObject(), kDropRoutine);
}

float GameManager::PaceFor(int n) {
    static constexpr std::array<float, 5> kSixToTen{1.4f, 1.3f, 1.2f, 1.1f, 1.0f};
    if (n <= 3) return engine::Random::Range(2.0f, 2.5f);
    if (n <= 5) return engine::Random::Range(1.5f, 2.0f);
    if (n <= 10) return kSixToTen[static_cast<std::size_t>(n - 6)];
    switch (n % 10) {
        case 7:
            return engine::Random::Range(0.3f, 0.5f);
        case 6:
            return engine::Random::Range(0.5f, 1.0f);
        case 5:
            return engine::Random::Range(0.6f, 1.2f);
        default:
            return n < 40 ? engine::Random::Range(0.6f, 1.2f) : engine::Random::Range(0.4f, 0.8f);
    }
}

ObjectComponent* GameManager::ChooseTemplate() const {
    if (engine::Random::Range(0, 10) < 4) {
        if (!drink_Object) engine::Log::Error("GameManager: no drink template");
        return drink_Object.get();
    }
    if (player01_Object.empty()) {
        engine::Log::Error("GameManager: the garbage pool is empty");
        return nullptr;
    }
    const int k = engine::Random::Range(0, static_cast<int>(player01_Object.size()));
    ObjectComponent* chosen = player01_Object[static_cast<std::size_t>(k)].get();
    if (!chosen) engine::Log::Error("GameManager: garbage template {} is missing", k);
    return chosen;
}

engine::Routine GameManager::DropObject() {
    if (!Icon()) {
        engine::Log::Error("GameManager: no character with a reaction-time icon; call Init first");
        co_return;
    }
    if (playQty < INT32_MAX) ++playQty;
    _dropSec = PaceFor(playQty);
    SetTrigger(_player, "Standby");
    ObjectComponent* chosen = ChooseTemplate();
    if (!chosen) co_return;

    engine::World& world = gameObject().world();
    engine::GameObject& copy =
        world.Instantiate(chosen->gameObject(), chosen->GetUpPos(), transform().rotation());
    _objComponent = copy.GetComponent<ObjectComponent>();
    auto& trace = engine().trace;
    if (trace.IsActive()) {
        const engine::Vec3 p = copy.transform().position();
        trace.Emit("spawn", {{"object", copy.name()}, {"id", copy.id().index}, {"pos", {p.x, p.y, p.z}}});
    }
    co_await engine::Tweens::LocalMove(copy.transform(), _objComponent->GetDefaultPos(), _dropSec)
        .SetEase(engine::Ease::InExpo);

    if (camShake) camShake->Restart();
    if (ShockOn()) engine::Haptics::Vibrate();
    Play(Sound::CpuOnTheTable);
    const float f = _dropSec * 0.5f;
    // Looked up again after every wait: the icon is a scene object and may be gone by then.
    engine::Transform* icon = Icon();
    if (!icon) co_return;
    co_await engine::Tweens::Scale(*icon, engine::Vec3::One(), f * 0.7f)
        .SetDelay(f)
        .SetEase(engine::Ease::OutBack);
    if (!(icon = Icon())) co_return;
    co_await engine::Tweens::Scale(*icon, engine::Vec3{}, f * 0.2f).SetDelay(f).SetEase(engine::Ease::InBack);
    TimeOut();
}

void GameManager::CheckAns(ObjType objType, DirectionType directionType) {
    StopRoutine(kDropRoutine);
    ClearIcon();
    const bool drink = objType == ObjType::Drink;
    const char* success = nullptr;
    if (drink && directionType == DirectionType::Up) success = "Succ_Drink";
    if (!drink && directionType == DirectionType::Left) success = "Succ_Garbage_Left";
    if (!drink && directionType == DirectionType::Right) success = "Succ_Garbage_Right";
    if (success) {
        SetTrigger(_player, success);
        money = AddMoney(money, addMoney);
        Play(drink ? Sound::Drink : Sound::GarbageSucc);
    } else {
        SetTrigger(_player, drink ? "Fail_Drink" : "Fail_Garbage");
        UiLib::isTrigger = false;
        Play(Sound::GarbageFail);
        Play(Sound::Gameover);
        if (ShockOn()) engine::Haptics::Warning();
    }
    ShowMoney();
}

void GameManager::TimeOut() {
    StopRoutine(kDropRoutine);
    UiLib::isTrigger = false;
    ClearIcon();
    if (_objComponent) gameObject().world().Destroy(_objComponent->gameObject());
    SetTrigger(_player, "Fail_TimeClose");
}

void GameManager::EnforceGoHome() {
    engine::Screen::keepAwake(false);
    StopRoutine(kDropRoutine);
    UiLib::isTrigger = false;
    ClearIcon();
    if (_objComponent) {
        engine::Tweens::Kill(_objComponent->transform());
        gameObject().world().Destroy(_objComponent->gameObject());
    }
    if (GameUI::get && GameUI::get->gameUI_End)
        GameUI::get->gameUI_End->GoHome();
    else
        engine::Log::Error("GameManager: no result window to go home through");
}

void GameManager::GameOver() {
    engine::Screen::keepAwake(false);
    if (AudioAssets::get) AudioAssets::get->ExitGameScene();
    if (GameUI::get && GameUI::get->gameUI_End)
        GameUI::get->gameUI_End->OpenWin();
    else
        engine::Log::Error("GameManager: no result window to open");
    if (!MenuUI::get) {
        engine::Log::Error("GameManager: no menu to name the character of the run");
        return;
    }
    const std::string name = "play_player" + std::to_string(MenuUI::get->GetNowSelectStage()) + "_qty";
    engine::sdk::Analytics::LogEvent(engine().sdk(), name, {{"PlayQty", std::int64_t{playQty}}});
}

engine::Transform* GameManager::Icon() const {
    return _player ? _player->timeCloseIcon.get() : nullptr;
}

void GameManager::ClearIcon() {
    engine::Transform* icon = Icon();
    if (!icon) return;
    engine::Tweens::Kill(*icon);
    icon->localScale = {};
}

void GameManager::ShowMoney() {
    if (GameUI::get && GameUI::get->moneyText)
        GameUI::get->moneyText->SetNumber(money);
    else
        engine::Log::Error("GameManager: no HUD money label");
}

bool GameManager::ShockOn() const {
    return SaveLoadSystem::get && SaveLoadSystem::get->data && SaveLoadSystem::get->data->shockSW;
}
