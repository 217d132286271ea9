/*
 * Cycles sprites with a routine that shows one picture, waits, then starts a fresh copy of itself
 * under the same name.
 */
#include "game/components/ChangePicture.h"

#include "engine/object/GameObject.h"
#include "engine/object/LinkCheck.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"

void ChangePicture::Start() {
    nowId = 0;
    StartRoutine(PlayAnim(), kPlayAnim);
}

engine::Routine ChangePicture::PlayAnim() {
    // An empty book has nothing to show and no next page.
    if (sp.empty()) co_return;
    // Wrapping happens here rather than after the increment, so nowId may equal sp.size() during a
    // wait: with three pictures it goes 0, 1, 2, 3 and then back to 0.
    if (nowId >= static_cast<int>(sp.size())) nowId = 0;
    Show(sp[static_cast<std::size_t>(nowId)]);
    ++nowId;
    co_await engine::WaitSeconds{interval};
    StartRoutine(PlayAnim(), kPlayAnim);
}

void ChangePicture::Show(engine::AssetId sprite) {
    // The sprite renderer wins when the object has both; without one, an Image must exist.
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) {
        renderer->sprite = sprite;
        return;
    }
    gameObject().GetComponent<engine::Image>()->sprite = sprite;
}

void ChangePicture::CheckLinks(engine::LinkCheck& check) const {
    check.Need(
        gameObject().GetComponent<engine::SpriteRenderer>() || gameObject().GetComponent<engine::Image>(),
        "SpriteRenderer or Image on its object");
}
