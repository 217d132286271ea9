// Every screen drawn at the phone and tablet shapes the game is played at, in each of its eight
// languages, then taken apart piece by piece (ScreenBoxes.h): no two labels or controls lie on
// each other, none runs under the banner, the opening's words keep clear of the room's lamps
// and of what falls, the collection keeps clear of the bar's sign and shows whole cards, the
// page dots sit by their character, and labels that belong together are drawn at one size.
// SIPTOSS_LAYOUT_SHOTS=DIR also writes each screen checked there, to be looked at.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Mask.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScrollView.h"
#include "game/ScreenBoxes.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectComponent.h"
#include "game/play/PlayerCell.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/GameUI_Pause.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MenuUI_Setting.h"
#include "scenes/Scenes.h"
#include "scenes/Texts.h"
#include "support/HeadlessWorld.h"

namespace {

using testing_support::Box;
using testing_support::Piece;

// The name goes into failure messages, picture file names and the save folder's name; the window
// size is handed to both the backend and the ink meter.
struct Shape {
    const char* name;
    engine::Vec2 window;  // dp, at 160 dpi one pixel each
};
// 9:16, the canvas's own 9:19.5, 9:21 and a tablet's 3:4.
constexpr Shape kShapes[] = {
    {"9x16", {360, 640}}, {"9x19.5", {414, 896}}, {"9x21", {360, 840}}, {"3x4", {768, 1024}}};
// These codes become settings.language and are matched one by one in InLanguage, which answers
// English for a code it doesn't list, so a new language has to be added in both places.
constexpr const char* kLanguages[] = {"en", "ja", "ko", "zh-Hans", "zh-Hant", "es", "pt", "ru"};

// The length is compared first because the subtraction is unsigned: with a tail longer than the
// string it would wrap to a huge position and compare would throw.
bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool Contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

// Each test calls Open once per shape, drives the game with Until, Frames or Seconds, then takes
// the frame apart with Look and passes the pieces to the Expect functions. Look also sets the
// `where` prefix their messages use, so it has to come before them.
class ScreenLayout : public ::testing::TestWithParam<const char*> {
protected:
    // Builds a fresh world for one shape. With tutorialClosed a save with tutorialEnd true is laid
    // down first; otherwise the save folder is left at the setting's default.
    void Open(const Shape& shape, bool tutorialClosed) {
        // The previous shape's world is destroyed before the next one's save folder is prepared,
        // so the two never exist side by side.
        holder.reset();
        engine::EngineSettings settings;
        // A fixed seed, the same for every shape and language.
        settings.seed = 3;
        settings.language = GetParam();
        if (tutorialClosed) {
            // The process id keeps test processes running side by side out of each other's folder,
            // and the shape's name separates the rounds of one test.
            ownSave = std::filesystem::temp_directory_path() /
                      ("siptoss-layout-" + std::to_string(::getpid()) + "-" + shape.name);
            // Leftovers of an earlier process with the same id are cleared, so the engine finds
            // just the file written below.
            std::filesystem::remove_all(ownSave);
            std::filesystem::create_directories(ownSave);
            settings.saveDir = ownSave;
            // The value of saveFile is itself JSON held in a string, hence the escaped quotes. The
            // stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the engine is built.
            std::ofstream(ownSave / "preferences.json")
                << R"({"saveFile":"{\"money\":120,\"bestMoney\":60,\"character_B_AlreadySpenty\":0,)"
                   R"(\"character_C_AlreadySpenty\":0,\"version\":\"0.1.0\",\"tutorialEnd\":true,\"language\":\"\",)"
                   R"(\"bgmSW\":true,\"bgmValue\":0,\"soundSW\":true,\"soundValue\":0,\"shockSW\":true}"})";
        }
        // Settings are moved in here, so everything that changes them has to stand above this
        // line.
        holder.emplace(std::move(settings));
        world().backend->SetWindowSize(shape.window);
        // The meter's cache key doesn't hold the window size, so a meter kept from another shape
        // could answer with that shape's boxes. Each shape gets a new one.
        meter.emplace(shape.window);
        shapeName = shape.name;
        // The window already has its final size when the scenes are registered and opened.
        scenes::RegisterAll(world().engine->scenes());
        scenes::OpenStartScenes(*world().engine);
    }
    // The world goes before its folder, so no engine is alive while the files are deleted. The
    // error_code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        holder.reset();
        std::error_code ignored;
        if (!ownSave.empty()) std::filesystem::remove_all(ownSave, ignored);
    }

    // Tests the condition before each frame and once more after the last, so no frame is run when
    // it already holds. The default limit of 3600 frames is a minute of play at 60 frames a
    // second.
    bool Until(const std::function<bool()>& done, int limit = 60 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world().engine->Frame();
        }
        return done();
    }
    // Valid only after Open has filled the holder.
    testing_support::HeadlessWorld& world() { return *holder; }
    // The object of that name, shown or not.
    engine::GameObject& Named(std::string_view name) {
        // Goes through the objects in the world's order and takes the first match that isn't
        // destroyed.
        for (engine::GameObject* go : world().world().Objects())
            if (!go->destroyed() && go->name() == name) return *go;
        // The test is marked as failed, but a reference must still be returned, so the caller goes
        // on with the world's first object.
        ADD_FAILURE() << "no object " << name;
        return *world().world().Objects().front();
    }
    engine::RenderSystem& render() { return world().engine->render(); }
    // Turns a window distance into canvas units, so that one limit fits every shape: at a scale of
    // 0.3 pixels per unit, 9 pixels are 30 units.
    float Units(float pixels) { return pixels / render().canvasScale(); }

    // A box of the canvas (centre and size in canvas units) in window pixels.
    Box CanvasBox(engine::Vec2 centre, engine::Vec2 size) {
        // Canvas y points up and window y points down, so the box's top left corner is at centre.y
        // plus half the height, and its bottom right at centre.y minus half.
        const engine::Vec2 a = render().CanvasToWindow({centre.x - size.x / 2, centre.y + size.y / 2});
        const engine::Vec2 b = render().CanvasToWindow({centre.x + size.x / 2, centre.y - size.y / 2});
        return {a.x, a.y, b.x, b.y};
    }
    // A box of the room's art (1242 x 2688, y down) as the canvas shows it.
    Box RoomBox(float left, float top, float right, float bottom) {
        // The art is measured from its top left corner, the canvas from its centre. On a canvas of
        // 1242 x 2688 the box (130, 70, 250, 226) has its centre at x = 190 - 621 = -431 and y =
        // 1344 - 148 = 1196, and a size of 120 x 156.
        const float w = engine::RenderSystem::kCanvasWidth, h = engine::RenderSystem::kCanvasHeight;
        return CanvasBox({(left + right) / 2 - w / 2, h / 2 - (top + bottom) / 2},
                         {right - left, bottom - top});
    }

    // The frame as it is now, taken apart; pieces under a mask or a scroll list are cut to it.
    std::vector<Piece> Look(const std::string& screen) {
        // The order stored in each piece is an index into the frame's draw list, so pieces
        // describe this frame only and are out of date once another frame runs.
        std::vector<Piece> pieces = testing_support::Pieces(*world().engine, *meter);
        for (Piece& p : pieces) {
            // The walk starts at the parent and goes up to the root, cutting at each clipping
            // ancestor, so nested masks leave only what they have in common. A mask on the piece's
            // own object doesn't count.
            for (const engine::Transform* t = p.object->transform().parent(); t; t = t->parent()) {
                const engine::GameObject& go = t->gameObject();
                std::optional<engine::Vec2> clip;
                if (const auto* mask = go.GetComponent<engine::Mask>(); mask && mask->enabled())
                    clip = mask->ClipSize();
                // On an object with both, the scroll list's size replaces the mask's.
                if (const auto* list = go.GetComponent<engine::ScrollView>()) clip = list->ClipSize();
                // CanvasBox understands canvas units only, so a clip on an object outside every
                // Canvas is left out.
                if (!clip || !OnCanvas(go)) continue;
                const engine::Vec3 at = go.transform().position();
                // The clip size is in the object's own units; the world scale brings in the
                // scaling of all its parents.
                const engine::Vec2 scale = go.transform().LocalToWorld().Scale();
                const Box cut = CanvasBox({at.x, at.y}, {clip->x * scale.x, clip->y * scale.y});
                // A piece wholly outside the clip ends up with right below left or bottom below
                // top, which Empty reports.
                p.ink = {std::max(p.ink.left, cut.left), std::max(p.ink.top, cut.top),
                         std::min(p.ink.right, cut.right), std::min(p.ink.bottom, cut.bottom)};
            }
        }
        // Pieces cut away completely are dropped, so a card scrolled out of the list can't collide
        // with anything.
        std::erase_if(pieces, [](const Piece& p) { return p.ink.Empty(); });
        // The folder has to exist already: IMG_SavePNG doesn't create it, and its result isn't
        // checked, so a picture that can't be written doesn't fail the test.
        if (const char* folder = std::getenv("SIPTOSS_LAYOUT_SHOTS")) {
            const std::filesystem::path file =
                std::filesystem::path(folder) / (screen + "_" + GetParam() + "_" + shapeName + ".png");
            engine::SurfacePtr shot = world().backend->Renderer().Render(render().frame());
            if (shot) IMG_SavePNG(shot.get(), file.c_str());
        }
        where = screen + " in " + GetParam() + " at " + shapeName + ": ";
        // Printed after the cut, so the boxes listed are the ones the checks compare.
        if (std::getenv("SIPTOSS_LAYOUT_LIST"))
            for (const Piece& p : pieces)
                std::printf("%s%s %s\n", where.c_str(), p.path.c_str(), Describe(p.ink).c_str());
        return pieces;
    }
    // The object itself counts too, so a clip placed on the Canvas object is accepted.
    static bool OnCanvas(const engine::GameObject& go) {
        for (const engine::Transform* t = &go.transform(); t; t = t->parent())
            if (t->gameObject().GetComponent<engine::Canvas>()) return true;
        return false;
    }
    // The box of an image-sized object (its Image's size, no sprite needed).
    Box BoxOf(const engine::GameObject& go) {
        // The object must have an Image, as its size is read without a check.
        const auto* image = go.GetComponent<engine::Image>();
        const engine::Vec3 at = go.transform().position();
        const engine::Vec2 scale = go.transform().LocalToWorld().Scale();
        return CanvasBox({at.x, at.y}, {image->size.x * scale.x, image->size.y * scale.y});
    }

    static std::string Describe(const Box& b) {
        std::ostringstream s;
        s << "[" << b.left << "," << b.top << " - " << b.right << "," << b.bottom << "]";
        return s.str();
    }

    // Labels and controls of one screen stay apart, except a label on its own control; a piece
    // behind a window's panel may lie under the window's own pieces where the panel hides it.
    void ExpectApart(const std::vector<Piece>& pieces) {
        // Covers are the window faces that may hide what is behind them; checked holds the labels
        // and controls, without the full-screen shades, which would overlap everything.
        std::vector<const Piece*> covers, checked;
        for (const Piece& p : pieces) {
            if (EndsWith(p.path, "/Frame") || EndsWith(p.path, "/Panel")) covers.push_back(&p);
            if ((p.label || p.control) && !Backdrop(p)) checked.push_back(&p);
        }
        // One cover has to be drawn after the back piece and before the front one, and to contain
        // the whole overlap. With back at 5 and front at 30 in the draw list, a panel at 20 hides
        // the back piece, but a panel at 40 doesn't.
        auto hiddenUnder = [&](const Piece& back, const Piece& front) {
            const Box overlap{std::max(back.ink.left, front.ink.left), std::max(back.ink.top, front.ink.top),
                              std::min(back.ink.right, front.ink.right),
                              std::min(back.ink.bottom, front.ink.bottom)};
            for (const Piece* c : covers)
                if (c->order > back.order && c->order < front.order && overlap.Inside(c->ink, 0)) return true;
            return false;
        };
        for (std::size_t i = 0; i < checked.size(); ++i) {
            // Starting at i + 1 compares each pair once and never a piece with itself.
            for (std::size_t j = i + 1; j < checked.size(); ++j) {
                const Piece& a = *checked[i];
                const Piece& b = *checked[j];
                // The default slack applies: an overlap of one pixel or less in either direction
                // is let through.
                if (!a.ink.Overlaps(b.ink)) continue;
                if (testing_support::IsAncestor(*a.object, *b.object) ||
                    testing_support::IsAncestor(*b.object, *a.object) || Together(a, b))
                    continue;
                // Of the two, the one earlier in the draw list lies behind.
                const bool aFirst = a.order < b.order;
                if (hiddenUnder(aFirst ? a : b, aFirst ? b : a)) continue;
                ADD_FAILURE() << where << a.path << " " << Describe(a.ink) << " lies on " << b.path << " "
                              << Describe(b.ink);
            }
        }
    }
    // A full-screen shade.
    bool Backdrop(const Piece& p) {
        // Nine tenths of the viewport in both directions: in one of 360 x 640 that is 324 x 576
        // pixels.
        const engine::Rect v = render().viewport();
        return p.ink.Width() >= v.w * 0.9f && p.ink.Height() >= v.h * 0.9f;
    }
    // Two pieces of one control (a button's face and a label drawn on its root).
    static bool Together(const Piece& a, const Piece& b) {
        // Pieces never marks a label as a control, so the last condition needs one of each: two
        // labels or two buttons side by side under one parent are still checked. Root objects have
        // no parent and never match.
        const engine::Transform* pa = a.object->transform().parent();
        const engine::Transform* pb = b.object->transform().parent();
        return pa && pa == pb && (a.control || b.control) && (a.label || b.label);
    }

    // Nothing of the game lies under the banner.
    void ExpectClearOfBanner(const std::vector<Piece>& pieces) {
        const Piece* banner = nullptr;
        for (const Piece& p : pieces)
            if (EndsWith(p.path, "[Ad] Banner/Frame")) banner = &p;
        // A screen that shows no banner has nothing to keep clear of and passes.
        if (!banner) return;
        for (const Piece& p : pieces) {
            // The banner's own pieces and full-screen shades are left out.
            if ((!p.label && !p.control) || Contains(p.path, "[Ad]") || Backdrop(p)) continue;
            EXPECT_FALSE(p.ink.Overlaps(banner->ink, 0))
                << where << p.path << " " << Describe(p.ink) << " runs under the banner "
                << Describe(banner->ink);
            // Besides not overlapping, a piece must end at least 12 canvas units above the
            // banner's top edge. At a scale of 0.3, a gap of 3 pixels is 10 units and fails, while
            // 4 pixels are 13.3 and pass.
            EXPECT_GE(Units(banner->ink.top - p.ink.bottom), 12)
                << where << p.path << " sits on the banner's edge";
        }
    }

    // Labels drawn at the share of their size the box lets them keep; siblings share one.
    void ExpectOneSize(const std::vector<Piece>& pieces, std::string_view group, std::string_view suffix) {
        // Holds each matching label's path with the width it is drawn at, divided by its width
        // when measured with minFontSize set to 0.
        std::vector<std::pair<std::string, float>> shares;
        for (const Piece& p : pieces) {
            if (!p.label || !Contains(p.path, group) || !EndsWith(p.path, suffix)) continue;
            // Reads the engine's current frame through the piece's order, so no frame may run
            // between Look and this call.
            engine::DrawCommand c = world().engine->render().frame().commands[p.order];
            engine::DrawCommand loose = c;
            loose.minFontSize = 0;
            const engine::Vec2 window = world().backend->WindowSize();
            // Measured with the whole window as viewport. The meter's key includes minFontSize, so
            // this box is cached apart from the label's normal one.
            const Box natural = meter->Ink(loose, {0, 0, window.x, window.y});
            shares.emplace_back(p.path, p.ink.Width() / natural.Width());
        }
        // All are held against the first: if it is drawn at 0.90, the others must lie between 0.86
        // and 0.94. With no matching label the loop doesn't run and the check passes, so callers
        // that need the labels have to count them.
        for (const auto& [path, share] : shares)
            EXPECT_NEAR(share, shares.front().second, 0.04f)
                << where << path << " is drawn at " << share << " of its size, " << shares.front().first
                << " at " << shares.front().second;
    }

    // Optional, so that Open can throw the world away and build another within one test.
    std::optional<testing_support::HeadlessWorld> holder;
    std::optional<testing_support::InkMeter> meter;
    std::filesystem::path ownSave;
    // shapeName is set by Open, where by Look; the Expect functions put where in front of their
    // messages.
    std::string shapeName, where;
};

