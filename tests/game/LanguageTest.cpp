/*
 * Checks how a locale becomes a language name, a country name and the text shown on labels. Each
 * test builds a headless world, usually with the locale in its engine settings, and asks
 * TamrikToolkit for names or runs frames so that LanguageBlock and SelectLanguageText fill their
 * labels. The components do their work once frames run, so translations, label kind and links are
 * set before the first one. The name lookups are static and take no world, so they are made while
 * the world they concern is alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Canvas.h"
#include "engine/render/TextLabel.h"
#include "game/text/LanguageBlock.h"
#include "game/text/SelectLanguageText.h"
#include "game/text/TamrikToolkit.h"
#include "support/HeadlessWorld.h"

using testing_support::HeadlessWorld;

namespace {

// An empty region leaves the settings' own default in place instead of overwriting it with an
// empty string.
engine::EngineSettings LocaleSettings(const std::string& language, const std::string& region = {}) {
    engine::EngineSettings s;
    s.language = language;
    if (!region.empty()) s.region = region;
    return s;
}

// Every translation names its language, so the label shows which one was chosen.
void Translate(LanguageBlock& block) {
    block._chineseTraditional = "zh-Hant";
    block._chineseSimplified = "zh-Hans";
    block._english = "en";
    block._japanese = "ja";
    block._korean = "ko";
    block._spanish = "es";
    block._portuguese = "pt";
    block._russian = "ru";
}

// Plain pointers to labels owned by the world passed to Build; they must not be used after that
// world is gone.
struct Labels {
    engine::TextLabel* world;
    engine::TextLabel* ui;
    engine::TextLabel* select;
};

// A world label and a UI label with a LanguageBlock each, and a SelectLanguageText filling a
// UI label elsewhere; started.
Labels Build(HeadlessWorld& w) {
    engine::World& world = w.world();
    engine::GameObject& worldObject = world.CreateObject("WorldText");
    Labels labels{&worldObject.AddComponent<engine::TextLabel>(), nullptr, nullptr};
    // A starting text that is no translation, so a label nobody wrote to can be told from a
    // translated one.
    labels.world->text = "authored";
    // This block keeps its default textType, which has to suit a world label; the UI block below
    // sets its kind explicitly.
    Translate(worldObject.AddComponent<LanguageBlock>());

    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Puts an object between the canvas and the label, so the label counts as UI through an
    // ancestor and not just a direct parent.
    engine::GameObject& group = world.CreateObject("Group", &canvas.transform());
    engine::GameObject& uiObject = world.CreateObject("UiText", &group.transform());
    labels.ui = &uiObject.AddComponent<engine::TextLabel>();
    LanguageBlock& uiBlock = uiObject.AddComponent<LanguageBlock>();
    Translate(uiBlock);
    uiBlock.textType = LanguageBlock::TextEnum::UiText;

    labels.select = &world.CreateObject("Target", &canvas.transform()).AddComponent<engine::TextLabel>();
    SelectLanguageText& select = world.CreateObject("Selector").AddComponent<SelectLanguageText>();
    // The selector writes to the label it is linked to, here on a different object from its own.
    select.text = labels.select;
    select.chineseT = "zh-Hant";
    select.chineseS = "zh-Hans";
    // Just four translations are set here, so Korean, which the blocks show as "ko", is expected
    // to come out as "en" from the selector.
    select.english = "en";
    select.jp = "ja";
    // The labels are filled during this frame, so everything above has to be in place before it.
    w.Frames(1);
    return labels;
}

TEST(Language, DeviceLocaleChoosesTheNameAndTheTranslations) {
    struct Case {
        const char* locale;
        const char* name;
        const char* block;   // shown by both LanguageBlocks
        const char* select;  // shown by the SelectLanguageText
    };
    // Script outranks region: zh-Hant-CN is Traditional although zh-CN is Simplified. With
    // neither, plain zh is named "Chinese" and shows the Traditional text. A language that is
    // recognised but has no translation, such as fr-FR, keeps its own name while the labels show
    // English.
    const Case cases[] = {
        {"en-US", "English", "en", "en"},
        {"zh-Hans", "ChineseSimplified", "zh-Hans", "zh-Hans"},
        {"zh-CN", "ChineseSimplified", "zh-Hans", "zh-Hans"},
        {"zh-SG", "ChineseSimplified", "zh-Hans", "zh-Hans"},
        {"zh_CN.UTF-8", "ChineseSimplified", "zh-Hans", "zh-Hans"},
        {"zh-Hant-TW", "ChineseTraditional", "zh-Hant", "zh-Hant"},
        {"zh-TW", "ChineseTraditional", "zh-Hant", "zh-Hant"},
        {"zh-HK", "ChineseTraditional", "zh-Hant", "zh-Hant"},
        {"zh-Hant-CN", "ChineseTraditional", "zh-Hant", "zh-Hant"},
        {"zh", "Chinese", "zh-Hant", "zh-Hant"},
        {"ja", "Japanese", "ja", "ja"},
        {"ja-JP", "Japanese", "ja", "ja"},
        {"ko-KR", "Korean", "ko", "en"},
        {"pt-BR", "Portuguese", "pt", "en"},
        {"ru", "Russian", "ru", "en"},
        {"es-419", "Spanish", "es", "en"},
        {"fr-FR", "French", "en", "en"},
        {"de", "German", "en", "en"},
        {"nb-NO", "Norwegian", "en", "en"},
        {"sr-Latn-RS", "SerboCroatian", "en", "en"},
        {"he-IL", "Hebrew", "en", "en"},
        {"tlh", "Unknown", "en", "en"},
        {"", "Unknown", "en", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // A new world for each case, so no label or locale carries over from the one before.
        HeadlessWorld w(LocaleSettings(c.locale));
        EXPECT_EQ(TamrikToolkit::GetLanguage(), c.name);
        const Labels labels = Build(w);
        EXPECT_EQ(labels.world->text, c.block);
        EXPECT_EQ(labels.ui->text, c.block);
        EXPECT_EQ(labels.select->text, c.select);
    }
}

TEST(Language, TheDevicesPreferredLocaleIsUsedWithoutAnOverride) {
    HeadlessWorld w;
    // Set after the engine is built and still honoured, so the list is read when the name is asked
    // for. The first entry decides: ko-KR gives both Korean and South Korea, and en-US is passed
    // over.
    w.backend->SetPreferredLocales({"ko-KR", "en-US"});
    EXPECT_EQ(TamrikToolkit::GetLanguage(), "Korean");
    EXPECT_EQ(TamrikToolkit::GetCountry(), "South Korea");
}

TEST(Language, AnEmptyTranslationEmptiesTheLabel) {
    HeadlessWorld w(LocaleSettings("ja"));
    engine::GameObject& object = w.world().CreateObject("Text");
    engine::TextLabel& label = object.AddComponent<engine::TextLabel>();
    label.text = "authored";
    LanguageBlock& block = object.AddComponent<LanguageBlock>();
    // Only English is filled in while the language is Japanese. The label must neither fall back
    // to "Play" nor keep "authored".
    block._english = "Play";
    w.Frames(1);
    EXPECT_EQ(label.text, "");
}

// A block writes only when its textType matches the label's kind, which depends on whether the
// label sits under a canvas. The cases cover NoText in both places and each kind in the wrong
// place.
TEST(Language, ALabelOfAnotherKindOrNoTextIsLeftAlone) {
    struct Case {
        const char* name;
        LanguageBlock::TextEnum type;
        bool underCanvas;
    };
    const Case cases[] = {
        {"no text, world", LanguageBlock::TextEnum::NoText, false},
        {"no text, UI", LanguageBlock::TextEnum::NoText, true},
        {"UI kind on a world label", LanguageBlock::TextEnum::UiText, false},
        {"world kind on a UI label", LanguageBlock::TextEnum::WorldText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld w(LocaleSettings("en"));
        // Stays null for a world label, which makes the object a root with no canvas above it.
        engine::Transform* parent = nullptr;
        if (c.underCanvas) {
            engine::GameObject& canvas = w.world().CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            parent = &canvas.transform();
        }
        engine::GameObject& object = w.world().CreateObject("Text", parent);
        engine::TextLabel& label = object.AddComponent<engine::TextLabel>();
        label.text = "authored";
        LanguageBlock& block = object.AddComponent<LanguageBlock>();
        // With all translations filled in, a wrong write would show "en" instead of the authored
        // text.
        Translate(block);
        block.textType = c.type;
        w.Frames(1);
        EXPECT_EQ(label.text, "authored");
    }
}

TEST(Language, ASelectorWithoutItsLabelWritesNoOtherLabel) {
    HeadlessWorld w(LocaleSettings("en"));
    // A label beside it on its own object, and another before it in the world: neither is its own.
    engine::TextLabel& before = w.world().CreateObject("Before").AddComponent<engine::TextLabel>();
    before.text = "authored";
    engine::GameObject& object = w.world().CreateObject("Selector");
    engine::TextLabel& beside = object.AddComponent<engine::TextLabel>();
    beside.text = "authored";
    // Its text link is left unset on purpose. If the selector searched its own object or the world
    // for a label instead, "Play" would turn up in one of the two.
    SelectLanguageText& select = object.AddComponent<SelectLanguageText>();
    select.english = "Play";
    w.Frames(2);
    EXPECT_EQ(before.text, "authored");
    EXPECT_EQ(beside.text, "authored");
}

TEST(Language, CountryIsTheEnglishNameOfTheRegion) {
    struct Case {
        const char* language;
        const char* region;  // "" leaves it to the language
        const char* country;
    };
    // A region given on its own supplies the country and may be lower case, as with "gb". The 419
    // in es-419 is an area code and no country, so the result is "Unknown", while a two-letter
    // code without a known name, XZ, comes back as it is.
    const Case cases[] = {
        {"en-US", "", "United States"}, {"zh-Hant-TW", "", "Taiwan"}, {"en", "gb", "United Kingdom"},
        {"pt", "BR", "Brazil"},         {"es-419", "", "Unknown"},    {"en", "XZ", "XZ"},
        {"en", "", "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "/" + c.region);
        HeadlessWorld w(LocaleSettings(c.language, c.region));
        // Empties the device's list so that its region cannot stand in for a missing one; plain
        // "en" has to give "Unknown".
        w.backend->SetPreferredLocales({});
        EXPECT_EQ(TamrikToolkit::GetCountry(), c.country);
    }
}

}  // namespace
