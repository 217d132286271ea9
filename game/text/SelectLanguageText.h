#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/TextLabel.h"

// A UI text in four languages: before its first frame it writes the one for the device's
// language into `text` (traditional Chinese also for plain Chinese; English for any language
// it has no text for).
class SelectLanguageText : public engine::ComponentOf<SelectLanguageText> {
public:
    engine::Ref<engine::TextLabel> text;
    std::string chineseT;
    std::string chineseS;
    std::string english;
    std::string jp;

    void Start() override;
    void OnCopied(const engine::CopyMap& map) override { text = map.Map(text); }
};