// English is the answer for "en" and for any code not listed.
std::string InLanguage(const scenes::Translations& t, std::string_view code) {
    if (code == "ja") return t.japanese;
    if (code == "ko") return t.korean;
    if (code == "zh-Hans") return t.chineseSimplified;
    if (code == "zh-Hant") return t.chineseTraditional;
    if (code == "es") return t.spanish;
    if (code == "pt") return t.portuguese;
    if (code == "ru") return t.russian;
    return t.english;
}

// The first match in the list's order, or null. The pointer goes into the given vector, so it is
// good only while that vector lives unchanged.
const Piece* Find(const std::vector<Piece>& pieces, std::string_view tail) {
    for (const Piece& p : pieces)
        if (EndsWith(p.path, tail)) return &p;
    return nullptr;
}

TEST_P(ScreenLayout, OpeningKeepsItsWordsClearOfTheLampsAndOfWhatFalls) {
    for (const Shape& shape : kShapes) {
        Open(shape, false);
        ASSERT_TRUE(Until([&] {
            const engine::GameObject* o = world().world().Find("Opening");
            return o && o->activeInHierarchy();
        }));
        // The lamps hang from the ceiling of the room's art, cords and shades.
        const Box lamps[] = {RoomBox(130, 70, 250, 226), RoomBox(992, 70, 1112, 226)};
        // One round of the three lessons, every tenth of a second.
        for (int step = 0; step < 66; ++step) {
            // 66 steps of 6 frames are 396 frames, 6.6 seconds at 60 frames a second.
            world().Frames(6);
            const std::vector<Piece> pieces = Look("opening" + std::to_string(step));
            ExpectApart(pieces);
            for (const Piece& p : pieces) {
                if (!p.label) continue;
                // With a slack of 0 even a sliver of overlap fails, while edges that just touch
                // pass.
                for (const Box& lamp : lamps)
                    EXPECT_FALSE(p.ink.Overlaps(lamp, 0)) << where << p.path << " runs into a lamp";
            }
            const Piece* card = Find(pieces, "Opening/Card");
            // In moments when the caption card isn't drawn, nothing can pass over it.
            if (!card) continue;
            for (const Piece& p : pieces) {
                if (!Contains(p.path, "/Opening/") ||
                    !(EndsWith(p.path, "/Drink") || EndsWith(p.path, "/Banana") || EndsWith(p.path, "/Bag")))
                    continue;
                EXPECT_FALSE(p.ink.Overlaps(card->ink, 0)) << where << p.path << " passes over the caption";
            }
            // Stops at the first bad moment, so that one misplaced label isn't reported again for
            // all the steps that follow.
            if (HasFailure()) return;
        }
    }
}

