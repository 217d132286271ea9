#include "game/ui/MenuUI_Unlock.h"

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "engine/render/Image.h"
#include "engine/tween/TweenManager.h"
#include "game/audio/AudioAssets.h"
#include "game/core/Core.h"
#include "game/core/Money.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/ui/MenuUI.h"
#include "game/ui/OnPointerBlock.h"

using Sound = AudioAssets::AudioEventEnum;

namespace {
constexpr const char* kGetMoney = "GetMoney";
// The play button's rest place in the menu layout; the shake leaves it elsewhere.
constexpr engine::Vec3 kPlayButtonRest{0, 337.2f, 0};
constexpr engine::Color kLockedTint{0.2f, 0.2f, 0.2f, 1};
constexpr engine::ShakeOptions kShake{0.05f, 20, 10, 90, false, true};
// The wait before the first coin; each coin comes a step sooner, down to the fastest wait.
constexpr float kFirstCoinWait = 0.05f;
constexpr float kWaitStep = 0.001f;
constexpr float kFastestWait = 0.0005f;

// The stored amount paid towards character `stage`; nullptr for a character without a price.
int* PaidField(SerializedData& record, int stage) {
    switch (stage) {
        case 2:
            return &record.character_B_AlreadySpenty;
        case 3:
            return &record.character_C_AlreadySpenty;
        default:
            return nullptr;
    }
}

int Price(const Core& core, int stage) {
    return stage == 3 ? core.character_C_NeedMoney : core.character_B_NeedMoney;
}

// A price of 0 or less costs nothing, whatever a tampered record says was paid.
bool Locked(int price, int paid) {
    return price > 0 && paid < price;
}

}  // namespace

bool MenuUI_Unlock::IsLocked(int stageID) {
    if (stageID != 2 && stageID != 3) return false;
    // The looks ask this wherever they are drawn, with or without the boot scene.
    if (!SaveLoadSystem::get || !Core::get) return false;
    return Locked(Price(*Core::get, stageID), *PaidField(SaveLoadSystem::LiveRecord(), stageID));
}

void MenuUI_Unlock::ShowRemaining(int price, int paid) {
    // In 64 bits: a hand-edited record may hold any amount paid.
    playButton_CoinIcon_Text->SetNumber(static_cast<long long>(price) - paid);
}

void MenuUI_Unlock::UpdateUI(int stageID) {
    nowSelectStage = stageID;
    if (stageID < 1 || stageID > 3) return;
    int price = 0, paid = 0;
    if (stageID != 1) {
        price = Price(Core::Instance(), stageID);
        paid = *PaidField(SaveLoadSystem::LiveRecord(), stageID);
    }
    const bool locked = Locked(price, paid);
    playButton->GetComponent<engine::Image>()->color = locked ? kLockedTint : engine::Color::White();
    // Pressed once, the play control stays off until the menu is back: one press, one run.
    playButton->GetComponent<OnPointerBlock>()->isTrigger = !locked && !MenuUI::Instance().RunUnderWay();
    playButton_CoinIcon->SetActive(locked);
    playButton_ATM->SetActive(locked);
    if (locked) ShowRemaining(price, paid);
}

void MenuUI_Unlock::TouchATM_Down() {
    // Each payment writes its own count over the stored amount paid, so a second one running
    // beside the first would take coins from the bank that are never credited. With one
    // primary pointer the running payment's release is the one to come, so the press is ignored.
    if (IsRoutineRunning(kGetMoney)) return;
    if (SaveLoadSystem::LiveRecord().money > 0) {
        StartRoutine(GetMoney(), kGetMoney);
        AudioAssets::Instance().PlaySound(Sound::RunScore);
    } else {
        AudioAssets::Instance().PlaySound(Sound::Button);
    }
}

void MenuUI_Unlock::TouchATM_Up() {
    StopRoutine(kGetMoney);
    engine::Tweens::Kill(playButton->transform());
    playButton->transform().localPosition = kPlayButtonRest;
    coinEffect->Stop();
    SaveLoadSystem::Instance().DoSave();
    AudioAssets& audio = AudioAssets::Instance();
    audio.PlaySound(Sound::Button);
    audio.sound_RunScore->Stop();
}

engine::Routine MenuUI_Unlock::GetMoney() {
    _nowStageMoney = 0;
    _targetStageMoney = 0;
    _atmSpeed = kFirstCoinWait;
    coinEffect->Play();
    // The character being paid for, even if the panel is asked to show another meanwhile.
    const int stage = nowSelectStage;
    SerializedData& record = SaveLoadSystem::LiveRecord();
    if (const int* paid = PaidField(record, stage)) {
        _nowStageMoney = *paid;
        _targetStageMoney = Price(Core::Instance(), stage);
    }
    engine::Tweens::ShakePosition(playButton->transform(), kShake).SetLoops(-1, engine::LoopType::Yoyo);
    co_await engine::NextFrame{};

    while (record.money >= 1 && _nowStageMoney < _targetStageMoney) {
        if (record.shockSW) engine().platform.Vibrate();
        co_await engine::WaitSeconds{_atmSpeed};
        _atmSpeed = _atmSpeed > kFastestWait ? _atmSpeed - kWaitStep : kFastestWait;
        // The bank is read again after the wait: a payment never takes it below 0.
        if (record.money < 1) break;
        record.money = AddMoney(record.money, -1);
        _nowStageMoney = AddMoney(_nowStageMoney, 1);
        ShowRemaining(_targetStageMoney, _nowStageMoney);
        MenuUI::Instance().money->SetNumber(record.money);
        if (int* paid = PaidField(record, stage)) *paid = _nowStageMoney;
    }

    TouchATM_Up();
    // Also when the last coin of the price empties the bank: a paid-up character is playable at once.
    if (_nowStageMoney >= _targetStageMoney) UpdateUI(nowSelectStage);
}

void MenuUI_Unlock::CheckLinks(engine::LinkCheck& check) const {
    check.Need(playButton, "playButton");
    if (playButton) {
        check.Need(playButton->GetComponent<engine::Image>() != nullptr, "Image on playButton");
        check.Need(playButton->GetComponent<OnPointerBlock>() != nullptr, "OnPointerBlock on playButton");
    }
    check.Need(playButton_CoinIcon, "playButton_CoinIcon");
    check.Need(playButton_CoinIcon_Text, "playButton_CoinIcon_Text");
    check.Need(playButton_ATM, "playButton_ATM");
    check.Need(coinEffect, "coinEffect");
}
