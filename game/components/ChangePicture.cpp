/*
 * Pages through the sprites by a routine that shows one, waits, and starts its own successor.
 * nowId carries the place from one run to the next.
 */
#include "game/components/ChangePicture.h"

#include <cassert>

#include "engine/object/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"

void ChangePicture::Start() {
    nowId = 0;
    StartRoutine(PlayAnim(), kPlayAnim);
}

engine::Routine ChangePicture::PlayAnim() {
    // An empty book has nothing to show and no next page.
    if (sp.empty()) co_return;
    // With three pictures nowId runs 0, 1, 2, and the 3 left by the last wraps here.
    if (nowId >= static_cast<int>(sp.size())) nowId = 0;
    Show(sp[static_cast<std::size_t>(nowId)]);
    ++nowId;
    co_await engine::WaitSeconds{interval};
    StartRoutine(PlayAnim(), kPlayAnim);
}

void ChangePicture::Show(engine::AssetId sprite) {
    // The sprite renderer wins if the object also has an image.
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) {
        renderer->sprite = sprite;
        return;
    }
    auto* image = gameObject().GetComponent<engine::Image>();
    assert(image && "a flip-book shows its pictures on its own sprite or image");
    if (image) image->sprite = sprite;
}