TEST_P(ScreenLayout, TutorialWindowStandsClearOfTheMenu) {
    for (const Shape& shape : kShapes) {
        Open(shape, false);
        // MenuUI::get is tested first, as the condition is already called before the first frame,
        // when there may be no menu yet.
        ASSERT_TRUE(Until([] { return MenuUI::get && MenuUI::get->winTutorial->gameObject().activeSelf(); }));
        world().Seconds(1.5);
        const std::vector<Piece> pieces = Look("tutorial");
        ExpectApart(pieces);
        ExpectClearOfBanner(pieces);
        // The captions of the tutorial's steps are siblings and must shrink together when a
        // language needs more room.
        ExpectOneSize(pieces, "TutorialWindow", "/Step/Text");
        if (HasFailure()) return;
    }
}

TEST_P(ScreenLayout, MenuShowsWholeCardsClearOfTheSignAndDotsByTheCharacter) {
    for (const Shape& shape : kShapes) {
        Open(shape, true);
        ASSERT_TRUE(Until([] { return MenuUI::get && GameUI::get; }));
        // The first round looks at the menu as it opened; the other two press the button first, so
        // three states are checked in each shape.
        for (const char* step : {"", ">>", ">>"}) {
            if (*step) MenuUI::get->TouchButton(step);
            world().Seconds(1.5);
            const std::vector<Piece> pieces = Look(std::string("menu") + (*step ? "_next" : ""));
            ExpectApart(pieces);
            ExpectClearOfBanner(pieces);

            const engine::GameObject* list = world().world().Find("Scroll View");
            // A fatal check, because the list is dereferenced just below.
            ASSERT_TRUE(list);
            const Box view = BoxOf(*list);
            const Piece* sign = Find(pieces, "NeonSign");
            ASSERT_TRUE(sign);
            EXPECT_FALSE(view.Overlaps(sign->ink, 0)) << where << "the collection covers the sign";
            for (const Piece& p : pieces) {
                // Cards scrolled wholly out of the list were dropped by Look, so only those at
                // least partly visible get here.
                if (!EndsWith(p.path, "Content/Item")) continue;
                const engine::Vec3 at = p.object->transform().position();
                // Drawn whole: the card's own box, not cut to the list.
                const Box card = CanvasBox({at.x, at.y}, p.object->GetComponent<engine::Image>()->size);
                // The ink in p was already cut to the list by Look and would lie inside it even
                // for a cut card, which is why the box is worked out again from the card's
                // position and size.
                EXPECT_TRUE(card.Inside(view))
                    << where << "a card is cut at the list's edge " << Describe(card);
            }
            // The dots sit just above the head of the character they count.
            const Piece* dots = nullptr;
            // Window y grows downwards, so the largest bottom belongs to the lowest dot.
            for (const Piece& p : pieces)
                if (Contains(p.path, "Markers/Marker") && (!dots || p.ink.bottom > dots->ink.bottom))
                    dots = &p;
            const Piece* character = nullptr;
            // Likewise the smallest top is the highest body piece, which makes the gap the
            // distance between the nearest edges of the two.
            for (const Piece& p : pieces)
                if (Contains(p.path, "Players/Player0") && EndsWith(p.path, "/Body") &&
                    (!character || p.ink.top < character->ink.top))
                    character = &p;
            ASSERT_TRUE(dots && character);
            // A negative gap means the dots reach below the character's top edge, and fails the
            // first check.
            const float gap = Units(character->ink.top - dots->ink.bottom);
            EXPECT_GE(gap, 8) << where << "the dots lie on the character";
            EXPECT_LE(gap, 70) << where << "the dots float " << gap << " units above the character";
            if (HasFailure()) return;
        }
    }
}

