/*
 * Checks object lifetime in the world: when callbacks run, what copying duplicates and what
 * removal leaves behind. The Lifecycle component writes its callbacks into the vector that journal
 * points to, and the tests compare that list before and after stepping frames. A test points
 * journal at its own local log first and sets it back to null before its world is torn down, so
 * teardown adds no entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
std::vector<std::string>* journal = nullptr;

class Lifecycle : public ComponentOf<Lifecycle> {
public:
    std::string tag;
    Ref<Transform> child;
    void Awake() override { Note(" awake"); }
    void Start() override { Note(" start"); }
    void OnDestroy() override { Note(" destroy"); }
    void Note(const char* what) {
        if (journal) journal->push_back(tag + what);
    }
    // A copied Ref still names the template's child; the map turns it into the matching object of
    // the new hierarchy.
    void OnCopied(const CopyMap& map) override { child = map.Map(child); }
};
}  // namespace

TEST(World, CopyingATemplateCopiesItsHierarchyAndRemapsReferences) {
    std::vector<std::string> log;
    journal = &log;
    HeadlessWorld w;
    GameObject& tmpl = w.world().CreateObject("template");
    GameObject& icon = w.world().CreateObject("icon", &tmpl.transform());
    icon.transform().localPosition = {0, 2, 0};
    auto& c = tmpl.AddComponent<Lifecycle>();
    c.tag = "t";
    c.child = Ref<Transform>(icon.transform());
    w.Frames(1);
    // Forgets what the template itself reported, so the list below holds the copy's callbacks
    // alone.
    log.clear();

    GameObject& copy = w.world().Instantiate(tmpl, {0, 7, 0}, 0);
    auto* copied = copy.GetComponent<Lifecycle>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copy.transform().localPosition, (Vec3{0, 7, 0}));
    EXPECT_EQ(copied->child.get(), copy.transform().GetChild(0)) << "reference points into the copy";
    EXPECT_EQ(copied->child->gameObject().name(), "icon");
    EXPECT_EQ(tmpl.transform().localPosition, (Vec3{}));
    // The entry carries the tag "t", so the fields were already copied when Awake ran. Start waits
    // for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"t awake"})) << "creation callback at once";
    w.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"t awake", "t start"}));
    journal = nullptr;
}

TEST(World, RemovalIsImmediateForTheGameAndFreesAtFrameEnd) {
    std::vector<std::string> log;
    journal = &log;
    HeadlessWorld w;
    GameObject& parent = w.world().CreateObject("parent");
    GameObject& kid = w.world().CreateObject("kid", &parent.transform());
    kid.AddComponent<Lifecycle>().tag = "kid";
    Ref<GameObject> p(parent), k(kid);
    w.Frames(1);
    w.world().Destroy(parent);
    EXPECT_FALSE(p);
    EXPECT_FALSE(k);
    EXPECT_EQ(w.world().Find("kid"), nullptr);
    // Destroying the parent takes the child with it, and the child's OnDestroy runs inside the
    // Destroy call.
    EXPECT_EQ(log.back(), "kid destroy");
    w.Frames(1);
    EXPECT_EQ(w.world().LiveCount(), 0u);
    // The freed slot is reused with a new generation: the old Ref stays gone.
    GameObject& again = w.world().CreateObject("again");
    EXPECT_FALSE(p);
    EXPECT_FALSE(k);
    // Either freed slot may be the one reused, so the new id is compared with both old ones.
    EXPECT_NE(again.id(), p.id());
    EXPECT_NE(again.id(), k.id());
    journal = nullptr;
}

TEST(World, InactiveObjectsAwakeOnFirstActivation) {
    std::vector<std::string> log;
    journal = &log;
    HeadlessWorld w;
    GameObject& window = w.world().CreateObject("window");
    // Deactivated before the component is added; otherwise Awake could run before the tag is set.
    window.SetActive(false);
    window.AddComponent<Lifecycle>().tag = "win";
    w.Frames(2);
    EXPECT_TRUE(log.empty());
    window.SetActive(true);
    w.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"win awake", "win start"}));
    journal = nullptr;
}
