/*
 * Finds the material once at start, a sprite's before an image's, and hands it the current amount
 * each frame. With neither renderer present, release builds leave the pointer null and updates do
 * nothing.
 */
#include "game/components/SetDissloveValue.h"

#include <cassert>

#include "engine/object/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

void SetDissloveValue::Start() {
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>())
        mat = &renderer->material;
    else if (auto* image = gameObject().GetComponent<engine::Image>())
        mat = &image->material;
    assert(mat && "a dissolve needs a sprite or an image on its own object");
}

void SetDissloveValue::Update() {
    if (mat) mat->SetFloat(engine::Material::kDissolve, disslovaAmount);
}
