#pragma once
#include <string>

#include "engine/object/Component.h"

namespace engine {
class TextLabel;
}

// A fixed text in eight languages, on the object of the label it fills. Before its first
// frame it writes the translation for the device's language into that label, even when the
// translation is empty. A label under a Canvas is a UI label; any other is a world label.
class LanguageBlock : public engine::ComponentOf<LanguageBlock> {
public:
    enum class TextEnum { WorldText, UiText, NoText };

    TextEnum textType = TextEnum::WorldText;
    std::string _chineseTraditional;
    std::string _chineseSimplified;
    std::string _english;
    std::string _japanese;
    std::string _korean;
    std::string _spanish;
    std::string _portuguese;
    std::string _russian;

    // Fills the world label on this object (nothing if it carries none).
    void SetWorldText();
    // Fills the UI label on this object (nothing if it carries none).
    void SetUiText();

    void Start() override;

private:
    std::string Translation() const;
    engine::TextLabel* Label(bool underCanvas) const;
};
