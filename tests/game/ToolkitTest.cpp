/*
 * Checks the toolkit's shuffle, its screen-to-GUI conversion and its JSON reading and writing,
 * along with the platform scale factor. The shuffle tests seed the engine's shared random
 * generator first, so their results repeat from run to run. The JSON tests pass a small record
 * through the toolkit, which reaches its fields through the two conversion functions defined
 * beside it. Each test builds its own headless world before calling anything, and the scale factor
 * test builds one per case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/time/Random.h"
#include "game/text/ScaleFactor.h"
#include "game/text/TamrikToolkit.h"
#include "support/HeadlessWorld.h"

using engine::PlatformKind;
using testing_support::HeadlessWorld;

namespace {

TEST(Toolkit, ShufflingZeroOrOneElementsChangesNothingAndDrawsNothing) {
    HeadlessWorld w;
    engine::Random::Seed(11);
    std::vector<int> empty;
    std::vector<int> one{42};
    TamrikToolkit::Shuffle(empty);
    TamrikToolkit::Shuffle(one);
    // The first draw after the shuffles must equal the first draw after a fresh seeding. Had
    // either shuffle used up a number, this would be the second of the sequence, and over so wide
    // a range the two would hardly agree by chance.
    const int afterShuffles = engine::Random::Range(0, 1'000'000);
    engine::Random::Seed(11);
    EXPECT_EQ(engine::Random::Range(0, 1'000'000), afterShuffles) << "the game's draws are untouched";
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(Toolkit, EveryPermutationOfThreeIsEquallyLikely) {
    HeadlessWorld w;
    engine::Random::Seed(5);
    constexpr int kRuns = 30'000;
    std::map<std::array<int, 3>, int> seen;
    int twoSwapped = 0;
    for (int i = 0; i < kRuns; ++i) {
        std::array<int, 3> deck{0, 1, 2};
        TamrikToolkit::Shuffle(deck);
        ++seen[deck];
        std::vector<int> pair{0, 1};
        TamrikToolkit::Shuffle(pair);
        // Adds 1 when the pair came out swapped, which should happen in half of the runs.
        twoSwapped += pair[0] == 1;
    }
    // The loop below visits only the orders that turned up, so a missing one has to be caught
    // here: three elements have 3! = 6 orders.
    ASSERT_EQ(seen.size(), 6u);
    // Four standard deviations of a binomial count around kRuns / 6.
    for (const auto& [permutation, count] : seen) EXPECT_NEAR(count, kRuns / 6, 280);
    // The standard deviation is sqrt(30000 / 4), about 87, so 350 is again roughly four of them
    // around 15000.
    EXPECT_NEAR(twoSwapped, kRuns / 2, 350);
}

TEST(Toolkit, ShuffleKeepsEveryElementAndReplaysWithTheSeed) {
    HeadlessWorld w;
    // Seeds on each call, so a result depends on the seed alone and not on draws made earlier.
    const auto shuffled = [](std::uint64_t seed) {
        engine::Random::Seed(seed);
        // Elements that can only be moved: a shuffle that copied them would not compile.
        std::vector<std::unique_ptr<int>> deck;
        // The values repeat on purpose: 0 occurs eight times and 1 to 6 seven times each.
        // Comparing sorted lists therefore also catches an element that was lost or doubled.
        for (int i = 0; i < 50; ++i) deck.push_back(std::make_unique<int>(i % 7));
        TamrikToolkit::Shuffle(deck);
        std::vector<int> values;
        for (const auto& p : deck) values.push_back(*p);
        return values;
    };
    const std::vector<int> first = shuffled(3);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i) expected.push_back(i % 7);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(shuffled(3), first);
    EXPECT_NE(shuffled(4), first);
}

TEST(Toolkit, ScreenToGuiFlipsYOnTheScreenHeight) {
    HeadlessWorld w;
    w.backend->SetWindowSize({540, 960});
    EXPECT_EQ(TamrikToolkit::ScreenToGUIPoint({10, 0}), (engine::Vec2{10, 960}));
    EXPECT_EQ(TamrikToolkit::ScreenToGUIPoint({10, 960}), (engine::Vec2{10, 0}));
    // Only y is flipped: 1000 - 250 = 750, where the earlier height of 960 would give 710.
    w.backend->SetWindowSize({540, 1000});
    EXPECT_EQ(TamrikToolkit::ScreenToGUIPoint({3, 250}), (engine::Vec2{3, 750}))
        << "the height is read at the call";
}

TEST(Toolkit, ScaleFactorPerPlatform) {
    struct Case {
        PlatformKind platform;
        float dpi;
        float factor;
    };
    // Android and Desktop give dpi / 160, so 480 gives 3, 96 gives 0.6 and an unreported 0 gives
    // 0. IOS gives 1 whatever the dpi.
    const Case cases[] = {
        {PlatformKind::Android, 480, 3}, {PlatformKind::Android, 240, 1.5f}, {PlatformKind::IOS, 480, 1},
        {PlatformKind::IOS, 163, 1},     {PlatformKind::Desktop, 96, 0.6f},  {PlatformKind::Android, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        engine::EngineSettings settings;
        settings.platform = c.platform;
        // The platform is handed over when the world is built, so each case needs a world of its
        // own; the dpi can be set afterwards.
        HeadlessWorld w(settings);
        w.backend->SetScreenDpi(c.dpi);
        EXPECT_EQ(ScaleFactor::GetScaleFactor(), c.factor);
    }
}

struct Record {
    int money = 0;
    std::string name;
    bool on = false;
};
// ordered_json keeps the order of insertion, so this list fixes the order of the fields in the
// text.
void to_json(nlohmann::ordered_json& j, const Record& r) {
    j = nlohmann::ordered_json{{"money", r.money}, {"name", r.name}, {"on", r.on}};
}
// A key that is absent leaves its field alone. The contains checks are required, since operator[]
// on a const object must not be given a missing key. get_to throws when the type does not fit.
void from_json(const nlohmann::ordered_json& j, Record& r) {
    if (j.contains("money")) j["money"].get_to(r.money);
    if (j.contains("name")) j["name"].get_to(r.name);
    if (j.contains("on")) j["on"].get_to(r.on);
}

TEST(Toolkit, RecordsGoToJsonInFieldOrderAndBackOnlyForTheFieldsNamed) {
    Record record{120, "Kim", true};
    EXPECT_EQ(TamrikToolkit::DataToJson(record), R"({"money":120,"name":"Kim","on":true})");

    // An unknown key is passed over without being reported as a problem.
    EXPECT_TRUE(TamrikToolkit::JsonToData(R"({"name":"Lee","extra":1})", record).empty());
    EXPECT_EQ(TamrikToolkit::DataToJson(record), R"({"money":120,"name":"Lee","on":true})");
}

// One member a field cannot take costs that field only; a break in the text costs what follows.
TEST(Toolkit, JsonToDataKeepsOnlyTheFieldsItCannotRead) {
    struct Case {
        const char* text;
        const char* after;
        const char* problem;  // part of the one problem told
    };
    // In the first two cases a good field follows a bad one, either in the text or in from_json,
    // and still arrives. A single from_json call over the whole object would throw at the bad
    // field and skip those after it. In the cut-off text, money was complete before the break and
    // is kept, while on keeps its old true.
    const Case cases[] = {
        {R"({"money":"lots","name":"Lee","on":false})", R"({"money":120,"name":"Lee","on":false})",
         "\"money\" cannot take \"lots\""},
        {R"({"on":false,"name":7})", R"({"money":120,"name":"Kim","on":false})", "\"name\" cannot take 7"},
        {R"({"name":"\ud800","money":5})", R"({"money":5,"name":"Kim","on":true})",
         "\"name\" holds a string that cannot be decoded"},
        {R"({"money":5,"on":fal)", R"({"money":5,"name":"Kim","on":true})", "cut off"},
        {"[1,2]", R"({"money":120,"name":"Kim","on":true})", "not a JSON object"},
        {"", R"({"money":120,"name":"Kim","on":true})", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Record record{120, "Kim", true};
        const std::vector<std::string> problems = TamrikToolkit::JsonToData(c.text, record);
        EXPECT_EQ(TamrikToolkit::DataToJson(record), c.after);
        // Stops the test here if the list is empty, since problems[0] is read next.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

}  // namespace
