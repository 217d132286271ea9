/*
 * Checks the Boot, Menu and Game scenes for assets and translations that are missing, after
 * building them together on a headless engine. UsedAssets walks the live objects of one scene and
 * gathers the asset ids their components hold; the first test compares that set with the lists in
 * the scene's definition and with the files on disk. The second test looks for empty translations,
 * first on the language blocks of the built scenes and then in the table of texts itself. Each
 * test builds its own fixture, so neither depends on the other having run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/text/LanguageBlock.h"
#include "scenes/Texts.h"
#include "tests/game/SceneFixture.h"

namespace {

// Every asset an object of `scene` draws or plays, the animators' sprite keys included.
std::set<engine::AssetId> UsedAssets(const engine::World& world, std::string_view scene, bool sounds) {
    // A set, so a sprite shared by many objects is checked and reported once.
    std::set<engine::AssetId> used;
    auto add = [&used](engine::AssetId id) {
        // Id 0 counts as an empty slot, so a component with no sprite or clip is not taken for a
        // missing file.
        if (id != 0) used.insert(id);
    };
    for (const engine::GameObject* go : world.Objects()) {
        // The world holds the objects of all the loaded scenes at once, so the scene name picks
        // out those that belong to the one asked for.
        if (go->destroyed() || go->scene() != scene) continue;
        for (const auto& c : go->components()) {
            if (sounds) {
                if (auto* source = dynamic_cast<const engine::AudioSource*>(c.get())) add(source->clip);
                // Keeps sprites out of the sound pass: the result is compared with one list only,
                // either sounds or textures.
                continue;
            }
            if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c.get())) add(sprite->sprite);
            if (auto* image = dynamic_cast<const engine::Image*>(c.get())) add(image->sprite);
            if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(c.get()))
                add(particles->sprite);
            // An animator can later show sprites that its renderer does not hold now, so the keys
            // of all its states are gathered, not just the frame on screen. States without a clip
            // add nothing.
            if (auto* animator = dynamic_cast<const engine::Animator*>(c.get());
                animator && animator->controller)
                for (const auto& state : animator->controller->states)
                    if (state.clip)
                        for (const auto& track : state.clip->tracks)
                            for (const auto& key : track.keys) add(key.sprite);
        }
    }
    return used;
}

}  // namespace

TEST(SceneContent, EveryAssetOfEverySceneExistsAndIsDecodedWithItsScene) {
    struct Case {
        const char* name;
        engine::SceneDefinition definition;
    };
    // The names must equal those the fixture registers, because UsedAssets filters by them.
    const Case cases[] = {
        {"Boot", scenes::BootScene()}, {"Menu", scenes::MenuScene()}, {"Game", scenes::GameScene()}};
    // Together, as they run: the menu and the game reach the boot scene's managers.
    SceneFixture scenes;
    scenes.Load({"Boot", "Menu", "Game"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool sounds : {false, true}) {
            const std::vector<engine::AssetId>& listed = sounds ? c.definition.sounds : c.definition.textures;
            for (engine::AssetId id : UsedAssets(scenes.objects(), c.name, sounds)) {
                EXPECT_TRUE(std::filesystem::exists(engine::Assets::FullPath(id)))
                    << engine::Assets::Path(id);
                // The comparison goes one way: what is used must be listed, while a listed asset
                // that no object uses passes as long as its file exists.
                EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end())
                    << engine::Assets::Path(id) << " is used but not loaded with the scene";
            }
            for (engine::AssetId id : listed)
                EXPECT_TRUE(std::filesystem::exists(engine::Assets::FullPath(id)))
                    << engine::Assets::Path(id);
        }
    }
}

TEST(SceneContent, EveryLocalisedLabelCarriesAllEightTranslations) {
    SceneFixture scenes;
    scenes.Load({"Boot", "Menu", "Game"});
    int blocks = 0;
    for (const engine::GameObject* go : scenes.objects().Objects()) {
        const auto* block = go->GetComponent<LanguageBlock>();
        if (!block) continue;
        ++blocks;
        SCOPED_TRACE(go->name());
        EXPECT_EQ(block->textType, LanguageBlock::TextEnum::UiText);
        for (const std::string* text :
             {&block->_chineseTraditional, &block->_chineseSimplified, &block->_english, &block->_japanese,
              &block->_korean, &block->_spanish, &block->_portuguese, &block->_russian})
            EXPECT_FALSE(text->empty());
    }
    // Without this count the test would pass when the walk finds no block at all.
    EXPECT_GT(blocks, 0);

    for (const scenes::Translations& t : scenes::AllTexts()) {
        SCOPED_TRACE(t.english);
        // Null and empty both fail, and the pointer is tested before it is read.
        for (const char* text : {t.chineseTraditional, t.chineseSimplified, t.english, t.japanese, t.korean,
                                 t.spanish, t.portuguese, t.russian})
            EXPECT_TRUE(text && *text);
    }
}
