/*
 * Puts a translated text into the label on the same object, by one of two routes that textType
 * chooses. Both routes ask Label for the label, which hands it over only if its place under a
 * Canvas matches the route, and both write what Translation picks for the device.
 */
#include "game/text/LanguageBlock.h"

#include "engine/object/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextLabel.h"
#include "game/text/Translated.h"

void LanguageBlock::Start() {
    switch (textType) {
        case TextEnum::WorldText:
            SetWorldText();
            break;
        case TextEnum::UiText:
            SetUiText();
            break;
        case TextEnum::NoText:
            break;
    }
}

void LanguageBlock::SetWorldText() {
    if (engine::TextLabel* label = Label(false)) label->SetText(Translation());
}

void LanguageBlock::SetUiText() {
    if (engine::TextLabel* label = Label(true)) label->SetText(Translation());
}

std::string LanguageBlock::Translation() const {
    // Its fields keep their scene names; the choice of language is the one every text makes.
    const Translated texts{_chineseTraditional,
                           _chineseSimplified,
                           _english,
                           _japanese,
                           _korean,
                           _spanish,
                           _portuguese,
                           _russian};
    // Copied out on return: ForDevice gives a reference into the local record, which is gone once
    // this method ends.
    return texts.ForDevice();
}

engine::TextLabel* LanguageBlock::Label(bool underCanvas) const {
    engine::TextLabel* label = gameObject().GetComponent<engine::TextLabel>();
    if (!label) return nullptr;
    bool inCanvas = false;
    // The walk starts at the object itself, so a Canvas on the label's own object counts too.
    for (const engine::Transform* t = &transform(); t && !inCanvas; t = t->parent())
        inCanvas = t->gameObject().GetComponent<engine::Canvas>() != nullptr;
    return inCanvas == underCanvas ? label : nullptr;
}
