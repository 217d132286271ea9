/*
 * Publishes the HUD's single instance and, at start, parks its group out of view before switching
 * it on.
 */
#include "game/ui/GameUI.h"

#include "engine/EngineScoped.h"
#include "engine/platform/Log.h"

GameUI* GameUI::get = nullptr;
static const engine::EngineScoped scopedGet{GameUI::get};

namespace {
// Above the menu by one canvas height.
constexpr float kOutOfViewY = 2688;
}  // namespace

void GameUI::Awake() {
    get = this;
}

void GameUI::OnDestroy() {
    // The comparison keeps an older instance, destroyed late, from clearing the pointer to a newer
    // one.
    if (get == this) get = nullptr;
}

void GameUI::Start() {
    if (!mainGroupUI) {
        engine::Log::Error("GameUI has no main group to place");
        return;
    }
    mainGroupUI->localPosition.y = kOutOfViewY;
    mainGroupUI->gameObject().SetActive(true);
}

void GameUI::TouchButtonEvent(std::string_view) {}