TEST_P(ScreenLayout, SettingsWindowDrawsItsCaptionsAtOneSize) {
    for (const Shape& shape : kShapes) {
        Open(shape, true);
        ASSERT_TRUE(Until([] { return MenuUI::get && GameUI::get; }));
        Named("SettingsWindow").GetComponent<MenuUI_Setting>()->OpenWin();
        world().Seconds(1);
        const std::vector<Piece> pieces = Look("settings");
        ExpectApart(pieces);
        // Switch captions and link captions are compared only within their own group, so the two
        // groups may be drawn at different sizes.
        std::vector<Piece> switches, links;
        for (const Piece& p : pieces) {
            if (!EndsWith(p.path, "/Caption")) continue;
            const bool isSwitch =
                Contains(p.path, "/Bgm/") || Contains(p.path, "/Sound/") || Contains(p.path, "/Shock/");
            (isSwitch ? switches : links).push_back(p);
        }
        // The exact counts keep a renamed or missing caption from slipping through, since
        // ExpectOneSize passes on an empty group.
        ASSERT_EQ(switches.size(), 3u);
        ASSERT_EQ(links.size(), 4u);
        // The copied pieces keep their order, which still points into the same frame because none
        // has run since Look.
        ExpectOneSize(switches, "SettingsWindow", "/Caption");
        ExpectOneSize(links, "SettingsWindow", "/Caption");
        if (HasFailure()) return;
    }
}

