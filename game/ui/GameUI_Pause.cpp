/*
 * Pauses and resumes a run by moving the game's time scale, the collider of the object in play and
 * the window zoom together. Opening stops time before the zoom starts, while closing starts it
 * again only in the zoom's callback. Leaving for the menu plays no zoom and hands the run to the
 * game manager.
 */
#include "game/ui/GameUI_Pause.h"

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/audio/AudioAssets.h"
#include "game/play/GameManager.h"
#include "game/ui/UiLib.h"

using Sound = AudioAssets::AudioEventEnum;

namespace {
void Reshow(const engine::Ref<engine::GameObject>& button) {
    button->SetActive(false);
    button->SetActive(true);
}
}  // namespace

void GameUI_Pause::SetObjectTouchable(bool on) {
    // Between objects there is none in play.
    if (const engine::Ref<ObjectComponent>& object = GameManager::Instance()._objComponent)
        object->gameObject().GetComponent<engine::BoxCollider2D>()->SetEnabled(on);
}

void GameUI_Pause::OpenWin() {
    AudioAssets& audio = AudioAssets::Instance();
    audio.ExitGameScene();
    audio.PlaySound(Sound::Button);
    engine().SetTimeScale(0);
    SetObjectTouchable(false);
    engine::Ref<GameUI_Pause> self(this);
    UiLib::ZoomWindows(transform(), *alpha, UiLib::WinEventEnum::Open, [self] {
        // The window may be gone when the zoom calls back, so the reference is tested before its
        // buttons are touched.
        if (!self) return;
        Reshow(self->homeButton);
        Reshow(self->playButton);
        UiLib::isTrigger = true;
    });
}

void GameUI_Pause::CloseWin() {
    AudioAssets& audio = AudioAssets::Instance();
    audio.EnterGameScene();
    audio.PlaySound(Sound::Button);
    SetObjectTouchable(true);
    // Time stays at 0 until this callback runs. It captures the engine and not the window, so it
    // needs nothing from this component.
    UiLib::ZoomWindows(transform(), *alpha, UiLib::WinEventEnum::Close, [&game = engine()] {
        UiLib::isTrigger = true;
        game.SetTimeScale(1);
    });
}

void GameUI_Pause::TouchGoHomeButton() {
    AudioAssets::Instance().PlaySound(Sound::Button);
    // No closing zoom runs on this path to restore time, so it is done here, before the manager
    // ends the run.
    engine().SetTimeScale(1);
    GameManager::Instance().EnforceGoHome();
    gameObject().SetActive(false);
}

void GameUI_Pause::CheckLinks(engine::LinkCheck& check) const {
    check.Need(alpha, "alpha");
    check.Need(homeButton, "homeButton");
    check.Need(playButton, "playButton");
}
