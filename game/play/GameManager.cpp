/*
 * Carries a run from drop to verdict: a template is copied and tweened down, then an icon that
 * grows and shrinks measures the time to answer. Init picks the character and zeroes the counters,
 * and must come before StartGame, which handles a single object. DropObject ends in TimeOut unless
 * CheckAns or EnforceGoHome stops it first. Each of these exits also clears the icon, so none is
 * left on screen. Nothing here calls StartGame or GameOver; further drops and the closing of a run
 * are requested from outside.
 */
#include "game/play/GameManager.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "engine/platform/Log.h"
#include "engine/sdk/Analytics.h"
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

namespace {
// Starting and stopping must use the same name, or an answer would not stop the running drop.
constexpr const char* kDropRoutine = "DropObject";

// Before the first Init there is no character to tell.
void SetTrigger(const engine::Ref<PlayerCell>& player, const char* trigger) {
    if (player) player->animator->SetTrigger(trigger);
}
}  // namespace

void GameManager::Init(int playerID) {
    // A bad index leaves the previous character, count and money untouched.
    if (playerID < 0 || playerID >= static_cast<int>(playerGroup.size())) {
        engine::Log::Error("GameManager: no character for player index {}", playerID);
        return;
    }
    _player = playerGroup[static_cast<std::size_t>(playerID)];
    playQty = 0;
    money = 0;
    ShowMoney();
    engine().platform.keepScreenAwake(true);
}

void GameManager::StartGame() {
    StartRoutine(DropObject(), kDropRoutine);
}

// Objects 6 to 10 take fixed steps: n = 6 reads entry 0 (1.4) and n = 10 entry 4 (1.0). From 11 on
// the last digit decides: 17 gives 0.3 to 0.5 s and 26 gives 0.5 to 1.0 s. Digits 5, 6 and 7 keep
// their range at any count, so 45 still gives 0.6 to 1.2 s, while 41 gives 0.4 to 0.8 s.
float GameManager::PaceFor(int n) const {
    static constexpr std::array<float, 5> kSixToTen{1.4f, 1.3f, 1.2f, 1.1f, 1.0f};
    engine::RandomStream& random = engine().random;
    if (n <= 3) return random.Range(2.0f, 2.5f);
    if (n <= 5) return random.Range(1.5f, 2.0f);
    if (n <= 10) return kSixToTen[static_cast<std::size_t>(n - 6)];
    switch (n % 10) {
        case 7:
            return random.Range(0.3f, 0.5f);
        case 6:
            return random.Range(0.5f, 1.0f);
        case 5:
            return random.Range(0.6f, 1.2f);
        default:
            return n < 40 ? random.Range(0.6f, 1.2f) : random.Range(0.4f, 0.8f);
    }
}

ObjectComponent& GameManager::ChooseTemplate() const {
    engine::RandomStream& random = engine().random;
    // Four of the ten values 0 to 9 choose the drink.
    if (random.Range(0, 10) < 4) return *drink_Object;
    const int k = random.Range(0, static_cast<int>(player01_Object.size()));
    return *player01_Object[static_cast<std::size_t>(k)];
}

engine::Routine GameManager::DropObject() {
    if (!_player) {
        engine::Log::Error("GameManager: no character for the run; call Init first");
        co_return;
    }
    // Stops at the largest value, because signed overflow is undefined.
    if (playQty < INT32_MAX) ++playQty;
    _dropSec = PaceFor(playQty);
    SetTrigger(_player, "Standby");
    ObjectComponent& chosen = ChooseTemplate();

    engine::World& world = gameObject().world();
    engine::GameObject& copy =
        world.Instantiate(chosen.gameObject(), chosen.GetUpPos(), transform().rotation());
    _objComponent = copy.GetComponent<ObjectComponent>();
    auto& trace = engine().trace;
    if (trace.IsActive()) {
        const engine::Vec3 p = copy.transform().position();
        trace.Emit("spawn", {{"object", copy.name()}, {"id", copy.id().index}, {"pos", {p.x, p.y, p.z}}});
    }
    co_await engine::Tweens::LocalMove(copy.transform(), _objComponent->GetDefaultPos(), _dropSec)
        .SetEase(engine::Ease::InExpo);

    camShake->Restart();
    if (ShockOn()) engine().platform.Vibrate();
    AudioAssets::Instance().PlaySound(Sound::CpuOnTheTable);
    // All icon times scale with the drop. For a drop of 1.0 s, f is 0.5: wait 0.5, grow 0.35, wait
    // 0.5, shrink 0.1, so about 1.45 s remain to answer after landing.
    const float f = _dropSec * 0.5f;
    engine::Transform& icon = *_player->timeCloseIcon;
    co_await engine::Tweens::Scale(icon, engine::Vec3::One(), f * 0.7f)
        .SetDelay(f)
        .SetEase(engine::Ease::OutBack);
    co_await engine::Tweens::Scale(icon, engine::Vec3{}, f * 0.2f).SetDelay(f).SetEase(engine::Ease::InBack);
    // Must stay the last step, as TimeOut stops this very routine.
    TimeOut();
}

