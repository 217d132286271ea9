// The menu, a run and the result window drawn by the SDL software rasteriser, against
// stored pictures: a change to how sprites and text are drawn must not change what the
// player sees beyond rounding. SIPTOSS_WRITE_SCREENS=1 rewrites the pictures
// (scripts/screens.sh); do that only when a visible change is meant.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectComponent.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/MenuUI.h"
#include "scenes/Scenes.h"
#include "support/HeadlessWorld.h"

namespace {

std::filesystem::path StoredPicture(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "screens" / (name + ".png");
}

// How far two pictures are apart. Each pixel is matched with the closest of its neighbours in
// the other picture, so that an edge landing one pixel over costs little. Sampling may still
// soften a thin outline, but a shape that moved further, a colour that changed or a sprite
// that is missing leaves a solid patch: pixels that nothing near matches, amid others alike.
struct Difference {
    double meanChannel = 0;  // of the closest match, 0..255
    int patchPixels = 0;     // unmatched pixels whose eight neighbours are unmatched too
};

constexpr int kFar = 64;

const Uint8* At(const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
}

int Closest(const SDL_Surface& a, int x, int y, const SDL_Surface& b) {
    const Uint8* p = At(a, x, y);
    int best = 255;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int bx = x + dx, by = y + dy;
            if (bx < 0 || by < 0 || bx >= b.w || by >= b.h) continue;
            const Uint8* q = At(b, bx, by);
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{p[c]} - int{q[c]}));
            best = std::min(best, worst);
        }
    }
    return best;
}

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
    std::vector<int> d(static_cast<std::size_t>(a.w) * a.h);
    std::uint64_t sum = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            const int both = std::max(Closest(a, x, y, b), Closest(b, x, y, a));
            d[static_cast<std::size_t>(y) * a.w + x] = both;
            sum += static_cast<std::uint64_t>(both);
        }
    }
    Difference out;
    out.meanChannel = static_cast<double>(sum) / static_cast<double>(d.size());
    for (int y = 1; y + 1 < a.h; ++y) {
        for (int x = 1; x + 1 < a.w; ++x) {
            bool patch = true;
            for (int dy = -1; dy <= 1 && patch; ++dy)
                for (int dx = -1; dx <= 1 && patch; ++dx)
                    patch = d[static_cast<std::size_t>(y + dy) * a.w + x + dx] > kFar;
            if (patch) ++out.patchPixels;
        }
    }
    return out;
}

class ScreenPixels : public ::testing::Test {
protected:
    void Open(bool tutorialClosed) {
        engine::EngineSettings settings;
        settings.seed = 3;
        if (tutorialClosed) {
            ownSave =
                std::filesystem::temp_directory_path() / ("siptoss-screens-" + std::to_string(::getpid()));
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
        const std::filesystem::path file = StoredPicture(name);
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
        EXPECT_LT(d.meanChannel, 4.0) << name;
        EXPECT_LT(d.patchPixels, 400) << name;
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

// The device keeps what did not change between frames in a layer of its own; a frame drawn
// over it must look as the same frame drawn afresh, whatever moved.
TEST_F(ScreenPixels, FramesDrawnOverTheStaticLayerMatchFreshOnes) {
    Open(false);
    ASSERT_TRUE(Until([] { return MenuUI::get->winTutorial->gameObject().activeSelf(); }));
    world().Seconds(1.5);
    for (bool tutorialOpen : {true, false}) {
        if (!tutorialOpen) {
            MenuUI::get->TouchButton("CloseTutorial");
            world().Seconds(1);
            MenuUI::get->TouchButton("PlayGame");
            ASSERT_TRUE(Until([] { return GameManager::get->_objComponent.get() != nullptr; }));
        }
        engine::SurfacePtr layered;
        for (int i = 0; i < 4; ++i) {
            world().engine->Frame();
            layered = world().backend->Renderer().Render(world().engine->render().frame());
        }
        engine::HeadlessRenderDevice fresh;
        engine::SurfacePtr drawn = fresh.Render(world().engine->render().frame());
        ASSERT_TRUE(layered && drawn);
        const Difference d = Compare(*drawn, *layered);
        EXPECT_LT(d.meanChannel, 0.5) << (tutorialOpen ? "menu" : "run");
        EXPECT_EQ(d.patchPixels, 0) << (tutorialOpen ? "menu" : "run");
    }
}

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
