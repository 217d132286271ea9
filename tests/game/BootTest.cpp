/*
 * Boots the shipped boot scene in a headless world and checks, frame by frame, what shows, sounds,
 * saves and loads up to the menu. Each test builds a BootFixture, whose constructor loads the
 * scene and then clears the trace, so the recorded events start at frame 1. The tests step exact
 * frame counts or wait on UntilMenu, then compare the trace's log, pref, scene and music events
 * with frame numbers derived from the constants below. Stored records choose the path: a closed
 * tutorial skips the opening, anything else plays it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/audio/AudioAssets.h"
#include "game/core/AnimEvent.h"
#include "game/core/Core.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/ui/MenuUI.h"
#include "tests/game/BootFixture.h"

using boot_test::BootFixture;
using boot_test::Json;
using boot_test::Stored;

namespace {

// The first frame (the logo's) is frame 1; 4 s of frames later the record is read.
constexpr std::uint64_t kRecordFrame = 241;
// The opening takes 20 s at 60 frames a second, so it ends at 241 + 1200 = frame 1441.
constexpr std::uint64_t kOpeningEndFrame = kRecordFrame + 20 * 60;
constexpr std::uint64_t kCoverFrames = 15;  // the loader's 0.25 s fade

// Keeps trace order and repeats, so comparing with a one-element vector proves both the frame and
// that the event came only once. Events without `field` are skipped.
std::vector<std::uint64_t> FramesOf(const BootFixture& f, std::string_view kind, const char* field,
                                    std::string_view value) {
    std::vector<std::uint64_t> frames;
    for (const Json& e : f.Events(kind))
        if (e.contains(field) && e[field] == value) frames.push_back(e["frame"].get<std::uint64_t>());
    return frames;
}

// Notes the animation events that reach the object it is on, with the frame of each.
class EventProbe : public engine::ComponentOf<EventProbe> {
public:
    // Names in order of arrival, repeats kept; the event's second argument is ignored.
    std::vector<std::string> functions;
    void OnAnimationEvent(std::string_view function, std::string_view) override {
        functions.emplace_back(function);
    }
};

}  // namespace

TEST(Boot, LogoFirstThenTheRecordAfterFourSecondsThenTheOpeningWhileTheTutorialWasNeverClosed) {
    struct Case {
        const char* name;
        std::optional<Stored> stored;
        bool opening;
        // A first start writes twice, the reset and then the record with the app's version; a
        // stored record is read without any write.
        int saves;  // at the record's start-up
    };
    const Case cases[] = {
        {"first start", std::nullopt, true, 2},
        {"tutorial never closed", Stored{.tutorialEnd = false}, true, 0},
        {"tutorial closed", Stored{.tutorialEnd = true}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootFixture f(c.stored);
        engine::GameObject* logo = f.Find("BootCanvas/Logo");
        engine::GameObject* opening = f.Find("BootCanvas/Opening");
        ASSERT_TRUE(logo && opening);
        EXPECT_FALSE(logo->activeSelf());

        f.world.Frames(1);
        EXPECT_TRUE(logo->activeSelf()) << "the logo shows from the first frame";
        EXPECT_FALSE(opening->activeSelf());
        // 239 more frames end at frame 240, the last one before the record is read, so nothing may
        // be logged or saved yet.
        f.world.Frames(static_cast<int>(kRecordFrame) - 2);
        EXPECT_TRUE(FramesOf(f, "log", "text", "SaveLoadSystem").empty());
        EXPECT_EQ(f.Count("pref"), 0);

        f.world.Frames(1);
        EXPECT_EQ(FramesOf(f, "log", "text", "SaveLoadSystem"), std::vector<std::uint64_t>{kRecordFrame});
        EXPECT_EQ(f.Count("pref"), c.saves);
        EXPECT_EQ(opening->activeSelf(), c.opening);

        // The loader starts when the record is read if there is no opening, otherwise when the
        // opening ends. With the 15-frame cover fade and the two-frame gap, the loads are due at
        // frames 256 and 258, or 1456 and 1458.
        const std::uint64_t transition = c.opening ? kOpeningEndFrame : kRecordFrame;
        if (c.opening) {
            // 1199 frames reach frame 1440, where the opening must still be up; the single frame
            // after it must hide it.
            f.world.Frames(static_cast<int>(kOpeningEndFrame - kRecordFrame) - 1);
            EXPECT_TRUE(opening->activeSelf()) << "20 s of opening";
            f.world.Frames(1);
            EXPECT_FALSE(opening->activeSelf());
        }
        EXPECT_TRUE(SceneLaunchSystem::get->IsRoutineRunning("Transitions"));
        EXPECT_TRUE(f.Find("LoadingCanvas/LoadingCover")->activeSelf()) << "the cover is up";

        f.UntilMenu();
        // The cover fades in, then the menu and the game come one after the other.
        EXPECT_EQ(FramesOf(f, "scene", "op", "load"),
                  (std::vector<std::uint64_t>{transition + kCoverFrames, transition + kCoverFrames + 2}));
        // The boot scene's own load is absent here because the fixture cleared the trace after it.
        std::vector<std::string> order;
        for (const Json& e : f.Events("scene"))
            order.push_back(e["op"].get<std::string>() + " " + e["name"].get<std::string>());
        EXPECT_EQ(order,
                  (std::vector<std::string>{"load Menu", "activate Menu", "load Game", "activate Game"}));
        EXPECT_FALSE(f.Find("LoadingCanvas/LoadingCover")->activeSelf()) << "and the cover is gone";
        ASSERT_NE(MenuUI::get, nullptr);
        // The menu offers the tutorial window in exactly the cases that played the opening.
        EXPECT_EQ(MenuUI::get->winTutorial->gameObject().activeSelf(), c.opening);
        // Index 1 is "activate Menu" in the order checked above. Frame 256 is about 4.27 s and
        // frame 1456 about 24.27 s, hence the tolerance of 0.1.
        const double menuAt = f.Events("scene")[1]["t"].get<double>();
        EXPECT_NEAR(menuAt, c.opening ? 24.3 : 4.3, 0.1);
    }
}

// With the switch off no play event may occur at all, although SaveLoadSystem logs only at frame
// 241: the stored value has to count from the first frame.
TEST(Boot, TheMusicPlaysFromTheLogosFirstFrameUnlessTheSavedSwitchIsOff) {
    struct Case {
        const char* name;
        std::optional<Stored> stored;
        bool music;
    };
    const Case cases[] = {
        {"first start", std::nullopt, true},
        {"music on", Stored{.bgmSW = true}, true},
        {"music off", Stored{.bgmSW = false}, false},
        {"music off, tutorial never closed", Stored{.tutorialEnd = false, .bgmSW = false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootFixture f(c.stored);
        f.UntilMenu();
        // Once, in the menu's mood, and not again when the menu comes.
        EXPECT_EQ(FramesOf(f, "music", "op", "play"),
                  c.music ? std::vector<std::uint64_t>{1} : std::vector<std::uint64_t>{});
        for (const Json& e : f.Events("music")) EXPECT_EQ(e["pitch"], 0.6) << e.dump();
        ASSERT_NE(AudioAssets::get, nullptr);
        // Checks the source itself as well, since a play event alone would not show that the music
        // is still running once the menu is up.
        EXPECT_EQ(AudioAssets::get->audioBGM->isPlaying(), c.music);
    }
}

TEST(Boot, AFirstStartLeavesTheFirstRunRecordWithTheAppsVersion) {
    BootFixture f;
    f.world.Frames(static_cast<int>(kRecordFrame));
    const std::vector<Json> saves = f.Events("pref");
    // Must stop the test on a mismatch, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_EQ(saves.size(), 2u);
    const Json record = Json::parse(saves.back()["value"].get<std::string>());
    // Json is an ordered_json, whose objects compare key by key in order, so the saved keys must
    // also follow the order RecordText writes.
    EXPECT_EQ(record, Json::parse(BootFixture::RecordText(Stored{.tutorialEnd = false})));
    EXPECT_EQ(Json::parse(saves.front()["value"].get<std::string>())["version"], "")
        << "the reset saves first";
}

TEST(Boot, TheLogoAndTheOpeningRaiseTheirClipEventsToAnimEvent) {
    BootFixture f;
    engine::GameObject* logo = f.Find("BootCanvas/Logo");
    engine::GameObject* opening = f.Find("BootCanvas/Opening");
    ASSERT_TRUE(logo && opening && logo->GetComponent<AnimEvent>() && opening->GetComponent<AnimEvent>());
    // The probes sit on the same objects as AnimEvent and are added before any frame runs, so no
    // clip event is missed.
    auto& logoEvents = logo->AddComponent<EventProbe>();
    auto& openingEvents = opening->AddComponent<EventProbe>();
    // Runs through the frame in which the opening ends, so that its closing event is included.
    f.world.Frames(static_cast<int>(kOpeningEndFrame));
    EXPECT_EQ(logoEvents.functions, std::vector<std::string>{"OnComplete_Logo"});
    // The knock of the shelf bottles comes with the last round.
    EXPECT_EQ(openingEvents.functions,
              (std::vector<std::string>{"ReturnEvent", "ReturnEvent", "VelocityEvent", "TorqueEvent",
                                        "Tutorial_Exit", "OnComplete_Opening"}));
    EXPECT_EQ(logo->GetComponent<AnimEvent>()->core.get(), Core::get) << "found on the object named Core";
}

TEST(Boot, TheLogoHidesItselfAfterItsAnimation) {
    BootFixture f(Stored{});
    engine::GameObject* content = f.Find("BootCanvas/Logo/Content");
    ASSERT_NE(content, nullptr);
    f.world.Frames(static_cast<int>(kRecordFrame));
    EXPECT_TRUE(content->activeInHierarchy()) << "still up while the cover fades in";
    // Half a second is 30 frames, twice the cover's fade, so the cover is fully black by then.
    f.world.Seconds(0.5);
    EXPECT_FALSE(content->activeInHierarchy()) << "gone behind the black cover";
}

// On a later start the menu comes in behind the loader's cover: no frame in which any of the
// menu shows through the cover may still show the logo behind it.
TEST(Boot, NoFrameShowsTheLogoBehindTheMenu) {
    BootFixture f(Stored{});
    engine::GameObject* content = f.Find("BootCanvas/Logo/Content");
    engine::GameObject* cover = f.Find("LoadingCanvas/LoadingCover");
    ASSERT_TRUE(content && cover);
    // Counts the frames that were really tested; without it the loop would pass even if the menu
    // never came.
    int menuFrames = 0;
    // 60 frames past the record leave time for the cover to fade in, both scenes to load and the
    // cover to clear.
    for (int frame = 0; frame < static_cast<int>(kRecordFrame + 4 * kCoverFrames); ++frame) {
        f.world.Frames(1);
        const auto* shade = cover->GetComponent<engine::Image>();
        // The menu can be seen once it exists and the cover is either inactive or not fully
        // opaque.
        const bool menuSeen = MenuUI::get && (!cover->activeInHierarchy() || shade->color.a < 1);
        if (!menuSeen) continue;
        ++menuFrames;
        EXPECT_FALSE(content->activeInHierarchy()) << "the logo shows behind the menu in frame " << frame + 1;
    }
    EXPECT_GT(menuFrames, 0) << "the menu never showed";
}
