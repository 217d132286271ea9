#include "game/ui/MenuUI_Unlock.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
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

enum Missing : unsigned {
    kNoRecord = 1 << 0,
    kNoCore = 1 << 1,
    kNoPlayButton = 1 << 2,
    kNoPlayImage = 1 << 3,
    kNoPlayControl = 1 << 4,
    kNoCoinIcon = 1 << 5,
    kNoCoinText = 1 << 6,
    kNoAtm = 1 << 7,
    kNoCoinEffect = 1 << 8,
    kNoBankLabel = 1 << 9,
};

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

void Play(Sound sound) {
    if (AudioAssets::get) AudioAssets::get->PlaySound(sound);
}
}  // namespace

bool MenuUI_Unlock::IsLocked(int stageID) {
    if (stageID != 2 && stageID != 3) return false;
    if (!SaveLoadSystem::get || !SaveLoadSystem::get->data || !Core::get) return false;
    return Locked(Price(*Core::get, stageID), *PaidField(*SaveLoadSystem::get->data, stageID));
}

SerializedData* MenuUI_Unlock::Record() {
    if (SaveLoadSystem::get && SaveLoadSystem::get->data) return SaveLoadSystem::get->data.get();
    ReportMissing(kNoRecord, "save record");
    return nullptr;
}

void MenuUI_Unlock::ShowRemaining(int price, int paid) {
    if (!playButton_CoinIcon_Text) {
        ReportMissing(kNoCoinText, "coin icon text");
        return;
    }
    // In 64 bits: a hand-edited record may hold any amount paid.
    playButton_CoinIcon_Text->SetNumber(static_cast<long long>(price) - paid);
}

void MenuUI_Unlock::UpdateUI(int stageID) {
    nowSelectStage = stageID;
    if (stageID < 1 || stageID > 3) return;
    int price = 0, paid = 0;
    if (stageID != 1) {
        SerializedData* record = Record();
        if (!record) return;
        if (!Core::get) {
            ReportMissing(kNoCore, "boot controller to read the prices from");
            return;
        }
        price = Price(*Core::get, stageID);
        paid = *PaidField(*record, stageID);
    }
    const bool locked = Locked(price, paid);

    if (playButton) {
        if (auto* image = playButton->GetComponent<engine::Image>())
            image->color = locked ? kLockedTint : engine::Color::White();
        else
            ReportMissing(kNoPlayImage, "image on the play button");
        // Pressed once, the play control stays off until the menu is back: one press, one run.
        if (auto* control = playButton->GetComponent<OnPointerBlock>())
            control->isTrigger = !locked && !(MenuUI::get && MenuUI::get->RunUnderWay());
        else
            ReportMissing(kNoPlayControl, "pointer control on the play button");
    } else {
        ReportMissing(kNoPlayButton, "play button");
    }
    if (playButton_CoinIcon)
        playButton_CoinIcon->SetActive(locked);
    else
        ReportMissing(kNoCoinIcon, "coin icon");
    if (playButton_ATM)
        playButton_ATM->SetActive(locked);
    else
        ReportMissing(kNoAtm, "ATM button");
    if (locked) ShowRemaining(price, paid);
}

void MenuUI_Unlock::TouchATM_Down() {
    // Each payment writes its own count over the stored amount paid, so a second one running
    // beside the first would take coins from the bank that are never credited. With one
    // primary pointer the running payment's release is the one to come, so the press is ignored.
    if (IsRoutineRunning(kGetMoney)) return;
    const SerializedData* record = Record();
    if (record && record->money > 0) {
        StartRoutine(GetMoney(), kGetMoney);
        Play(Sound::RunScore);
    } else {
        Play(Sound::Button);
    }
}

void MenuUI_Unlock::TouchATM_Up() {
    StopRoutine(kGetMoney);
    if (playButton) {
        engine::Tweens::Kill(playButton->transform());
        playButton->transform().localPosition = kPlayButtonRest;
    } else {
        ReportMissing(kNoPlayButton, "play button");
    }
    if (coinEffect)
        coinEffect->Stop();
    else
        ReportMissing(kNoCoinEffect, "coin particles");
    if (SaveLoadSystem::get)
        SaveLoadSystem::get->DoSave();
    else
        ReportMissing(kNoRecord, "save record");
    Play(Sound::Button);
    if (AudioAssets::get && AudioAssets::get->sound_RunScore) AudioAssets::get->sound_RunScore->Stop();
}

engine::Routine MenuUI_Unlock::GetMoney() {
    _nowStageMoney = 0;
    _targetStageMoney = 0;
    _atmSpeed = kFirstCoinWait;
    if (coinEffect)
        coinEffect->Play();
    else
        ReportMissing(kNoCoinEffect, "coin particles");
    // The character being paid for, even if the panel is asked to show another meanwhile.
    const int stage = nowSelectStage;
    if (SerializedData* record = Record(); record && PaidField(*record, stage)) {
        if (Core::get) {
            _nowStageMoney = *PaidField(*record, stage);
            _targetStageMoney = Price(*Core::get, stage);
        } else {
            ReportMissing(kNoCore, "boot controller to read the prices from");
        }
    }
    if (playButton)
        engine::Tweens::ShakePosition(playButton->transform(), kShake).SetLoops(-1, engine::LoopType::Yoyo);
    co_await engine::NextFrame{};

    for (;;) {
        const SerializedData* before = Record();
        if (!before || before->money < 1 || _nowStageMoney >= _targetStageMoney) break;
        if (before->shockSW) engine::Haptics::Vibrate();
        co_await engine::WaitSeconds{_atmSpeed};
        _atmSpeed = _atmSpeed > kFastestWait ? _atmSpeed - kWaitStep : kFastestWait;
        SerializedData* record = Record();
        // The bank is read again after the wait: a payment never takes it below 0.
        if (!record || record->money < 1) break;
        record->money = AddMoney(record->money, -1);
        _nowStageMoney = AddMoney(_nowStageMoney, 1);
        ShowRemaining(_targetStageMoney, _nowStageMoney);
        if (MenuUI::get && MenuUI::get->money)
            MenuUI::get->money->SetNumber(record->money);
        else
            ReportMissing(kNoBankLabel, "menu bank label to show the bank on");
        if (int* paid = PaidField(*record, stage)) *paid = _nowStageMoney;
    }

    TouchATM_Up();
    // Also when the last coin of the price empties the bank: a paid-up character is playable at once.
    if (_nowStageMoney >= _targetStageMoney) UpdateUI(nowSelectStage);
}
