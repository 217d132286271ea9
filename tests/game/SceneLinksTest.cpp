/*
 * Checks that the registered scenes give their components the links they need, and that the check
 * itself notices when one is gone. ShippedScenes builds each scene into its own world, and Check
 * reads the links of one world anew on each call. The first test expects nothing missing; the
 * second cuts one link at a time, expects exactly that one to be reported, and puts it back before
 * moving on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/object/LinkCheck.h"
#include "engine/object/SceneManager.h"
#include "engine/object/TypeName.h"
#include "scenes/Scenes.h"
#include "support/HeadlessWorld.h"

namespace {

// Every scene the app registers, each built alone on a headless engine of its own the way the
// scene manager builds it, but never woken: no Awake, no frame, so a link taken away is
// only ever seen by the check.
class ShippedScenes {
public:
    // The registry engine only supplies names and definitions, while each build runs against a
    // fresh engine.
    ShippedScenes() {
        testing_support::HeadlessWorld registry;
        scenes::RegisterAll(registry.engine->scenes());
        for (const std::string& name : registry.engine->scenes().Names()) {
            auto& world = worlds_.emplace_back(std::make_unique<testing_support::HeadlessWorld>());
            // Objects made from here until the name is cleared belong to this scene, and Check
            // later asks for them by the same name.
            world->world().SetBuildingScene(name);
            // The batch is deliberately left open: ending it would wake the components.
            world->world().BeginBatch();
            registry.engine->scenes().Find(name)->build(*world->engine);
            world->world().SetBuildingScene({});
            names_.push_back(name);
        }
    }
    const std::vector<std::string>& names() const { return names_; }
    // The index serves both vectors, which are filled in step, one entry per scene.
    engine::LinkCheck Check(std::size_t scene) const {
        return engine::CheckSceneLinks(worlds_[scene]->world(), names_[scene]);
    }

private:
    // Held by pointer, so the engines stay where they were built when the vector grows.
    std::vector<std::unique_ptr<testing_support::HeadlessWorld>> worlds_;
    std::vector<std::string> names_;
};

}  // namespace

TEST(SceneLinks, EveryShippedSceneGivesEveryLinkItsComponentsNeed) {
    ShippedScenes shipped;
    // A superset, so registering a further scene does not break the test, and the new scene is
    // checked too.
    EXPECT_THAT(shipped.names(),
                testing::IsSupersetOf({"Boot", "Menu", "Game", "Showcase", "Stress", "Debug"}));
    for (std::size_t i = 0; i < shipped.names().size(); ++i) {
        SCOPED_TRACE(shipped.names()[i]);
        EXPECT_THAT(shipped.Check(i).Missing(shipped.names()[i]), testing::IsEmpty());
    }
}

TEST(SceneLinks, TakingAwayAnyOneLinkOfAShippedSceneIsCaughtByItsName) {
    ShippedScenes shipped;
    std::set<std::string> checked;
    for (std::size_t i = 0; i < shipped.names().size(); ++i) {
        const std::string& scene = shipped.names()[i];
        // Taken while the scene is whole; its entries are then used to cut and restore the links
        // of the same live components.
        const engine::LinkCheck whole = shipped.Check(i);
        for (const engine::SceneLink& link : whole.links()) {
            const std::string component = engine::TypeName(typeid(*link.component));
            // Noted before the skip below, so links that cannot be cut still count as known to the
            // check.
            checked.insert(component + "." + link.name);
            if (!link.cut) continue;
            SCOPED_TRACE(scene + ": " + component + "." + link.name);
            link.cut(true);
            // A fresh check, since the earlier one was made before the cut.
            const std::vector<std::string> missing = shipped.Check(i).Missing(scene);
            // Restored before the asserts, so the next link is cut from a whole scene. Two links
            // missing at once would break the count of one.
            link.cut(false);
            ASSERT_EQ(missing.size(), 1u);
            EXPECT_THAT(missing[0], testing::EndsWith(" has no " + link.name));
            EXPECT_THAT(missing[0], testing::StartsWith("Scene \"" + scene + "\": " + component + " on "));
        }
        EXPECT_THAT(shipped.Check(i).Missing(scene), testing::IsEmpty()) << "every link is back";
    }
    // The links a scene was once shipped without, and the sound manager's every source.
    EXPECT_THAT(checked,
                testing::IsSupersetOf({"GameManager.camShake", "AudioAssets.audioBGM",
                                       "AudioAssets.sound_Drink", "AudioAssets.sound_Button",
                                       "GameUI.gameUI_End", "MenuUI.menuUI_Unlock", "SaveLoadSystem.data"}));
}
