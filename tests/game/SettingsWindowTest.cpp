/*
 * Drives the settings window as a player would and checks what each button does to the saved
 * record, the sounds, the vibration and the links. The fixture boots the game to its menu, taps
 * the window open and clears the trace, so a test then presses a button and counts the events that
 * followed. Two more groups check that a setting survives into the next start on the same save
 * folder, and how the link addresses are read from the settings file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/ui/MenuUI_Setting.h"
#include "game/ui/UiLib.h"
#include "scenes/LinkPages.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/BootFixture.h"

using boot_test::BootFixture;
using boot_test::Json;
using boot_test::Stored;

namespace {

constexpr engine::Color kOn = engine::Color::White();
// Tests compare colours for equality with these two, so a new shade for a switched-off setting has
// to be changed here as well.
constexpr engine::Color kOff{0.23f, 0.23f, 0.23f, 1};

// A later start with the menu up and the settings window opened through its control.
class SettingsWindow : public ::testing::Test {
protected:
    explicit SettingsWindow(Stored stored = {}, const std::filesystem::path& saveDir = {})
        : f(stored, saveDir) {}
    void SetUp() override {
        f.UntilMenu();
        f.Tap("Settings");
        // Lets the opening zoom finish, as UiLib::isTrigger is true again only after it.
        f.world.Seconds(0.4);
        window =
            f.Find("SettingsWindow") ? f.Find("SettingsWindow")->GetComponent<MenuUI_Setting>() : nullptr;
        ASSERT_NE(window, nullptr);
        record = SaveLoadSystem::get->data.get();
        // Comes last, so that the events of booting and opening are not counted by the tests.
        f.Forget();
    }
    // Taps a button of the window and lets its frame pass.
    void Press(const char* command) {
        f.Tap(std::string("SettingsWindow/") + command);
        f.world.Frames(1);
    }
    // Lists the recorded events in order by kind, with a sound's name added, as in "url" then
    // "sound sound_Button". Debug log lines are left out so that they can't upset an exact
    // comparison.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Json& e : f.world.engine->trace.Events()) {
            const std::string kind = e["kind"].get<std::string>();
            if (kind == "log" && e["level"] == "debug") continue;
            kinds.push_back(kind == "sound" ? "sound " + e["name"].get<std::string>() : kind);
        }
        return kinds;
    }
    int Saves() const { return f.Count("pref", "key", "saveFile"); }

    BootFixture f;
    MenuUI_Setting* window = nullptr;
    SerializedData* record = nullptr;
};

}  // namespace

TEST_F(SettingsWindow, OpensOverItsBackdropWithTheSwitchesColouredAndTheBannerHidden) {
    EXPECT_TRUE(window->gameObject().activeSelf());
    EXPECT_TRUE(window->alpha->gameObject().activeSelf());
    EXPECT_TRUE(UiLib::isTrigger) << "the gate opens when the zoom ends";
    // The list holds addresses of the window's fields, hence the double step to reach a colour.
    for (const auto* image : {&window->bgmImage, &window->soundImage, &window->shockImage})
        EXPECT_EQ((*image)->color, kOn);
    Press("Sound");
    EXPECT_EQ(window->soundImage->color, kOff);
    EXPECT_EQ(f.Count("ad", "op", "hide"), 1) << "the banner is hidden at every refresh";

    f.Tap("SettingsWindow/Close");
    f.world.Seconds(0.4);
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_FALSE(window->alpha->gameObject().activeSelf());
    EXPECT_TRUE(UiLib::isTrigger);
}

TEST_F(SettingsWindow, SoundOffPlaysNoButtonSoundForThatPressAndOnPlaysOne) {
    // The switch must flip before the button sound is played: turning sound off silences its own
    // press, and turning it on is heard. The counts below add up over both presses, because
    // nothing is cleared between them.
    Press("Sound");
    EXPECT_FALSE(record->soundSW);
    EXPECT_EQ(f.Count("sound", "name", "sound_Button"), 0);
    EXPECT_EQ(Saves(), 1);
    Press("Sound");
    EXPECT_TRUE(record->soundSW);
    EXPECT_EQ(f.Count("sound", "name", "sound_Button"), 1);
    EXPECT_EQ(Saves(), 2);
}

TEST_F(SettingsWindow, VibrationOnVibratesOnceAndOffDoesNot) {
    Press("Shock");
    EXPECT_FALSE(record->shockSW);
    EXPECT_EQ(f.Count("haptic"), 0);
    EXPECT_EQ(window->shockImage->color, kOff);
    Press("Shock");
    EXPECT_TRUE(record->shockSW);
    // Still 1 over both presses, since only the one that switches vibration on vibrates.
    EXPECT_EQ(f.Count("haptic", "type", "vibrate"), 1);
    EXPECT_EQ(Saves(), 2);
}

TEST_F(SettingsWindow, ALinkReportsItsEventBeforeThePageOpensAndTheStorePageReportsNone) {
    const scenes::LinkPages pages = scenes::ReadLinkPages();
    struct Case {
        const char* command;
        const char* event;  // none for the store page
        std::string page;
    };
    const Case cases[] = {{"FB", "app_touch_fb", pages.facebook},
                          {"IG", "app_touch_ig", pages.instagram},
                          {"TWITTER", "app_touch_twitter", pages.twitter},
                          {"Evaluation", nullptr, pages.store}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        f.Forget();
        Press(c.command);
        std::vector<std::string> expected;
        if (c.event) expected.push_back("analytics");
        // For FB this expects analytics, url, sound; for Evaluation only url, sound. As the whole
        // list is compared, a link press that also saved the record would fail too.
        expected.insert(expected.end(), {"url", "sound sound_Button"});
        EXPECT_EQ(Kinds(), expected);
        if (c.event) {
            EXPECT_EQ(f.Events("analytics")[0]["name"], c.event);
        }
        ASSERT_EQ(f.Count("url"), 1);
        EXPECT_EQ(f.Events("url")[0]["url"], c.page);
        EXPECT_EQ(f.world.backend->OpenedUrls().back(), c.page);
    }
}

TEST_F(SettingsWindow, AnUnknownOrMissingCommandOnlyPlaysTheButtonSound) {
    for (const char* command : {"", "bgm", "Bgm ", "Unknown"}) {
        SCOPED_TRACE(command);
        f.Forget();
        // Called directly because no button carries these commands. "bgm" and "Bgm " show that the
        // match is exact in case and spacing.
        window->TouchButtonEvent(command);
        EXPECT_EQ(Kinds(), std::vector<std::string>{"sound sound_Button"});
    }
    EXPECT_TRUE(record->bgmSW && record->soundSW && record->shockSW);
}

TEST_F(SettingsWindow, AnAddressThatIsNotAWebPageIsRefused) {
    // In turn: plain http, another scheme, a space in the host, a trailing newline and no address.
    // Each must be refused with exactly one warning or error.
    for (const char* address :
         {"http://example.com", "file:///etc/passwd", "https://a b", "https://x\n", ""}) {
        SCOPED_TRACE(address);
        // The window reads its field at the time of the press, so it can be changed while the
        // window is open.
        window->facebookPage = address;
        f.Forget();
        Press("FB");
        EXPECT_EQ(f.Count("url"), 0);
        EXPECT_EQ(f.Count("log", "level", "warning") + f.Count("log", "level", "error"), 1);
    }
    EXPECT_TRUE(f.world.backend->OpenedUrls().empty());
}

namespace {
// Settings saved on one start, read by the next, both on one save folder.
class SettingsAcrossStarts : public ::testing::Test {
protected:
    // Belongs to the fixture, so it outlives both starts. Each start sits in its own block, which
    // shuts the first down before the second opens the same folder.
    TempFolder folder;
};
}  // namespace

TEST_F(SettingsAcrossStarts, MusicSwitchedOffStopsAtOnceAndStaysOffFromTheNextStartsFirstNote) {
    {
        BootFixture f(Stored{}, folder.Path());
        f.UntilMenu();
        ASSERT_EQ(f.Count("music", "op", "play"), 1);
        f.Tap("Settings");
        f.world.Seconds(0.4);
        f.Forget();
        // Uses Tap and not a press with a further frame, so the stop must already be recorded when
        // the tap returns.
        f.Tap("SettingsWindow/Bgm");
        EXPECT_EQ(f.Count("music", "op", "stop"), 1) << "stopped in the frame of the press";
        EXPECT_FALSE(SaveLoadSystem::get->data->bgmSW);
    }
    {
        BootFixture f({}, folder.Path());
        f.UntilMenu();
        f.world.Seconds(2);
        // Two seconds in the menu without a play event show that the saved switch is obeyed before
        // any music starts, not by stopping it afterwards.
        EXPECT_EQ(f.Count("music", "op", "play"), 0);
        f.Tap("Settings");
        f.world.Seconds(0.4);
        f.Forget();
        f.Tap("SettingsWindow/Bgm");
        ASSERT_EQ(f.Count("music", "op", "play"), 1) << "on again: the piece starts from its beginning";
        // Nothing was playing when the menu came up, so the pitch has to arrive with the play
        // event itself.
        EXPECT_EQ(f.Events("music")[0]["pitch"], 0.6) << "in the menu's mood";
    }
}

TEST(LinkPages, TheGamesSettingsFileGivesTheWindowFourWebPages) {
    BootFixture f(Stored{});
    f.UntilMenu();
    const auto* window = f.Find("MenuCanvas/MenuGroup/SettingsWindow")->GetComponent<MenuUI_Setting>();
    ASSERT_NE(window, nullptr);
    for (const std::string* page :
         {&window->facebookPage, &window->instagramPage, &window->twitterPage, &window->storePage}) {
        EXPECT_TRUE(page->starts_with("https://")) << *page;
    }
    EXPECT_NE(window->facebookPage, window->storePage);
}

TEST(LinkPages, AMissingOrBrokenFileIsLoggedAndLeavesThePagesEmpty) {
    testing_support::HeadlessWorld w;
    TempFolder root;
    std::filesystem::create_directories(root / "data");
    struct Case {
        const char* text;  // nullptr: no file
        int errors;
    };
    // The last case counts 3 errors because instagram and twitter are absent and store is a
    // number. Its facebook entry is valid, which is why that page is not among those checked to be
    // empty.
    for (const Case c : {Case{nullptr, 1}, Case{"{not json", 1}, Case{R"({"links": []})", 1},
                         Case{R"({"links": {"facebook": "https://f", "store": 7}})", 3}}) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        // Clears the file of the previous case; removing one that does not exist is no error.
        std::filesystem::remove(root / "data/settings.json");
        if (c.text) std::ofstream(root / "data/settings.json") << c.text;
        w.engine->trace.ClearRecorded();
        engine::Assets::SetRoot(root.Path());
        const scenes::LinkPages pages = scenes::ReadLinkPages();
        // The asset root is shared by the whole process, so it is put back right after the read,
        // before any check and before later tests load their assets.
        engine::Assets::SetRoot(SIPTOSS_ASSETS_DIR);
        EXPECT_EQ(static_cast<int>(w.engine->trace.Events("log").size()), c.errors);
        EXPECT_TRUE(pages.instagram.empty() && pages.twitter.empty() && pages.store.empty());
    }
}