void GameManager::CheckAns(ObjType objType, DirectionType directionType) {
    // Stopped before judging, so the time-out cannot strike after an answer has been given.
    StopRoutine(kDropRoutine);
    ClearIcon();
    const bool drink = objType == ObjType::Drink;
    // Stays null for every wrong pairing, such as a drink sent left or garbage sent up, and null
    // selects the failure branch.
    const char* success = nullptr;
    if (drink && directionType == DirectionType::Up) success = "Succ_Drink";
    if (!drink && directionType == DirectionType::Left) success = "Succ_Garbage_Left";
    if (!drink && directionType == DirectionType::Right) success = "Succ_Garbage_Right";
    if (success) {
        SetTrigger(_player, success);
        money = AddMoney(money, addMoney);
        AudioAssets::Instance().PlaySound(drink ? Sound::Drink : Sound::GarbageSucc);
    } else {
        SetTrigger(_player, drink ? "Fail_Drink" : "Fail_Garbage");
        UiLib::isTrigger = false;
        AudioAssets& audio = AudioAssets::Instance();
        audio.PlaySound(Sound::GarbageFail);
        audio.PlaySound(Sound::Gameover);
        if (ShockOn()) engine().platform.WarningHaptic();
    }
    ShowMoney();
}

void GameManager::TimeOut() {
    // Only starts the failure reaction; the result window waits for the separate GameOver call.
    StopRoutine(kDropRoutine);
    UiLib::isTrigger = false;
    ClearIcon();
    if (_objComponent) gameObject().world().Destroy(_objComponent->gameObject());
    SetTrigger(_player, "Fail_TimeClose");
}

void GameManager::EnforceGoHome() {
    engine().platform.keepScreenAwake(false);
    StopRoutine(kDropRoutine);
    UiLib::isTrigger = false;
    ClearIcon();
    if (_objComponent) {
        // The run may be abandoned in mid-drop, so the fall is ended before its object goes.
        // TimeOut needs no such step, since the object has landed by then.
        engine::Tweens::Kill(_objComponent->transform());
        gameObject().world().Destroy(_objComponent->gameObject());
    }
    GameUI::Instance().gameUI_End->GoHome();
}

void GameManager::GameOver() {
    engine().platform.keepScreenAwake(false);
    AudioAssets::Instance().ExitGameScene();
    GameUI::Instance().gameUI_End->OpenWin(money);
    // Stage number 2 gives the event name "play_player2_qty".
    const std::string name = "play_player" + std::to_string(MenuUI::Instance().GetNowSelectStage()) + "_qty";
    engine::sdk::Analytics::LogEvent(engine().sdk(), name, {{"PlayQty", std::int64_t{playQty}}});
}

engine::Transform* GameManager::Icon() const {
    return _player ? _player->timeCloseIcon.get() : nullptr;
}

void GameManager::ClearIcon() {
    engine::Transform* icon = Icon();
    if (!icon) return;
    // Killed before the scale is zeroed, or a running tween would make the icon visible again.
    engine::Tweens::Kill(*icon);
    icon->localScale = {};
}

void GameManager::ShowMoney() {
    GameUI::Instance().moneyText->SetNumber(money);
}

// Read from the live record at each use, so a changed setting counts from the next vibration.
bool GameManager::ShockOn() const {
    return SaveLoadSystem::LiveRecord().shockSW;
}

// The per-character pools are left out because no drop reads them.
void GameManager::CheckLinks(engine::LinkCheck& check) const {
    check.Need(camShake, "camShake");
    check.NeedEach(playerGroup, "playerGroup");
    check.Need(drink_Object, "drink_Object");
    check.NeedEach(player01_Object, "player01_Object");
}
