/*
 * Picks one of eight stored translations by the device language and writes it into the text label
 * on the same object. Start takes the world or the UI path by textType, and each path accepts the
 * label only when its place in the hierarchy matches, so a mismatched setting leaves the label
 * untouched.
 */
#include "game/text/LanguageBlock.h"

#include "engine/object/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextLabel.h"
#include "game/text/TamrikToolkit.h"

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

const std::string& LanguageBlock::Translation() const {
    // A language without a branch here, "Unknown" included, falls through to English.
    const std::string language = TamrikToolkit::GetLanguage();
    if (language == "Chinese" || language == "ChineseTraditional") return _chineseTraditional;
    if (language == "ChineseSimplified") return _chineseSimplified;
    if (language == "Japanese") return _japanese;
    if (language == "Korean") return _korean;
    if (language == "Portuguese") return _portuguese;
    if (language == "Russian") return _russian;
    if (language == "Spanish") return _spanish;
    return _english;
}

engine::TextLabel* LanguageBlock::Label(bool underCanvas) const {
    engine::TextLabel* label = gameObject().GetComponent<engine::TextLabel>();
    if (!label) return nullptr;
    bool inCanvas = false;
    // The walk starts at the label's own transform, so a Canvas on the same object counts too.
    for (const engine::Transform* t = &transform(); t && !inCanvas; t = t->parent())
        inCanvas = t->gameObject().GetComponent<engine::Canvas>() != nullptr;
    return inCanvas == underCanvas ? label : nullptr;
}
