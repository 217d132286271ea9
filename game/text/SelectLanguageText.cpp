/*
 * Writes one of four stored texts into the referenced label once at start, chosen by the device
 * language name; without a label it does nothing.
 */
#include "game/text/SelectLanguageText.h"

#include "game/text/TamrikToolkit.h"

void SelectLanguageText::Start() {
    engine::TextLabel* label = text.get();
    if (!label) return;
    const std::string language = TamrikToolkit::GetLanguage();
    if (language == "Chinese" || language == "ChineseTraditional")
        label->SetText(chineseT);
    else if (language == "ChineseSimplified")
        label->SetText(chineseS);
    else if (language == "Japanese")
        label->SetText(jp);
    else
        label->SetText(english);
}
