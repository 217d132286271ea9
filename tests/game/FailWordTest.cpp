// Each way of losing names itself over the character, drawn on real frames of the shipped
// scenes: a time-out, a drink tossed and garbage drunk each bring their own word while the
// reaction plays, and a run that goes on shows none.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/render/DrawList.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "tests/game/RunFixture.h"

namespace {

using game_test::RunFixture;
using game_test::RunOptions;

const char* const kWords[] = {"Too slow!", "That was a drink!", "That was garbage!"};

std::optional<std::string> Word(RunFixture& f) {
    for (const engine::DrawCommand& c : f.w.engine->render().frame().commands)
        if (c.kind == engine::DrawCommand::Kind::Text && c.text)
            for (const char* word : kWords)
                if (*c.text == word) return *c.text;
    return std::nullopt;
}

struct Loss {
    const char* name;
    bool drinksOnly;
    // Plays the run from its first object to the losing move.
    std::function<void(RunFixture&)> lose;
    const char* word;
};

TEST(FailWord, EachWayOfLosingNamesItselfOverTheCharacter) {
    const Loss losses[] = {
        {"time-out", true, [](RunFixture&) {}, "Too slow!"},
        {"a drink tossed", true, [](RunFixture& f) { f.Answer(false); }, "That was a drink!"},
        {"garbage drunk", false,
         [](RunFixture& f) {
             while (f.Current()->objType == ObjectComponent::ObjType::Drink) {
                 f.Answer(true);
                 f.UntilNextObject();
             }
             f.SwipeObject(0, 80);
         },
         "That was garbage!"},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        RunFixture f(RunOptions{.drinksOnly = loss.drinksOnly});
        f.StartRun();
        f.w.Frames(1);
        EXPECT_FALSE(Word(f)) << "no word while the run goes on";
        loss.lose(f);
        f.RunUntil([&] { return Word(f).has_value(); }, 400);
        EXPECT_EQ(Word(f).value_or(""), loss.word);
        // Gone by the time the result window is up: none of it shows beside the window.
        f.RunUntil([&] { return GameUI::get->gameUI_End->gameObject().activeSelf(); }, 200);
        f.w.Seconds(0.3);
        EXPECT_FALSE(Word(f)) << "the word outlasts its reaction";
    }
}

}  // namespace
