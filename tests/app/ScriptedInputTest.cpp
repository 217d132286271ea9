/*
 * Checks how a script of timed input events is parsed and then played back frame by frame. Parse
 * turns the text into a ScriptedInput or an error, and Advance fills a frame with what has come
 * due by the given time. The input remembers what it has delivered, so the tests call Advance with
 * rising times and a fresh frame for each call. Clicks, swipes and taps arrive as pointer samples,
 * and keys in a list of their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/ScriptedInput.h"
#include "tests/engine/TempFolder.h"

using Kind = PointerSample::Kind;

namespace {

// Reports the parser's error but cannot stop the test, as gtest's fatal assertions need a function
// that returns void. Callers must therefore assert on the result before they dereference it. The
// name "in.txt" is what errors and taps quote.
std::optional<ScriptedInput> MustParse(std::string_view text) {
    std::string error;
    auto input = ScriptedInput::Parse(text, "in.txt", error);
    EXPECT_TRUE(input) << error;
    return input;
}

// The frame's keys as "NAME down" and "NAME up", in order.
std::vector<std::string> Keys(const ScriptedFrameInput& frame) {
    std::vector<std::string> keys;
    for (const engine::ButtonInput& key : frame.keys) keys.push_back(key.name + (key.down ? " down" : " up"));
    return keys;
}

// The tolerance allows for rounding in the swipe's interpolated points. Where a point must be
// exact, the test compares it directly.
void ExpectSample(const PointerSample& sample, Kind kind, float x, float y) {
    EXPECT_EQ(sample.kind, kind);
    EXPECT_NEAR(sample.x, x, 1e-3);
    EXPECT_NEAR(sample.y, y, 1e-3);
}

}  // namespace

TEST(ScriptedInput, BadLinesAreReportedWithFileLineAndReason) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0.5 pinch 10 10", "in.txt:1: unknown event 'pinch'"},
        {"1 tap   # no name", "in.txt:1: 'tap' needs NAME"},
        {"# swipes\n\n1 swipe 10 10 20", "in.txt:3: 'swipe' needs X1 Y1 X2 Y2 DURATION"},
        {"1 swipe 10 10 20 20 0.2 9", "in.txt:1: 'swipe' needs X1 Y1 X2 Y2 DURATION"},
        {"-1 click 10 10", "in.txt:1: time -1 is negative"},
        {"abc click 1 1", "in.txt:1: 'abc' is not a time in seconds"},
        {"1", "in.txt:1: an event kind is missing after the time"},
        {"1 click 10", "in.txt:1: 'click' needs X Y"},
        {"1 up 10 20 30", "in.txt:1: 'up' needs X Y"},
        {"1 down x 20", "in.txt:1: 'x' is not a number ('down' needs X Y)"},
        {"1 move 5 nan", "in.txt:1: 'nan' is not a number ('move' needs X Y)"},
        {"1 key   # no name", "in.txt:1: 'key' needs NAME"},
        {"1 key Return\n2 key Frob", "in.txt:2: unknown key name 'Frob'"},
        {"1 key Escape Escape", "in.txt:1: unknown key name 'Escape Escape'"},
        {"1 keydown", "in.txt:1: 'keydown' needs NAME"},
        {"1 keyup Frob", "in.txt:1: unknown key name 'Frob'"},
        {"2 click 1 1\n1.5 click 1 1", "in.txt:2: time 1.5 is before the previous event's 2"},
        {"1 click 621 1344", "in.txt:1: point 621 1344 is outside the 414 x 896 window"},
        {"1 swipe 10 10 20 -4 0.2", "in.txt:1: point 20 -4 is outside the 414 x 896 window"},
        {"1 swipe 10 10 20 20 0", "in.txt:1: swipe duration 0 is not positive"},
        {std::string("1 key Ret\0urn", 14), "in.txt:1: a NUL byte at column 10"},
        {std::string("1 tap Play # \0", 14), "in.txt:1: a NUL byte at column 14"},
        {"1 key " + std::string(5000, 'K'), "in.txt:1: unknown key name '" + std::string(40, 'K') + "...'"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(text, "in.txt", error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

// The swipe runs from 0.5 to 0.59 s. At 60 frames a second frame 30 falls on its start, frames 31
// to 35 lie inside it, and frame 36, at 0.6 s, is the first past its end.
TEST(ScriptedInput, SwipeGivesDownPerFrameMovesAndUpAtTheEndPoint) {
    auto parsed = MustParse("0.5 swipe 100 800 300 200 0.09\n");
    ASSERT_TRUE(parsed);
    ScriptedInput& input = *parsed;
    std::vector<ScriptedFrameInput> frames(41);
    // All frames are played before any is checked, and in order, since each call goes on from
    // where the last one stopped.
    for (int n = 0; n <= 40; ++n) input.Advance(n / 60.0, frames[n]);

    for (int n = 0; n <= 40; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const auto& pointer = frames[n].pointer;
        if (n < 30 || n > 36) {
            EXPECT_TRUE(pointer.empty());
        } else if (n == 30) {
            ASSERT_EQ(pointer.size(), 1u);
            ExpectSample(pointer[0], Kind::Down, 100, 800);
        } else if (n < 36) {
            // The share of the swipe done by this frame. Frame 33 is at 0.55 s, so f is 0.05 /
            // 0.09 = 0.556 and the point is about (211.1, 466.7).
            float f = static_cast<float>((n / 60.0 - 0.5) / 0.09);
            ASSERT_EQ(pointer.size(), 1u);
            ExpectSample(pointer[0], Kind::Move, 100 + 200 * f, 800 - 600 * f);
        } else {
            ASSERT_EQ(pointer.size(), 1u);
            EXPECT_EQ(pointer[0].kind, Kind::Up);
            EXPECT_EQ(pointer[0].x, 300);  // exactly the end point
            EXPECT_EQ(pointer[0].y, 200);
        }
    }
    EXPECT_TRUE(input.Finished());
}

TEST(ScriptedInput, EventsArriveInTimeOrderSkippingCommentsAndBlankLines) {
    // The script mixes in a comment, a line of spaces and a \r\n ending, none of which may give an
    // event. Its swipe goes from 0 0 to 414 896, so points on the window's very edge are accepted.
    auto parsed = MustParse(
        "# opening the menu\n"
        "   \n"
        "1.0 click 207 448   # the middle of the window\r\n"
        "1.0 key Return\n"
        "2 down 10 20\n"
        "2.5 move 15 25\n"
        "3 up 20 30\n"
        "3 key Left Shift\n"
        "4 swipe 0 0 414 896 0.5\n"
        "4.5 click 1 2\n");
    ASSERT_TRUE(parsed);
    ScriptedInput& input = *parsed;

    ScriptedFrameInput early;
    // Just before the first event nothing may be delivered early.
    input.Advance(0.99, early);
    EXPECT_TRUE(early.pointer.empty() && early.keys.empty());

    ScriptedFrameInput click;
    input.Advance(1.0, click);
    // A click is a press and a release at one point, both in the same frame.
    ASSERT_EQ(click.pointer.size(), 2u);
    ExpectSample(click.pointer[0], Kind::Down, 207, 448);
    ExpectSample(click.pointer[1], Kind::Up, 207, 448);
    // A key line is a press and a release, as a quick tap gives.
    EXPECT_EQ(Keys(click), (std::vector<std::string>{"Return down", "Return up"}));

    ScriptedFrameInput skipped;  // a long frame delivers everything due, in order
    input.Advance(3.0, skipped);
    ASSERT_EQ(skipped.pointer.size(), 3u);
    ExpectSample(skipped.pointer[0], Kind::Down, 10, 20);
    ExpectSample(skipped.pointer[1], Kind::Move, 15, 25);
    ExpectSample(skipped.pointer[2], Kind::Up, 20, 30);
    EXPECT_EQ(Keys(skipped), (std::vector<std::string>{"Left Shift down", "Left Shift up"}));
    // The swipe and the last click are still to come.
    EXPECT_FALSE(input.Finished());

    ScriptedFrameInput late;  // the swipe ends at 4.5 before the click of 4.5 starts
    input.Advance(5.0, late);
    // One step covers the whole swipe, so it gives no moves, just its two ends. Its release is due
    // at 4 + 0.5 = 4.5 s, the same time as the click, and must come first or the click would press
    // while the pointer is still down.
    ASSERT_EQ(late.pointer.size(), 4u);
    ExpectSample(late.pointer[0], Kind::Down, 0, 0);
    ExpectSample(late.pointer[1], Kind::Up, 414, 896);
    ExpectSample(late.pointer[2], Kind::Down, 1, 2);
    ExpectSample(late.pointer[3], Kind::Up, 1, 2);
    EXPECT_TRUE(input.Finished());
}

// Letter case in the script does not matter, but the name delivered has one fixed spelling, which
// code comparing key names can rely on.
TEST(ScriptedInput, KeysNamedInAnyCaseArriveAsTheWindowNamesThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"return", "Return"},         {"ESCAPE", "Escape"},   {"a", "A"},
        {"left shift", "Left Shift"}, {"AC Back", "AC Back"},
    };
    for (const auto& [written, delivered] : cases) {
        auto parsed = MustParse(std::string("0 key ") + written);
        ASSERT_TRUE(parsed);
        ScriptedFrameInput frame;
        parsed->Advance(0, frame);
        EXPECT_EQ(Keys(frame), (std::vector<std::string>{std::string(delivered) + " down",
                                                         std::string(delivered) + " up"}))
            << written;
    }
}

TEST(ScriptedInput, AKeyHeldDownComesUpOnlyAtItsKeyupLine) {
    auto parsed = MustParse("1 keydown return\n1.5 key space\n3 keyup RETURN\n");
    ASSERT_TRUE(parsed);
    std::vector<std::vector<std::string>> seen;
    // The step to 2.0 brings a full press and release of Space while Return is held, and Return
    // must not come up with it. At 2.9 nothing is due. The keyup is matched although its case
    // differs from the keydown's.
    for (double now : {1.0, 2.0, 2.9, 3.0}) {
        ScriptedFrameInput frame;
        parsed->Advance(now, frame);
        seen.push_back(Keys(frame));
    }
    const std::vector<std::vector<std::string>> expected{
        {"Return down"}, {"Space down", "Space up"}, {}, {"Return up"}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(parsed->Finished());
}

TEST(ScriptedInput, TapsNameTheirObjectAndTheirLineInTimeOrderWithThePointer) {
    auto parsed = MustParse(
        "1 click 10 10\n"
        "1 tap Settings\n"
        "# the play control of the pause window, not the menu's\n"
        "2 tap PauseWindow/PlayButton\n"
        "2 tap Scroll View   # names may hold spaces\n");
    ASSERT_TRUE(parsed);
    ScriptedFrameInput first, second;
    parsed->Advance(1, first);
    // Taps share the pointer list, so their order against clicks is kept: the click's press and
    // release come first, then the tap from the next line.
    ASSERT_EQ(first.pointer.size(), 3u);
    EXPECT_EQ(first.pointer[2].kind, Kind::Tap);
    EXPECT_EQ(first.pointer[2].target, "Settings");
    EXPECT_EQ(first.pointer[2].line, "in.txt:2");
    parsed->Advance(2, second);
    ASSERT_EQ(second.pointer.size(), 2u);
    EXPECT_EQ(second.pointer[0].target, "PauseWindow/PlayButton");
    EXPECT_EQ(second.pointer[0].line, "in.txt:4");
    // The spaces inside the name stay, while those before the comment are dropped.
    EXPECT_EQ(second.pointer[1].target, "Scroll View");
    EXPECT_TRUE(parsed->Finished());
}

TEST(ScriptedInput, LoadNamesTheFileInErrors) {
    TempFolder folder;
    std::string error;
    auto missing = folder / "missing.txt";
    EXPECT_FALSE(ScriptedInput::Load(missing, error));
    // rfind with position 0 finds a match only at the very start, so this tests the beginning of
    // the message and leaves the rest open.
    EXPECT_EQ(error.rfind(missing.string() + ": cannot read", 0), 0u) << error;

    auto file = folder / "bad.txt";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it.
    std::ofstream(file) << "0 click 1 1\n0.1 pinch 2 2\n";
    EXPECT_FALSE(ScriptedInput::Load(file, error));
    EXPECT_EQ(error, file.string() + ":2: unknown event 'pinch'");
}
