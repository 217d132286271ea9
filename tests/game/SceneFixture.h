#pragma once
#include <initializer_list>
#include <string_view>

#include "engine/object/SceneManager.h"
#include "scenes/SceneDefinitions.h"
#include "support/HeadlessWorld.h"

// The authored scenes, registered under their names and built on a headless engine.
class SceneFixture {
public:
    SceneFixture() {
        engine::SceneManager& scenes = world.engine->scenes();
        scenes.Register("Boot", scenes::BootScene());
        scenes.Register("Menu", scenes::MenuScene());
        scenes.Register("Game", scenes::GameScene());
    }
    // Builds the scenes now, in order, and runs their first frame.
    void Load(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) world.engine->scenes().LoadNow(name);
        world.Frames(1);
    }
    engine::World& objects() { return world.world(); }

    testing_support::HeadlessWorld world;
};
