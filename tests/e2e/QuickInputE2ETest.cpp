// The binary played fast on a later start: a second swipe while the object flies off, or a
// character change and a second Play while the run starts, are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/LaterStart.h"

namespace {

using Json = nlohmann::json;

// Adds up the events of one kind whose text field equals the value and whose time is not before
// the given second. The checks run left to right and stop early, so the field is read only from
// events of that kind and the time only from those that match. An event lacking the field reads as
// empty text.
int Count(const std::vector<Json>& trace, const char* kind, const char* field, const std::string& value,
          double after = 0) {
    int n = 0;
    for (const Json& e : trace) n += e["kind"] == kind && e.value(field, "") == value && e["t"] >= after;
    return n;
}

}  // namespace

TEST(QuickInputE2E, AnUpAgainWhileTheDrinkFliesOffScoresNothingMore) {
    // The second Up comes 83 ms after the first, about five frames at 60 Hz.
    const auto trace = e2e::PlayLaterStart("twice", "5.0 tap PlayButton\n8.0 key Up\n8.083 key Up\n");
    EXPECT_EQ(Count(trace, "trigger", "name", "Succ_Drink"), 1);
    EXPECT_EQ(Count(trace, "sound", "name", "sound_Drink", 7.5), 1);
}

TEST(QuickInputE2E, AnUpAfterAWrongSwipeDoesNotUndoTheLostRun) {
    const auto trace = e2e::PlayLaterStart("lost", "5.0 tap PlayButton\n8.0 key Left\n8.07 key Up\n");
    EXPECT_EQ(Count(trace, "trigger", "name", "Fail_Drink"), 1);
    EXPECT_EQ(Count(trace, "trigger", "name", "Succ_Drink"), 0);
    EXPECT_EQ(Count(trace, "analytics", "name", "play_player1_qty"), 1);
    // Every spawn of the whole run is counted, so one means that no further object followed the
    // one swiped wrongly.
    int spawns = 0;
    for (const Json& e : trace) spawns += e["kind"] == "spawn";
    EXPECT_EQ(spawns, 1);
}

TEST(QuickInputE2E, NextRightAfterPlayLeavesTheRunAndItsReportToTheCharacterPlayed) {
    const auto trace = e2e::PlayLaterStart("next", "5.0 tap PlayButton\n5.1 tap NextButton\n8.0 key Left\n");
    EXPECT_EQ(Count(trace, "analytics", "name", "play_player1_qty"), 1);
    EXPECT_EQ(Count(trace, "analytics", "name", "play_player2_qty"), 0);
    // Counting from 5.05 s leaves out a sound made by the Play tap at 5.0 and takes in one made by
    // the Next tap at 5.1.
    EXPECT_EQ(Count(trace, "sound", "name", "sound_ChangeScene", 5.05), 0);
}

TEST(QuickInputE2E, PlayNextPlayStartsOneRun) {
    // The same three steps, 50 ms apart, once as taps and once as keys.
    for (const char* script : {"5.0 tap PlayButton\n5.05 tap NextButton\n5.1 tap PlayButton\n",
                               "5.0 key Return\n5.05 key Right\n5.1 key Return\n"}) {
        SCOPED_TRACE(script);
        const auto trace = e2e::PlayLaterStart("again", script, {.paidB = 300});
        int spawns = 0;
        for (const Json& e : trace) spawns += e["kind"] == "spawn";
        EXPECT_EQ(spawns, 1);
        EXPECT_EQ(Count(trace, "analytics", "name", "play_quantity"), 1);
        EXPECT_EQ(Count(trace, "trigger", "object", "Player02"), 1);  // its standby as the game starts
    }
}
