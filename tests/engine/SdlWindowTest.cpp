// The desktop window: keys and game controllers as buttons, full screen, the window's place
// kept between starts, its icon, and drawing at a high-density output's own pixels.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/media/ImageFile.h"
#include "backends/media/SdlRenderDevice.h"
#include "backends/sdl/SdlBackend.h"
#include "backends/sdl/WindowIcon.h"
#include "backends/sdl/WindowPlacement.h"
#include "engine/platform/Assets.h"
#include "tests/engine/BackendTestAssets.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/SdlTestWindow.h"
#include "tests/engine/TempFolder.h"

using engine::ButtonInput;
using engine::PlatformEvents;
using Device = ButtonInput::Device;

namespace {

using sdl_test::kNullAudioDriver;

// The buttons as "NAME down" / "NAME up", keys and pads alike.
std::vector<std::string> Buttons(engine::SdlBackend& backend, std::initializer_list<SDL_Event> events) {
    // All events are queued before the single poll below, so the list returned shows what the
    // whole series did, in order.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    PlatformEvents out;
    backend.PollEvents(out);
    std::vector<std::string> names;
    for (const ButtonInput& b : out.buttons)
        names.push_back(std::string(b.device == Device::Pad ? "pad " : "") + b.name +
                        (b.down ? " down" : " up"));
    return names;
}

// Both pad helpers use device 7 unless told otherwise, so that one removal event for 7 releases
// everything they pressed.
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID which = 7) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The tilt runs from -1 to 1 and is scaled to SDL's signed 16-bit axis range: -0.6 becomes -19660.
SDL_Event PadAxis(SDL_GameControllerAxis axis, float tilt, SDL_JoystickID which = 7) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(tilt * 32767);
    return e;
}

// The scancode says where the key lies and the keysym what the layout prints on it; they are
// separate so that a test can make them disagree.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

// Frames of events until the window reports `done`, for at most a second.
template <class Done>
bool SettleWindow(engine::SdlBackend& backend, Done done) {
    // The condition is asked before each 10 ms round and once more at the end. Input polled
    // meanwhile is thrown away, so button events to be checked must not be pending here.
    for (int i = 0; i < 100 && !done(); ++i) {
        PlatformEvents ignored;
        backend.PollEvents(ignored);
        SDL_Delay(10);
    }
    return done();
}

// Reads SDL's own view of the window, which can lag behind a requested move or resize until the
// desktop has carried it out.
SDL_Rect WindowRect(const engine::SdlBackend& backend) {
    SDL_Rect r{};
    SDL_GetWindowPosition(backend.Window(), &r.x, &r.y);
    SDL_GetWindowSize(backend.Window(), &r.w, &r.h);
    return r;
}

}  // namespace

TEST(SdlWindow, ControllerButtonsAndTheLeftStickArriveAsPadButtons) {
    SIPTOSS_NEED_DISPLAY();
    engine::SdlBackend backend({.vsync = false});
    ASSERT_TRUE(backend.IsOpen());
    // Up on the pad and start are deliberately left pressed, for the removal at the end of the
    // test.
    EXPECT_EQ(Buttons(backend, {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
                                PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A),
                                PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
                                PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START)}),
              (std::vector<std::string>{"pad a down", "pad a up", "pad dpup down", "pad start down"}));

    // Past half-way presses a direction; it stays pressed until the stick is nearly back.
    EXPECT_EQ(
        Buttons(backend,
                {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.4f), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.6f),
                 PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.35f)}),
        (std::vector<std::string>{"pad stickleft down"}));
    // The -0.2 finally lets go of left, which -0.35 had not. SDL's vertical axis is negative
    // upwards, so -0.8 means up, and the right stick yields no button at all.
    EXPECT_EQ(Buttons(backend,
                      {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.2f), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.7f),
                       PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.8f), PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0.9f)}),
              (std::vector<std::string>{"pad stickleft up", "pad stickright down", "pad stickup down"}));

    // Pulled out: what it held comes up, so nothing stays pressed.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    // Button a and the left direction were already released, so just the four still held come up,
    // in order of name rather than of pressing.
    EXPECT_EQ(Buttons(backend, {removed}), (std::vector<std::string>{"pad dpup up", "pad start up",
                                                                     "pad stickright up", "pad stickup up"}));
}

