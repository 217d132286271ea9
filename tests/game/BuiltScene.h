#pragma once
// A scene made for one test and loaded through the scene manager, as the app loads a shipped
// one, so that its links are checked as they would be there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/LinkCheck.h"
#include "engine/object/SceneManager.h"
#include "support/HeadlessWorld.h"

namespace built_scene {

using Build = std::function<void(engine::Engine&)>;

// Loads `build` as the scene "Test" on `w`, as the app loads a scene.
inline void Load(testing_support::HeadlessWorld& w, const Build& build) {
    engine::SceneDefinition definition;
    definition.build = build;
    w.engine->scenes().Register("Test", std::move(definition));
    w.engine->scenes().LoadNow("Test");
}

// The lines the check gives the scene "Test" made by `build`, built but never woken: with a
// link missing, the scene's own start would meet it.
inline std::vector<std::string> Checked(const Build& build) {
    testing_support::HeadlessWorld w;
    w.world().SetBuildingScene("Test");
    w.world().BeginBatch();
    build(*w.engine);
    w.world().SetBuildingScene({});
    return engine::CheckSceneLinks(w.world(), "Test").Missing("Test");
}

// `text` as a death test's pattern: every character taken as itself.
inline std::string Literally(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// The scene made by `build` lacks exactly the links `lines` name: a debug build loading it
// logs them and stops; in a release build the check gives those lines.
inline void ExpectMissingLinks(const Build& build, const std::vector<std::string>& lines) {
#ifdef NDEBUG
    EXPECT_EQ(Checked(build), lines);
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string pattern;
    for (const std::string& line : lines) pattern += (pattern.empty() ? "" : ".*") + Literally(line);
    EXPECT_DEATH(
        {
            testing_support::HeadlessWorld w;
            Load(w, build);
        },
        pattern);
#endif
}

}  // namespace built_scene