TEST_P(ScreenLayout, RunPauseAndResultKeepTheirPiecesApart) {
    for (const Shape& shape : kShapes) {
        Open(shape, true);
        ASSERT_TRUE(Until([] { return MenuUI::get && GameUI::get; }));
        world().Seconds(1);
        MenuUI::get->TouchButton("PlayGame");
        // Waits until the object has come down to its resting height, with a thousandth of a unit
        // allowed for rounding. There may be no manager or object yet, so both are tested before
        // use.
        ASSERT_TRUE(Until([] {
            const ObjectComponent* o = GameManager::get ? GameManager::get->_objComponent.get() : nullptr;
            return o && o->transform().position().y <= o->GetDefaultPos().y + 1e-3f;
        }));
        std::vector<Piece> pieces = Look("run");
        ExpectApart(pieces);
        ExpectClearOfBanner(pieces);

        Named("PauseWindow").GetComponent<GameUI_Pause>()->OpenWin();
        world().Seconds(1);
        pieces = Look("pause");
        ExpectApart(pieces);
        ExpectOneSize(pieces, "PauseWindow", "/Caption");
        // The window has to close again, as the steps below wait for the run to end in a time-out,
        // with no further input.
        Named("PauseWindow").GetComponent<GameUI_Pause>()->CloseWin();

        // The time-out's word, whole on screen over the character and on nothing else.
        ASSERT_TRUE(
            Until([] { return GameManager::get->Player()->animator->currentState() == "Fail_TimeClose"; }));
        // The word is looked at 20 frames into the state, a third of a second at 60 frames a
        // second.
        world().Frames(20);
        pieces = Look("fail");
        // The word is found by comparing text in the draw list. If it were among the labels in
        // pieces, the loop below would find it lying on itself.
        const std::string word = InLanguage(scenes::Text(scenes::TextId::TooSlow), GetParam());
        std::optional<Box> ink;
        for (const engine::DrawCommand& c : render().frame().commands)
            if (c.kind == engine::DrawCommand::Kind::Text && c.text && *c.text == word)
                ink = meter->Ink(c, render().frame().viewport);
        // Also guards the uses of ink below, which would be undefined on an empty optional.
        ASSERT_TRUE(ink) << where << "no word for the time-out";
        const engine::Rect v = render().viewport();
        // Four pixels are kept free at the left and right: in a viewport 360 wide starting at 0,
        // the ink must stay between 4 and 356.
        EXPECT_TRUE(ink->Inside(Box{v.x + 4, v.y, v.x + v.w - 4, v.y + v.h}, 0))
            << where << "the word is cut";
        for (const Piece& p : pieces) {
            if ((p.label || p.control) && !Backdrop(p)) {
                EXPECT_FALSE(ink->Overlaps(p.ink)) << where << "the word lies on " << p.path;
            }
        }

        // Nothing is pressed after the time-out; the result window has to open by itself within
        // Until's limit.
        ASSERT_TRUE(Until([] { return GameUI::get->gameUI_End->gameObject().activeSelf(); }));
        world().Seconds(3);
        pieces = Look("result");
        ExpectApart(pieces);
        ExpectClearOfBanner(pieces);
        if (HasFailure()) return;
    }
}

// Five tests in eight languages make 40 cases, each going through the four shapes.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, ScreenLayout, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<const char*>& language) {
                             std::string name = language.param;
                             // GoogleTest doesn't accept a hyphen in a test's name, so "zh-Hans"
                             // becomes "zhHans". The names must stay different from each other
                             // after this.
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