// The second W press is marked as a repeat and yields nothing. The last event has no known
// scancode, so its name comes from the keysym instead, and it is reported although no press came
// before it.
TEST(SdlWindow, KeysArriveDownAndUpNamedByWhereTheyLieOnTheBoard) {
    SIPTOSS_NEED_DISPLAY();
    engine::SdlBackend backend({.vsync = false});
    ASSERT_TRUE(backend.IsOpen());
    // An AZERTY board reports z for the key where QWERTY has W; the game wants the place.
    EXPECT_EQ(
        Buttons(backend,
                {Key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z), Key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z, true),
                 Key(SDL_KEYUP, SDL_SCANCODE_W, SDLK_z), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN),
                 Key(SDL_KEYUP, SDL_SCANCODE_UNKNOWN, SDLK_ESCAPE)}),
        (std::vector<std::string>{"W down", "W up", "Return down", "Escape up"}));
}

TEST(SdlWindow, F11TogglesFullScreen) {
    SIPTOSS_NEED_DISPLAY();
    engine::SdlBackend backend({.vsync = false});
    ASSERT_TRUE(backend.IsOpen());
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of plain full screen, so a non-zero result
    // covers both kinds.
    const auto full = [&] {
        return (SDL_GetWindowFlags(backend.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    };
    ASSERT_FALSE(full());
    // The toggle does not swallow the key: the game still gets both the press and the release.
    EXPECT_EQ(Buttons(backend, {Key(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11),
                                Key(SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11)}),
              (std::vector<std::string>{"F11 down", "F11 up"}));
    // The desktop may carry out the change some time after the request, so the flag is awaited
    // rather than read once.
    EXPECT_TRUE(SettleWindow(backend, full));
    Buttons(backend,
            {Key(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11), Key(SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11)});
    EXPECT_TRUE(SettleWindow(backend, [&] { return !full(); }));
    // Back at the size it had, whatever size the desktop left it at or reports for a while.
    EXPECT_TRUE(SettleWindow(backend, [&] { return backend.WindowSize() == engine::Vec2{414, 896}; }));
    // Leaves time for late size reports from the desktop; the empty poll after it takes them in,
    // and the size must still hold.
    SDL_Delay(200);
    Buttons(backend, {});
    EXPECT_EQ(backend.WindowSize(), (engine::Vec2{414, 896}));
}

TEST(SdlWindow, TheWindowOpensWhereAndAsBigAsItWasLeft) {
    SIPTOSS_NEED_DISPLAY();
    TempFolder save;
    const SDL_Rect left{50, 60, 500, 700};
    {
        engine::SdlBackend backend({.vsync = false, .placementFile = save / "window.json"});
        ASSERT_TRUE(backend.IsOpen());
        SDL_SetWindowSize(backend.Window(), left.w, left.h);
        SDL_SetWindowPosition(backend.Window(), left.x, left.y);
        const SDL_Rect wanted = left;
        // The place must have taken effect before the file is checked, or an earlier position
        // could be the one saved.
        ASSERT_TRUE(SettleWindow(backend, [&] {
            const SDL_Rect now = WindowRect(backend);
            return SDL_RectEquals(&now, &wanted);
        }));
        // A move the desktop reports is written once the window has been still a moment, so
        // that a crash later keeps it.
        SDL_Event moved{};
        moved.type = SDL_WINDOWEVENT;
        moved.window.event = SDL_WINDOWEVENT_MOVED;
        moved.window.windowID = SDL_GetWindowID(backend.Window());
        SDL_PushEvent(&moved);
        // Checked while the backend is still open, so the write cannot have come from closing it.
        // The polls made while waiting are what let the still moment pass.
        EXPECT_TRUE(SettleWindow(backend, [&] {
            return ReadBytes(save / "window.json").find("50 60 500 700") != std::string::npos;
        }));
    }
    // Closing the backend must not replace the entry with anything else; the numbers are x, y,
    // width and height.
    EXPECT_NE(ReadBytes(save / "window.json").find("50 60 500 700"), std::string::npos)
        << ReadBytes(save / "window.json");

    engine::SdlBackend again({.vsync = false, .placementFile = save / "window.json"});
    ASSERT_TRUE(again.IsOpen());
    const SDL_Rect reopened = WindowRect(again);
    EXPECT_TRUE(SDL_RectEquals(&reopened, &left))
        << reopened.x << " " << reopened.y << " " << reopened.w << " " << reopened.h;
    // The backend's own idea of the size must agree with SDL's, not just the window on the screen.
    EXPECT_EQ(again.WindowSize(), (engine::Vec2{500, 700}));
}

TEST(SdlWindow, ASavedPlaceThatCannotBeUsedIsLoggedAndTheWindowOpensAtItsUsualSize) {
    SIPTOSS_NEED_DISPLAY();
    struct Case {
        const char* text;
        bool warned;
    };
    // The first four can be read as JSON but hold an unusable place: letters for numbers, a 50 x
    // 50 window, an unknown fifth word, and a spot far off any display. The last is cut short, so
    // there is no place to judge and the warning about it is not expected, yet the window must
    // open as usual.
    for (const Case& c : {Case{R"({"window": "a b c d"})", true}, Case{R"({"window": "10 10 50 50"})", true},
                          Case{R"({"window": "10 10 500 700 upside-down"})", true},
                          Case{R"({"window": "90000 90000 500 700"})", true}, Case{"{\"window\": ", false}}) {
        SCOPED_TRACE(c.text);
        TempFolder save;
        WriteBytes(save / "window.json", c.text);
        // Set up before the backend, because the place is read while the backend is being
        // constructed.
        LogCapture log;
        engine::SdlBackend backend({.vsync = false, .placementFile = save / "window.json"});
        ASSERT_TRUE(backend.IsOpen());
        EXPECT_EQ(backend.WindowSize(), (engine::Vec2{414, 896}));
        bool warned = false;
        for (const LogCapture::Line& line : log.Lines())
            warned = warned || line.text.find("window's saved place") != std::string::npos;
        EXPECT_EQ(warned, c.warned);
    }
}

TEST(WindowPlacement, APlaceReadsBackAsItWasWritten) {
    // The four entries go through every combination of the two flags, and one has a negative x as
    // a display to the left gives.
    const std::vector<engine::WindowPlace> places{
        {{10, 20, 414, 896}, false, false},
        {{-300, 5, 1200, 700}, true, false},
        {{0, 0, 800, 600}, false, true},
        {{1, 2, 300, 400}, true, true},
    };
    for (const engine::WindowPlace& place : places) {
        const std::string text = engine::WindowPlacement::Format(place);
        EXPECT_EQ(engine::WindowPlacement::Parse(text), place) << text;
    }
    // Its title bar must be on a display: the middle of its top edge.
    const std::vector<SDL_Rect> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // The middle of the top edge is 2000 + 400 / 2 = 2200, which lies on the second display,
    // spanning 1920 to 3200.
    EXPECT_TRUE(engine::WindowPlacement::Fits({{2000, 500, 400, 400}}, displays));
    // The left edge is off the display, but the middle is at -150 + 200 = 50, so the window can
    // still be reached.
    EXPECT_TRUE(engine::WindowPlacement::Fits({{-150, 0, 400, 400}}, displays));
    // Here the middle is at -250 + 200 = -50, left of both displays, although part of the window
    // would show.
    EXPECT_FALSE(engine::WindowPlacement::Fits({{-250, 0, 400, 400}}, displays));
    // The middle is at x = 300, over the first display's columns, but y = 1100 is below its height
    // of 1080.
    EXPECT_FALSE(engine::WindowPlacement::Fits({{100, 1100, 400, 400}}, displays));
}

TEST(SdlWindow, TheIconIsTheGamesDrinkOnATransparentSquare) {
    const std::filesystem::path previous = engine::Assets::Root();
    engine::Assets::SetRoot(SIPTOSS_ASSETS_DIR);
    const engine::RasterDiskCache none;
    engine::SurfacePtr icon = engine::MakeWindowIcon(64, none);
    // Put back ahead of the assertions, since a failed ASSERT returns at once and would leave the
    // changed root to later tests.
    engine::Assets::SetRoot(previous);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->w, 64);
    ASSERT_EQ(icon->h, 64);
    // The glass is taller than wide: its sides are clear, its middle drawn.
    EXPECT_EQ(PixelAt(*icon, 1, 32).a, 0);
    // Column 62 mirrors column 1 in a square 64 wide, so both margins are probed at half height.
    EXPECT_EQ(PixelAt(*icon, 62, 32).a, 0);
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) opaque += PixelAt(*icon, x, y).a > 200;
    // At least a quarter of the square, more than 1024 of 4096 pixels, must be nearly solid, which
    // rules out an empty or faint icon.
    EXPECT_GT(opaque, 64 * 64 / 4);
}

