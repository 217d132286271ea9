/*
 * Checks that links a component declares as needed are found missing by scene, object and field
 * name, before anything in the scene awakes. Needy declares its links in CheckLinks and NeedyScene
 * builds it whole or with gaps; the tests then load it through the scene manager or call
 * CheckSceneLinks on a world directly. A gap is logged and the load goes on when NDEBUG is
 * defined, and ends the process otherwise, so one of two tests is compiled. The last test covers a
 * manager asked for when none exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/LinkCheck.h"
#include "engine/object/ManagerOf.h"
#include "engine/object/SceneManager.h"
#include "support/HeadlessWorld.h"
#include "tests/engine/LogCapture.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// While set, each Needy notes how many errors were logged when it awoke.
const LogCapture* watched = nullptr;
// Null turns the noting off; whoever sets it must set watched as well, since Awake reads through
// both.
std::vector<std::size_t>* errorsAtAwake = nullptr;

// Needs one transform and a non-empty list of them.
class Needy : public ComponentOf<Needy> {
public:
    Ref<Transform> target;
    std::vector<Ref<Transform>> marks;
    void CheckLinks(LinkCheck& check) const override {
        check.Need(target, "target");
        // An empty list is reported as "marks", a null entry by its index, as "marks[1]".
        check.NeedEach(marks, "marks");
    }
    void Awake() override {
        if (errorsAtAwake) errorsAtAwake->push_back(watched->Errors().size());
    }
};

// A scene of one Needy; `linked` gives it its target and two marks, the second of them
// only when `secondMark`.
SceneDefinition NeedyScene(bool linked, bool secondMark = true) {
    SceneDefinition d;
    // The flags are captured by value because the build runs at load time, after NeedyScene has
    // returned.
    d.build = [linked, secondMark](Engine& e) {
        GameObject& object = e.world.CreateObject("needy");
        Needy& needy = object.AddComponent<Needy>();
        // Leaving here keeps the target null and the list empty, so both needs go unmet.
        if (!linked) return;
        Transform& mark = e.world.CreateObject("mark").transform();
        needy.target = &object.transform();
        needy.marks = {&mark, secondMark ? Ref<Transform>(&mark) : Ref<Transform>()};
    };
    return d;
}

}  // namespace

TEST(LinkCheck, ACompleteSceneIsBuiltWithoutAWord) {
    HeadlessWorld w;
    LogCapture log;
    w.engine->scenes().Register("Whole", NeedyScene(true));
    ASSERT_TRUE(w.engine->scenes().LoadNow("Whole"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(CheckSceneLinks(w.world(), "Whole").Missing("Whole").empty());
}

TEST(LinkCheck, EachMissingLinkIsNamedWithItsSceneObjectAndComponent) {
    HeadlessWorld w;
    GameObject& object = w.world().CreateObject("loose");
    // This one lacks both links too, so counting it would make four missing links instead of two.
    object.AddComponent<Needy>();
    // The check reads the objects a scene made; building it is the scene manager's part.
    w.world().SetBuildingScene("Broken");
    w.world().BeginBatch();
    w.world().CreateObject("needy").AddComponent<Needy>();
    // Clearing the name ends the tagging of new objects; the one already made is still found under
    // "Broken".
    w.world().SetBuildingScene({});
    const std::vector<std::string> missing = CheckSceneLinks(w.world(), "Broken").Missing("Broken");
    ASSERT_EQ(missing.size(), 2u) << "the loose object belongs to no scene";
    EXPECT_EQ(missing[0], "Scene \"Broken\": (anonymous namespace)::Needy on \"needy\" has no target");
    EXPECT_EQ(missing[1], "Scene \"Broken\": (anonymous namespace)::Needy on \"needy\" has no marks");
    w.world().EndBatch();
}

#ifdef NDEBUG
TEST(LinkCheck, AReleaseBuildLogsOneLinePerMissingLinkBeforeAnythingAwakes) {
    HeadlessWorld w;
    LogCapture log;
    std::vector<std::size_t> seen;
    watched = &log;
    errorsAtAwake = &seen;
    w.engine->scenes().Register("Gap", NeedyScene(true, false));
    ASSERT_TRUE(w.engine->scenes().LoadNow("Gap"));
    // Cleared before the local vector it points to goes out of scope.
    errorsAtAwake = nullptr;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Scene \"Gap\": (anonymous namespace)::Needy on \"needy\" has no marks[1]"});
    // One entry means one Needy awoke, and its value 1 means the error had already been logged by
    // then.
    EXPECT_EQ(seen, std::vector<std::size_t>{1}) << "built all the same, after the line";
}
#else
TEST(LinkCheckDeathTest, ADebugBuildStopsAtTheSceneWithTheMissingLinksNamed) {
    // The threadsafe style runs the test afresh in a child process, so the world is built inside
    // the statement, where the death is expected.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HeadlessWorld w;
            w.engine->scenes().Register("Broken", NeedyScene(false));
            w.engine->scenes().LoadNow("Broken");
        },
        "Scene \"Broken\": .*Needy on \"needy\" has no target");
}
#endif

namespace {
class Keeper : public ManagerOf<Keeper> {};
}  // namespace

TEST(ManagerOfDeathTest, NeedingAManagerNoSceneMadeStopsWithItsName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No world or scene is made here, so there is no Keeper to return; the text is matched
    // anywhere in the error output.
    EXPECT_DEATH(Keeper::Instance(), "Keeper is needed, but no loaded scene has made one");
}
