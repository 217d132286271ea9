/*
 * Picks one of the eight texts by the English name of the device's language. The result refers
 * into this record, so it must not outlive it, and an empty translation is returned as it is.
 */
#include "game/text/Translated.h"

#include "game/text/TamrikToolkit.h"

const std::string& Translated::ForDevice() const {
    const std::string language = TamrikToolkit::GetLanguage();
    if (language == "Chinese" || language == "ChineseTraditional") return chineseTraditional;
    if (language == "ChineseSimplified") return chineseSimplified;
    if (language == "Japanese") return japanese;
    if (language == "Korean") return korean;
    if (language == "Portuguese") return portuguese;
    if (language == "Russian") return russian;
    if (language == "Spanish") return spanish;
    return english;
}