// A later start takes its icon from the raster cache, as it does its sprites: what is kept
// under the drink's key is what shows.
TEST(SdlWindow, ALaterStartTakesItsIconFromTheRasterCache) {
    const std::filesystem::path previous = engine::Assets::Root();
    engine::Assets::SetRoot(SIPTOSS_ASSETS_DIR);
    TempFolder folder;
    const engine::RasterDiskCache kept(folder.Path());
    // This start finds an empty cache, draws the icon from the SVG and keeps the raster.
    engine::SurfacePtr first = engine::MakeWindowIcon(64, kept);
    ASSERT_NE(first, nullptr);
    std::string svg;
    ASSERT_TRUE(engine::ImageFile::ReadBytes(
        engine::Assets::FullPath(engine::Assets::Id("sprites/game/drink.svg")), svg));
    const engine::Vec2 natural = engine::ImageFile::NaturalSize(svg, true);
    // Works out the raster size again, with the longer side filling 64: a drawing of 20 x 40, say,
    // gives a factor of 1.6 and 32 x 64. Size and rounding must match what MakeWindowIcon uses, or
    // the key names another file.
    const float fit = 64 / std::max(natural.x, natural.y);
    const int w = static_cast<int>(std::lround(natural.x * fit)),
              h = static_cast<int>(std::lround(natural.y * fit));
    const engine::RasterDiskCache::Key key{engine::RasterDiskCache::ContentHash(svg), w, h};
    ASSERT_TRUE(std::filesystem::exists(kept.FileFor(key))) << "the first start kept no icon";
    engine::SurfacePtr red = engine::MakeArgbSurface(w, h);
    SDL_FillRect(red.get(), nullptr, 0xffff0000u);
    // Overwrites the kept raster under the same key with plain opaque red, a picture that drawing
    // the SVG would not give.
    kept.Store(key, *red);
    engine::SurfacePtr later = engine::MakeWindowIcon(64, kept);
    engine::Assets::SetRoot(previous);
    ASSERT_NE(later, nullptr);
    // Red in the middle proves that the icon came from the cache; a fresh drawing would show the
    // drink.
    const Rgba middle = PixelAt(*later, 32, 32);
    EXPECT_EQ(middle.r, 255);
    EXPECT_EQ(middle.g, 0);
    EXPECT_EQ(middle.a, 255);
}

