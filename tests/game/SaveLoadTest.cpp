/*
 * Runs the save start-up routine and the save and load calls against a headless world, then checks
 * four kinds of evidence: the stored JSON text, the live record, the hook counters and the
 * recorded log. The usual path is to author a record, seed a stored text, call Boot and compare.
 * Seeding clears the recorded preference writes, so the writes counted afterwards come from the
 * code under test, in order. Stored texts are compared byte for byte, which makes member order and
 * number format part of what is checked. The tests on restarts, write failures and damaged files
 * use real folders, so that what reaches the disk is checked too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/platform/Application.h"
#include "game/core/RecordText.h"
#include "scenes/Scenes.h"
#include "tests/engine/TempFolder.h"
#include "tests/game/BuiltScene.h"
#include "tests/game/SaveFixture.h"

using engine::Application;
namespace fs = std::filesystem;

namespace {

// Root ignores permissions, so then a regular file stands where the folder should be.
void MakeUnwritable(const fs::path& folder) {
    if (geteuid() == 0) {
        // The folder has to go first, because a file cannot be created where a directory stands.
        // Whatever was saved in it is lost, so a later save has to write the complete file again.
        fs::remove_all(folder);
        WriteBytes(folder, "not a folder");
    } else {
        // Without the write bit no entry can be created, renamed or removed in the folder, while
        // files already there can still be read.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
}

// Undoes MakeUnwritable and must take the same branch. For root it leaves nothing at the path at
// all, so the next save also has to create the folder.
void MakeWritable(const fs::path& folder) {
    if (geteuid() == 0)
        fs::remove(folder);
    else
        fs::permissions(folder, fs::perms::owner_all);
}

// The record as the preference file in FOLDER holds it, read on its own.
SerializedData StoredRecord(const fs::path& folder) {
    SerializedData stored;
    // A second store opened on the same folder shows what reached the disk, not what the running
    // game's store holds in memory.
    engine::PreferenceStore prefs(folder / "preferences.json");
    // These are EXPECT checks: a problem fails the test, but the function still returns the record
    // with whatever was read.
    EXPECT_TRUE(prefs.TakeProblems().empty());
    EXPECT_TRUE(ReadRecordText(prefs.GetString("saveFile"), stored).empty());
    return stored;
}

// A returning player's record, stored by app version VERSION.
std::string PlayerText(const std::string& version) {
    // Member order and number format match what a save writes, so a test can compare this text
    // with a saved one directly. 0.5 and 0.25 are exact in binary and come back unchanged.
    return R"({"money":340,"bestMoney":500,"character_B_AlreadySpenty":20,"character_C_AlreadySpenty":30,"version":")" +
           version +
           R"(","tutorialEnd":true,"language":"fr","bgmSW":false,"bgmValue":0.5,"soundSW":true,"soundValue":0.25,"shockSW":false})";
}

// Reads the live record before anything else runs in the first frame.
class RecordReader : public engine::ComponentOf<RecordReader> {
public:
    // Stays -1 if Start never runs, so a reader that was not started cannot pass for one that saw
    // a real amount.
    int moneySeen = -1;
    void Start() override { moneySeen = SaveLoadSystem::get->data->money; }
};

}  // namespace

TEST(SaveLoad, FirstStartResetsSavesAndThenStampsTheVersion) {
    SaveFixture f;
    // Boot returns whether the routine is still running, so false means Init finished without
    // waiting for a frame.
    EXPECT_FALSE(f.Boot()) << "the routine ends in the frame it was started";

    EXPECT_EQ(f.firstOpens, 1);
    EXPECT_EQ(f.updates, 0);
    const std::string v = Application::version();
    // FirstOpenGame saves the reset record, then the store saves it with the app version.
    EXPECT_EQ(f.Writes(), (std::vector<std::string>{FreshText(""), FreshText(v)}));
    // Both writes go to the same key, so the store ends up with the second text, the one that
    // carries the version.
    EXPECT_EQ(f.prefs().GetString("saveFile"), FreshText(v));
    EXPECT_EQ(f.record->version, v);
    EXPECT_TRUE(f.Logged("warning").empty());
}

TEST(SaveLoad, FirstStartKeepsWhatTheResetLeavesAlone) {
    // The author function runs while the scene is built, before Boot. With nothing seeded this is
    // a first start, and the reset turns money 9 into 0, character_B_AlreadySpenty 4 into 0 and
    // tutorialEnd into false, while best money, language and both volumes stay.
    SaveFixture f([](SerializedData& r) {
        r.money = 9;
        r.bestMoney = 5;
        r.character_B_AlreadySpenty = 4;
        r.tutorialEnd = true;
        r.language = "ja";
        r.bgmValue = 0.1f;
        r.soundValue = -2.5f;
    });
    f.Boot();
    EXPECT_EQ(
        f.prefs().GetString("saveFile"),
        R"({"money":0,"bestMoney":5,"character_B_AlreadySpenty":0,"character_C_AlreadySpenty":0,"version":")" +
            Application::version() +
            R"(","tutorialEnd":false,"language":"ja","bgmSW":true,"bgmValue":0.1,"soundSW":true,"soundValue":-2.5,"shockSW":true})");
}

TEST(SaveLoad, ALaterStartWithTheSameVersionLoadsAndSavesNothing) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("siptoss-restart-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would hold a save, and the first start
    // below would no longer be a first start.
    std::filesystem::remove_all(folder);
    engine::EngineSettings settings;
    settings.saveDir = folder;
    {
        // The inner block destroys this world before the next one opens the folder, so the second
        // fixture can take its values only from the disk, as after a restart.
        SaveFixture first({}, settings);
        first.Boot();
        first.record->money = 120;
        first.record->tutorialEnd = true;
        // Boot has already stamped the app version into the record, so this save stores a matching
        // version along with the progress.
        first.store->DoSave();
    }
    {
        SaveFixture later({}, settings);
        EXPECT_FALSE(later.Boot());
        EXPECT_EQ(later.firstOpens, 0);
        EXPECT_EQ(later.updates, 0);
        EXPECT_TRUE(later.WrittenKeys().empty()) << "nothing is written on a start with the same version";
        EXPECT_EQ(later.record->money, 120);
        EXPECT_TRUE(later.record->tutorialEnd);
        EXPECT_TRUE(later.record->bgmSW);
    }
    std::filesystem::remove_all(folder);
}

TEST(SaveLoad, AnyOtherStoredVersionRunsTheUpdateHookAndKeepsProgress) {
    const std::string app = Application::version();
    // An older version, a newer one, an empty one and one with a trailing space all count as
    // different: the match is exact and has no order. The empty one also shows that a stored text
    // without a version is an update, not a first start.
    const std::vector<std::string> storedVersions = {"0.0.1", "99.0.0", "", app + " "};
    for (const std::string& stored : storedVersions) {
        SCOPED_TRACE("stored version \"" + stored + "\"");
        SaveFixture f;
        f.Seed(PlayerText(stored));
        EXPECT_FALSE(f.Boot());
        EXPECT_EQ(f.updates, 1);
        EXPECT_EQ(f.firstOpens, 0);
        // One write in total, and it differs from the seeded text in the version alone, so every
        // progress member survived the update.
        EXPECT_EQ(f.Writes(), (std::vector<std::string>{PlayerText(app)}));
    }
}

TEST(SaveLoad, AMissingMemberKeepsTheAuthoredValue) {
    // Both values are tried, so a fixed default for the missing member would fail in one of the
    // two rounds.
    for (const bool authored : {true, false}) {
        SaveFixture f([&](SerializedData& r) { r.shockSW = authored; });
        f.Seed(R"({"money":77,"version":")" + Application::version() + R"(","bgmSW":true,"soundSW":true})");
        f.Boot();
        EXPECT_EQ(f.record->shockSW, authored);
        EXPECT_EQ(f.record->money, 77);
        // The stored version matches, and a missing member alone is no reason to write the record
        // back.
        EXPECT_TRUE(f.WrittenKeys().empty());
    }
}

TEST(SaveLoad, UnknownMembersAreIgnoredAndDroppedByTheNextSave) {
    SaveFixture f;
    const std::string v = Application::version();
    // The nested object has a money member of its own. The record must take 12 from the top level
    // and not 99 from inside.
    f.Seed(R"({"coins":5,"money":12,"nested":{"money":99,"list":[1,2]},"version":")" + v +
           R"(","bgmSW":true,"soundSW":true,"shockSW":true,"extra":null})");
    f.Boot();
    EXPECT_EQ(f.record->money, 12);
    EXPECT_TRUE(f.Logged("warning").empty());
    EXPECT_FALSE(f.prefs().HasKey("saveFile.unreadable"));
    // The save builds its text from the record's own members, so "coins", "nested" and "extra"
    // have nowhere to survive.
    f.store->DoSave();
    EXPECT_EQ(
        f.Writes(),
        (std::vector<std::string>{
            R"({"money":12,"bestMoney":0,"character_B_AlreadySpenty":0,"character_C_AlreadySpenty":0,"version":")" +
            v +
            R"(","tutorialEnd":false,"language":"","bgmSW":true,"bgmValue":0,"soundSW":true,"soundValue":0,"shockSW":true})"}));
}

TEST(SaveLoad, TheRecordHoldsItsAuthoredValuesUntilInitRuns) {
    SaveFixture f([](SerializedData& r) { r.money = 3; });
    f.Seed(PlayerText(Application::version()));
    auto& reader = f.world.world().CreateObject("Reader").AddComponent<RecordReader>();
    // The routine is started by Boot and not by the scene, so this frame runs Start on the reader
    // while the record still holds the authored 3.
    f.world.Frames(1);
    EXPECT_EQ(reader.moneySeen, 3);
    f.Boot();
    EXPECT_EQ(f.record->money, 340);
}

TEST(SaveLoad, FloatsRoundTripExactly) {
    // Each float is written with few digits that still read back to the same value: 0.1f as 0.1,
    // and FLT_MAX with the eight digits it needs.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1e-7f, "1e-07"},
        {1e20f, "1e+20"},
        {FLT_MAX, "3.4028235e+38"},
        {16777216.0f, "16777216"},
    };
    for (const auto& [value, written] : cases) {
        SCOPED_TRACE(written);
        SaveFixture f;
        f.record->bgmValue = value;
        f.store->DoSave();
        const std::string text = f.prefs().GetString("saveFile");
        // The comma closes the match. Without it, looking for 0 would also accept 0.1.
        EXPECT_NE(text.find("\"bgmValue\":" + written + ","), std::string::npos) << text;
        // 42 is not among the cases, so a load that leaves the member untouched fails the next
        // check.
        f.record->bgmValue = 42;
        f.store->DoLoad();
        EXPECT_EQ(f.record->bgmValue, value);
        EXPECT_TRUE(f.Logged("warning").empty());
    }
}

TEST(SaveLoad, ANonFiniteFloatIsStoredAsZeroWithAWarning) {
    SaveFixture f;
    // JSON has no way to write NaN, so the save has to put something else in its place and say
    // which member it was.
    f.record->soundValue = std::numeric_limits<float>::quiet_NaN();
    f.store->DoSave();
    EXPECT_NE(f.prefs().GetString("saveFile").find("\"soundValue\":0,"), std::string::npos);
    ASSERT_EQ(f.Logged("warning").size(), 1u);
    EXPECT_NE(f.Logged("warning")[0].find("\"soundValue\""), std::string::npos);
}

TEST(SaveLoad, ABadMemberOrABreakInTheTextCostsOnlyWhatItSpoils) {
    struct Case {
        const char* name;
        std::string stored;
        int money, bestMoney;  // the record after the boot
        bool bgmSW;
        const char* logged;  // part of the warning
    };
    // The 60000 bytes stay below the 65536 that a kept copy may hold, even with the members
    // wrapped around them in one row, so the checks below can compare the copy with the whole
    // text.
    const std::string deep = std::string(30000, '[') + std::string(30000, ']');
    // The record starts as money 5, best 6, music on, version "old".
    const std::vector<Case> cases = {
        {"cut off after a member", R"({"money":12,"bestMoney":)", 12, 6, true, "cut off after byte 24"},
        {"cut off in a number", R"({"bestMoney":80,"money":12)", 5, 80, true, "cut off"},
        {"a missing comma", R"({"bestMoney":80,"money":12 "bgmSW":false})", 5, 80, true,
         "unexpected character at byte 28"},
        {"trailing garbage", R"({"money":12} and more)", 12, 6, true, "8 bytes after the end"},
        {"an array", "[1,2,3]", 5, 6, true, "not a JSON object"},
        {"deep nesting", deep, 5, 6, true, "not a JSON object"},
        {"deep nesting in a member", R"({"money":)" + deep + R"(,"bestMoney":80})", 5, 80, true,
         "\"money\" should be"},
        {"a huge exponent", R"({"money":1e400,"bestMoney":80})", 5, 80, true, "is 1e400"},
        {"a 400-digit integer", R"({"bestMoney":80,"money":)" + std::string(400, '9') + "}", 5, 80, true,
         "\"money\" should be"},
        {"a lone surrogate", R"({"version":"\ud800","money":12,"bestMoney":80})", 12, 80, true,
         "\"version\" holds a string that cannot be decoded"},
        {"a name that does not decode", R"({"\udbff":1,"money":12})", 12, 6, true, "name cannot be decoded"},
        {"money as text", R"({"money":"lots","bestMoney":80,"bgmSW":false})", 5, 80, false,
         "\"money\" should be a whole number"},
        {"money beyond int", R"({"money":1e20,"bestMoney":80})", 5, 80, true, "is 1e20"},
        {"money above INT_MAX", R"({"money":3000000000,"bestMoney":80})", 5, 80, true, "is 3000000000"},
        {"money below INT_MIN", R"({"money":-3000000000,"bestMoney":80})", 5, 80, true, "is -3000000000"},
        {"money with a fraction", R"({"money":12.5,"bestMoney":80})", 5, 80, true, "is 12.5"},
        {"money with a leading zero", R"({"money":012,"bestMoney":80})", 5, 80, true, "is 012"},
        {"bgmSW as a number", R"({"money":12,"bestMoney":80,"bgmSW":0})", 12, 80, true,
         "\"bgmSW\" should be true or false"},
        {"bgmSW misspelt", R"({"money":12,"bgmSW":flase,"bestMoney":80})", 12, 80, true, "is flase"},
        {"bgmValue beyond float", R"({"money":12,"bgmValue":1e39})", 12, 6, true,
         "\"bgmValue\" should be a number"},
        {"version as a number", R"({"money":12,"version":3})", 12, 6, true,
         "\"version\" should be a text string"},
        {"two bad members", R"({"money":null,"bestMoney":true,"bgmSW":false})", 5, 6, false,
         "\"bestMoney\" should be"},
    };
    // Members that can be read are kept on both sides of a bad one. A number counts only when a
    // comma or brace follows it: in {"bestMoney":80,"money":12 the 12 could be the start of a
    // longer number, so money stays 5 while best money becomes 80. Byte positions in the warnings
    // count from 1: the quote that opens "bgmSW" after the missing comma is byte 28.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFixture f([](SerializedData& r) {
            r.money = 5;
            r.bestMoney = 6;
            r.bgmSW = true;
            // No row stores a usable version, so "old" remains after the load, differs from the
            // app version and makes each row go through the version save.
            r.version = "old";
        });
        f.Seed(c.stored);
        EXPECT_FALSE(f.Boot()) << "the boot goes on";
        EXPECT_EQ(f.record->money, c.money);
        EXPECT_EQ(f.record->bestMoney, c.bestMoney);
        EXPECT_EQ(f.record->bgmSW, c.bgmSW);
        EXPECT_EQ(f.record->version, Application::version());
        EXPECT_EQ(f.prefs().GetString("saveFile.unreadable"), c.stored);
        // The text is set aside before the version save replaces it.
        EXPECT_EQ(f.WrittenKeys(), (std::vector<std::string>{"saveFile.unreadable", "saveFile"}));
        const auto warnings = f.Logged("warning");
        // One warning covers the whole text, even with two bad members. It must be an ASSERT
        // because the next lines index the first entry.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("kept under \"saveFile.unreadable\""), std::string::npos) << warnings[0];
    }
}

TEST(SaveLoad, AnEmptyStoredTextNeverReplacesAnEarlierKeptCopy) {
    SaveFixture f([](SerializedData& r) { r.money = 5; });
    // Set before Seed, which clears the recorded writes, so this earlier copy is not counted among
    // the keys written by the boot.
    f.prefs().SetString("saveFile.unreadable", "{\"money\":1");
    f.Seed("");
    f.Boot();
    EXPECT_EQ(f.prefs().GetString("saveFile.unreadable"), "{\"money\":1");
    // A first start would have reset money to 0. The 5 shows that an empty text under an existing
    // key is not taken for a first start.
    EXPECT_EQ(f.record->money, 5);
    EXPECT_EQ(f.WrittenKeys(), (std::vector<std::string>{"saveFile"}));
    const auto warnings = f.Logged("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("empty"), std::string::npos) << warnings[0];
}

TEST(SaveLoad, AnUnreadableTextFarLargerThanARecordIsKeptInPart) {
    SaveFixture f;
    // The opening part is 25 bytes, so the text is 100025 bytes long and ends inside an unclosed
    // string. Money comes before the break and is still read.
    const std::string stored = R"({"money":12,"bestMoney":")" + std::string(100000, 'x');
    f.Seed(stored);
    f.Boot();
    EXPECT_EQ(f.record->money, 12);
    EXPECT_EQ(f.prefs().GetString("saveFile.unreadable"), stored.substr(0, 65536));
    const auto warnings = f.Logged("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("first 65536 bytes of the stored text (100025 in all)"), std::string::npos)
        << warnings[0];
}

TEST(SaveLoad, TheRecordRelaysReachTheControllerOnItsParent) {
    SaveFixture f;
    std::vector<std::string> order;
    f.world.engine->trace.ClearRecorded();
    // Removes the fixture's own hook, so the event runs just the one added below and no reset
    // touches the record.
    f.store->firstOpenEvent.Clear();
    f.store->firstOpenEvent.Add([&] { order.push_back("hook"); });
    f.record->FirstEvent();
    // The emptiness check is needed because back() on an empty vector is undefined. A missing log
    // line then shows up as "" in the comparison.
    order.push_back(f.Logged("debug").empty() ? "" : f.Logged("debug").back());
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "AA"}));

    f.record->money = 31;
    f.record->DoSave();
    // Overwrites the live value, so the 31 expected below can only come from the load. The single
    // write shows that loading stores nothing.
    f.record->money = 0;
    f.record->DoLoad();
    EXPECT_EQ(f.record->money, 31);
    EXPECT_EQ(f.Writes().size(), 1u);
}

TEST(SaveLoad, ARecordWithoutAControllerAboveItIsNamedWhenItsSceneIsBuilt) {
    // The object is created without a parent, so the lookup for the controller has nowhere to go.
    // The message has to name the scene, the component and the object.
    built_scene::ExpectMissingLinks(
        [](engine::Engine& e) { e.world.CreateObject("Loose").AddComponent<SerializedData>(); },
        {"Scene \"Test\": SerializedData on \"Loose\" has no SaveLoadSystem on its parent object"});
}

TEST(SaveLoad, AnUnwritableSaveFolderIsLoggedTheGameGoesOnAndALaterSaveLands) {
    TempFolder folder;
    const fs::path saveDir = folder / "save";
    engine::EngineSettings settings;
    settings.saveDir = saveDir;
    SaveFixture f({}, settings);
    // This boot must come before the folder is blocked: its saves create the folder, which does
    // not exist yet and whose permissions are changed next.
    f.Boot();
    MakeUnwritable(saveDir);
    f.world.engine->trace.ClearRecorded();

    f.record->money = 40;
    f.store->DoSave();
    // No frame runs between the save and this check, so an error reported a frame later would fail
    // here.
    auto errors = f.Logged("error");
    ASSERT_EQ(errors.size(), 1u) << "told at once, in the frame of the save";
    EXPECT_NE(errors[0].find("cannot save"), std::string::npos) << errors[0];
    f.record->money = 50;
    f.store->DoSave();
    // Gives any delayed report time to appear before the errors are counted again.
    f.world.Frames(30);
    EXPECT_EQ(f.Logged("error").size(), 1u) << "one error per failure streak";
    EXPECT_EQ(f.record->money, 50);

    MakeWritable(saveDir);
    f.record->money = 60;
    f.store->DoSave();
    // The log was not cleared since the first failure, so a count of 1 means the successful save
    // added no error.
    EXPECT_EQ(f.Logged("error").size(), 1u);
    EXPECT_EQ(StoredRecord(saveDir).money, 60);
}

TEST(SaveLoad, ASaveFileOfGarbageAFolderOrNothingBootsToAPlayableGame) {
    // make puts the damaged item where the preference file belongs, and kept checks what was set
    // aside after the run.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<void(const fs::path& aside)> kept;
    };
    // The length is given because the first byte is zero: built from a plain C string, the text
    // would be empty.
    const std::string garbage("\x00\x01{\"saveFile\": 12 \xff garbage", 27);
    const std::vector<Case> cases = {
        {"garbage", [&](const fs::path& file) { WriteBytes(file, garbage); },
         [&](const fs::path& aside) { EXPECT_EQ(ReadBytes(aside), garbage); }},
        {"a folder",
         [](const fs::path& file) {
             fs::create_directory(file);
             WriteBytes(file / "inside", "kept");
         },
         [](const fs::path& aside) { EXPECT_EQ(ReadBytes(aside / "inside"), "kept"); }},
        {"an empty file", [](const fs::path& file) { WriteBytes(file, ""); },
         [](const fs::path& aside) { EXPECT_FALSE(fs::exists(aside)) << "nothing to keep"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "preferences.json";
        c.make(file);
        engine::EngineSettings settings;
        settings.saveDir = folder.Path();
        settings.seed = 5;
        testing_support::HeadlessWorld w(settings);
        scenes::RegisterAll(w.engine->scenes());
        scenes::OpenStartScenes(*w.engine);
        AutoplayOptions options;
        options.miss = 2;
        options.runs = 1;
        Autoplay bot(*w.engine, options);
        w.engine->onEvents.push_back([&](engine::PlatformEvents& events) { bot.Feed(events); });
        // The limit of 7200 frames ends the loop if the bot gets stuck, and the check below then
        // fails instead of the test hanging.
        for (int frame = 0; frame < 60 * 120 && !bot.Finished(); ++frame) w.Frames(1);

        ASSERT_TRUE(bot.Finished()) << "a run is played to its end";
        EXPECT_EQ(SaveLoadSystem::get->data->money, 10);
        EXPECT_EQ(StoredRecord(folder.Path()).money, 10);
        // The name set aside is the full file name with a suffix, here preferences.json.corrupt-1.
        c.kept(file.string() + ".corrupt-1");
        // Counts just the errors that mention the file's path, so other errors do not matter. The
        // empty file is reported once as well, although no copy of it is kept.
        int errors = 0;
        for (const auto& e : w.engine->trace.Events("log"))
            errors += e["level"] == "error" &&
                      e["text"].get<std::string>().find(file.string()) != std::string::npos;
        EXPECT_EQ(errors, 1);
    }
}
