/*
 * Start looks up the material of the sprite, or of the UI image if there is no sprite, and Update
 * writes the dissolve amount into it.
 */
#include "game/components/SetDissloveValue.h"

#include "engine/object/GameObject.h"
#include "engine/object/LinkCheck.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

void SetDissloveValue::Start() {
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>())
        mat = &renderer->material;
    else if (auto* image = gameObject().GetComponent<engine::Image>())
        mat = &image->material;
}

void SetDissloveValue::Update() {
    // Depends on Start having found a material; CheckLinks asks for the same two components, so
    // keep both lookups in step.
    mat->SetFloat(engine::Material::kDissolve, disslovaAmount);
}

void SetDissloveValue::CheckLinks(engine::LinkCheck& check) const {
    check.Need(
        gameObject().GetComponent<engine::SpriteRenderer>() || gameObject().GetComponent<engine::Image>(),
        "SpriteRenderer or Image on its object");
}