TEST(SdlWindow, AHighDensityOutputIsDrawnAtItsOwnPixels) {
    SIPTOSS_NEED_DISPLAY();
    // The display check shuts the video subsystem down again, and no SdlBackend is built here, so
    // the test starts video and fonts itself.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    TTF_Init();
    {
        // A window of 414 x 896 points whose output has twice as many pixels each way.
        engine::WindowPtr window(SDL_CreateWindow("dense", 0, 0, 414, 896, SDL_WINDOW_HIDDEN));
        ASSERT_NE(window, nullptr);
        // Twice 414 by twice 896. The renderer draws into this surface, while the window supplies
        // the size in points, and the device has to work out the density from the two. The surface
        // is declared before the renderer, so it outlives it.
        engine::SurfacePtr output = engine::MakeArgbSurface(828, 1792);
        engine::RendererPtr renderer(SDL_CreateSoftwareRenderer(output.get()));
        BackendTestAssets assets;
        // White with a black stripe half a point wide: one whole pixel at twice the density.
        std::ofstream(assets.Root() / "stripe.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
            << R"(<rect width="16" height="16" fill="#ffffff"/><rect x="4" width="0.5" height="16" fill="#000000"/></svg>)";
        {
            engine::SdlRenderDevice device(renderer.get(), window.get());
            engine::DrawList frame;
            // Mid grey, unlike either colour of the sprite, so that pixels outside it can be told
            // apart.
            frame.clear = engine::Color::Rgb(0x808080);
            frame.viewport = {0, 0, 414, 896};
            engine::DrawCommand sprite;
            sprite.texture = engine::Assets::Id("stripe.svg");
            // The position is the sprite's centre, so its left edge is at 100 - 8 = 92 and the
            // stripe, 4 units in, starts at 96.
            sprite.x = 100, sprite.y = 100, sprite.w = 16, sprite.h = 16;
            frame.commands.push_back(sprite);
            device.Present(frame);
        }
        // The sprite covers points 92..108, pixels 184..216; the stripe points 96..96.5, pixel 192.
        EXPECT_TRUE(Near(PixelAt(*output, 192, 200), {0, 0, 0, 255}, 24));
        // White on both sides of the stripe shows a drawing made at 32 x 32 pixels. One made at 16
        // x 16 and stretched would smear the half-point stripe over its neighbours.
        EXPECT_TRUE(Near(PixelAt(*output, 193, 200), {255, 255, 255, 255}, 24));
        EXPECT_TRUE(Near(PixelAt(*output, 191, 200), {255, 255, 255, 255}, 24));
        // Pixel 180 lies left of the sprite's first pixel, 184, so the clear colour must show
        // there, 0x80 being 128.
        EXPECT_TRUE(Near(PixelAt(*output, 180, 200), {128, 128, 128, 255}, 8));
    }
    // The block above has closed, so the window, renderer and surfaces are gone before the
    // libraries they rely on shut down.
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
