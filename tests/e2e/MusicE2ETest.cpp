// The music on the binary, as a player hears it on a later start: from the logo's first frame
// unless the saved switch is off, and in the run's mood from Play to the pause window and again
// from Resume to game over. Each mood change is a music line with its goal and its duration.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/LaterStart.h"

using Json = nlohmann::json;

TEST(MusicE2E, MoodsFollowPlayPauseResumeAndGameOverFromAMusicStartedAtTheLogo) {
    const std::string script =
        "5.0 key Return    # Play\n"
        "6.0 key Escape    # pause\n"
        "6.5 keydown Escape\n"
        "6.6 keyup Escape  # Resume\n"
        "9.0 key Left      # the drink tossed: lost\n";
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "music on" : "music off");
        std::vector<Json> music;
        for (Json e : e2e::PlayLaterStart(on ? "music-on" : "music-off", script, {.bgmSW = on}, 11)) {
            if (e["kind"] != "music") continue;
            for (const char* stamp : {"frame", "t", "kind"}) e.erase(stamp);
            music.push_back(e);
        }
        const auto mood = [](double real, const char* name, double pitch, double volume) {
            return Json{{"real", real},   {"op", "mood"},     {"mood", name},
                        {"pitch", pitch}, {"volume", volume}, {"duration", 0.3}};
        };
        std::vector<Json> expected{mood(5.0, "run", 1.0, 0.5), mood(6.0, "menu", 0.6, 0.3),
                                   mood(6.6, "run", 1.0, 0.5), mood(10.083333, "menu", 0.6, 0.3)};
        // The first frame; silent with the switch off: stopped at once, and no note ever.
        expected.insert(
            expected.begin(),
            Json{{"real", 0.016667}, {"op", on ? "play" : "stop"}, {"pitch", 0.6}, {"volume", 0.3}});
        EXPECT_EQ(music, expected);
    }
}
