// The menu, a run and the result window drawn by the SDL software rasteriser, against
// stored pictures: a change to how sprites and text are drawn must not change what the
// player sees beyond rounding. SIPTOSS_WRITE_SCREENS=1 rewrites the pictures
// (scripts/screens.sh); do that only when a visible change is meant.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/render/RenderSystem.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectComponent.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/MenuUI.h"
#include "scenes/Scenes.h"
#include "support/HeadlessWorld.h"

namespace {

std::filesystem::path Stored(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "screens" / (name + ".png");
}

// How far two pictures are apart: the mean difference of a channel, and the share of
// pixels where some channel moved by more than a rounding step would.
struct Difference {
    double meanChannel = 0;
    double farShare = 0;
};

constexpr int kFar = 48;

Difference Compare(SDL_Surface& a, SDL_Surface& b) {
    Difference d;
    std::uint64_t sum = 0, far = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* ra = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* rb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int delta = std::abs(int{ra[x * 4 + c]} - int{rb[x * 4 + c]});
                sum += static_cast<std::uint64_t>(delta);
                worst = std::max(worst, delta);
            }
            if (worst > kFar) ++far;
        }
    }
    const double pixels = static_cast<double>(a.w) * a.h;
    d.meanChannel = static_cast<double>(sum) / (pixels * 3);
    d.farShare = static_cast<double>(far) / pixels;
    return d;
}

class ScreenPixels : public ::testing::Test {
protected:
    void Open(bool tutorialClosed) {
        engine::EngineSettings settings;
        settings.seed = 3;
        if (tutorialClosed) {
            ownSave = std::filesystem::temp_directory_path() / ("siptoss-screens-" + std::to_string(::getpid()));
            settings.saveDir = ownSave;
            std::filesystem::create_directories(ownSave);
            std::ofstream(settings.saveDir / "preferences.json")
                << R"({"saveFile":"{\"money\":120,\"bestMoney\":60,\"character_B_AlreadySpenty\":0,)"
                   R"(\"character_C_AlreadySpenty\":0,\"version\":\"0.1.0\",\"tutorialEnd\":true,\"language\":\"\",)"
                   R"(\"bgmSW\":true,\"bgmValue\":0,\"soundSW\":true,\"soundValue\":0,\"shockSW\":true}"})";
        }
        holder.emplace(std::move(settings));
        scenes::RegisterAll(world().engine->scenes());
        scenes::OpenStartScenes(*world().engine);
        ASSERT_TRUE(Until([] { return MenuUI::get && GameUI::get; })) << "the menu never opened";
    }

    bool Until(const std::function<bool()>& done, int limit = 60 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world().engine->Frame();
        }
        return done();
    }

    void ExpectLooksAsStored(const std::string& name) {
        engine::SurfacePtr shot = world().backend->Renderer().Render(world().engine->render().frame());
        ASSERT_TRUE(shot);
        const std::filesystem::path file = Stored(name);
        if (std::getenv("SIPTOSS_WRITE_SCREENS")) {
            std::filesystem::create_directories(file.parent_path());
            ASSERT_EQ(IMG_SavePNG(shot.get(), file.c_str()), 0) << IMG_GetError();
            GTEST_SKIP() << "wrote " << file;
        }
        engine::SurfacePtr stored(IMG_Load(file.c_str()));
        ASSERT_TRUE(stored) << file << " is missing; scripts/screens.sh makes it";
        stored = engine::ToArgb(std::move(stored));
        ASSERT_EQ(stored->w, shot->w);
        ASSERT_EQ(stored->h, shot->h);
        const Difference d = Compare(*stored, *shot);
        // Edges may land a pixel over and sampling may round differently; shapes and colours may not move.
        EXPECT_LT(d.meanChannel, 1.5) << name;
        EXPECT_LT(d.farShare, 0.01) << name;
        if (HasFailure()) {
            const auto seen = std::filesystem::temp_directory_path() / ("siptoss-" + name + "-seen.png");
            IMG_SavePNG(shot.get(), seen.c_str());
            ADD_FAILURE() << "drawn now: " << seen;
        }
    }

    void TearDown() override {
        holder.reset();
        std::error_code ignored;
        if (!ownSave.empty()) std::filesystem::remove_all(ownSave, ignored);
    }
    testing_support::HeadlessWorld& world() { return *holder; }

    std::optional<testing_support::HeadlessWorld> holder;
    std::filesystem::path ownSave;  // a record written before the engine starts
};

TEST_F(ScreenPixels, MenuWithTheTutorialOpen) {
    Open(false);
    ASSERT_TRUE(Until([] { return MenuUI::get->winTutorial->gameObject().activeSelf(); }));
    world().Seconds(1.5);
    ExpectLooksAsStored("menu_tutorial");
}

TEST_F(ScreenPixels, MenuAfterTheTutorial) {
    Open(true);
    world().Seconds(1.5);
    ASSERT_FALSE(MenuUI::get->winTutorial->gameObject().activeSelf());
    ExpectLooksAsStored("menu");
}

TEST_F(ScreenPixels, RunWithAnObjectInFrontOfTheCharacter) {
    Open(true);
    world().Seconds(1);
    MenuUI::get->TouchButton("PlayGame");
    ASSERT_TRUE(Until([] {
        const ObjectComponent* o = GameManager::get->_objComponent.get();
        return o && o->transform().position().y <= o->GetDefaultPos().y + 1e-3f;
    }));
    world().Frames(5);
    ExpectLooksAsStored("run");
}

TEST_F(ScreenPixels, ResultWindowAfterATimeOut) {
    Open(true);
    world().Seconds(1);
    MenuUI::get->TouchButton("PlayGame");
    ASSERT_TRUE(Until([] { return GameUI::get->gameUI_End->gameObject().activeSelf(); }));
    world().Seconds(3);
    ExpectLooksAsStored("result");
}

}  // namespace
