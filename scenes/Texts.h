#pragma once
#include <span>

// The game's fixed texts, each with its eight translations, in one table so that every
// screen shows the same words for the same thing.
namespace scenes {

enum class TextId {
    Paused,
    Resume,
    Home,
    GameOver,
    DoubleMoney,
    Play,
    HoldToUnlock,
    HowToPlay,
    TutorialSwipeUp,
    TutorialSwipeSide,
    TutorialHurry,
    GotIt,
    Collection,
    Settings,
    Music,
    SoundEffects,
    Vibration,
    FollowUs,
    Facebook,
    Instagram,
    Twitter,
    RateUs,
    TooSlow,
    WasADrink,
    WasGarbage,
};

// One text in the eight languages a label can carry.
struct Translations {
    TextId id;
    const char* chineseTraditional;
    const char* chineseSimplified;
    const char* english;
    const char* japanese;
    const char* korean;
    const char* spanish;
    const char* portuguese;
    const char* russian;
};

// The translations of one text.
const Translations& Text(TextId id);
// Every text of the table, in TextId order.
std::span<const Translations> AllTexts();

}  // namespace scenes
