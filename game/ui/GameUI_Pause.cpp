#include "game/ui/GameUI_Pause.h"

#include "engine/object/LinkCheck.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/audio/AudioAssets.h"
#include "game/play/GameManager.h"
#include "game/ui/UiLib.h"

namespace {
void ButtonSound() {
    if (AudioAssets::get) AudioAssets::get->PlaySound(AudioAssets::AudioEventEnum::Button);
}

void Reshow(const engine::Ref<engine::GameObject>& button) {
    if (!button) return;
    button->SetActive(false);
    button->SetActive(true);
}
}  // namespace

void GameUI_Pause::SetObjectTouchable(bool on) {
    if (!GameManager::get || !GameManager::get->_objComponent) return;
    if (auto* collider = GameManager::get->_objComponent->gameObject().GetComponent<engine::BoxCollider2D>())
        collider->SetEnabled(on);
}

void GameUI_Pause::OpenWin() {
    if (!alpha) {
        engine::Log::Error("GameUI_Pause has no backdrop");
        return;
    }
    if (AudioAssets::get) AudioAssets::get->ExitGameScene();
    ButtonSound();
    engine::Time::SetTimeScale(0);
    SetObjectTouchable(false);
    engine::Ref<GameUI_Pause> self(this);
    UiLib::ZoomWindows(transform(), *alpha, UiLib::WinEventEnum::Open, [self] {
        if (!self) return;
        Reshow(self->homeButton);
        Reshow(self->playButton);
        UiLib::isTrigger = true;
    });
}

void GameUI_Pause::CloseWin() {
    if (!alpha) {
        engine::Log::Error("GameUI_Pause has no backdrop");
        return;
    }
    if (AudioAssets::get) AudioAssets::get->EnterGameScene();
    ButtonSound();
    SetObjectTouchable(true);
    UiLib::ZoomWindows(transform(), *alpha, UiLib::WinEventEnum::Close, [] {
        UiLib::isTrigger = true;
        engine::Time::SetTimeScale(1);
    });
}

void GameUI_Pause::TouchGoHomeButton() {
    ButtonSound();
    engine::Time::SetTimeScale(1);
    if (GameManager::get)
        GameManager::get->EnforceGoHome();
    else
        engine::Log::Error("GameUI_Pause: no game manager to abandon the run");
    gameObject().SetActive(false);
}

void GameUI_Pause::CheckLinks(engine::LinkCheck& check) const {
    check.Need(alpha, "alpha");
    check.Need(homeButton, "homeButton");
    check.Need(playButton, "playButton");
}
