/*
 * Checks the SDL window, pointer input, the OpenAL device, label markup and the caches that keep
 * drawing cheap. Window and input tests ask for a display and use an SdlBackend; the drawing tests
 * put an SdlRenderDevice over a SoftwareTarget, and the audio tests first assert the null audio
 * driver. Cache tests present many slightly different frames and read the device's running
 * counters, because a cache that fails to hold changes the work done and not the picture. Audio
 * tests depend on the order of Play, Update and WaitUntilOpen, since sounds may be asked for
 * before an output exists.
 */
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "backends/media/RichText.h"
#include "backends/media/SdlRenderDevice.h"
#include "backends/sdl/OpenAlAudioDevice.h"
#include "backends/sdl/SdlBackend.h"
#include "tests/engine/BackendTestAssets.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/SdlTestWindow.h"

using engine::Color;
using engine::DrawCommand;
using engine::DrawList;
using engine::PlatformEvents;
using engine::PointerInput;
using engine::Vec2;

namespace {

using sdl_test::kNullAudioDriver;

// The button state follows from the type, so the two cannot disagree. Passing SDL_TOUCH_MOUSEID as
// which marks the event as SDL's mouse copy of a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. The touch
// device is the same for all, so fingers differ by id alone.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Pushes the events on SDL's queue and takes them through a single poll. Whatever else was waiting
// in the queue arrives with them, and all but the pointer input is thrown away.
std::vector<PointerInput> Deliver(engine::SdlBackend& backend, std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    PlatformEvents out;
    backend.PollEvents(out);
    return out.pointer;
}

// A software renderer over a small surface, as headless screenshots use.
struct SoftwareTarget {
    // Declared before the renderer because the renderer draws into it, and members are built in
    // the order they are declared.
    engine::SurfacePtr surface = engine::MakeArgbSurface(256, 128);
    engine::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    // SDL_ttf counts its inits, so a second target can come and go during the life of the first,
    // as in the test of the kept layer, without closing the library for it.
    SoftwareTarget() { TTF_Init(); }
    ~SoftwareTarget() {
        // Let go by hand so that it is gone before TTF_Quit; the surface follows when the members
        // are destroyed. A device that uses this renderer must be declared after the target, so
        // that it is destroyed first.
        renderer.reset();
        TTF_Quit();
    }
};

// Holds a pointer to the string, which must outlive the Present or Render that draws it. The box
// is centred on the 256 by 128 surface.
DrawCommand Text(const std::string& text, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = &text;
    c.x = 128, c.y = 64, c.w = 240, c.h = 60;
    c.fontSize = 20;
    c.color = color;
    return c;
}

}  // namespace

TEST(BackendSdl, WindowPresentsAndCapturesTheLetterboxedFrame) {
    SIPTOSS_NEED_DISPLAY();
    engine::SdlBackend backend({.vsync = false});
    ASSERT_TRUE(backend.IsOpen());
    EXPECT_EQ(backend.WindowSize(), (Vec2{414, 896}));
    EXPECT_FALSE(backend.Renderer().Name().empty());
    DrawList frame;
    frame.clear = Color::Rgb(0x00ff00);
    // The frame shows between y = 100 and y = 796; above and below are the bars.
    frame.viewport = {0, 100, 414, 696};
    DrawCommand quad;
    quad.x = 207, quad.y = 448, quad.w = 100, quad.h = 100;
    quad.color = Color::Rgb(0xff0000);
    frame.commands.push_back(quad);
    quad.y = 100;  // half of it lies in the letterbox bar, where nothing is drawn
    frame.commands.push_back(quad);
    // push_back copied the quad both times, so the frame holds one at y = 448 and one at y = 100.
    backend.Renderer().Present(frame);

    TempFolder out;
    ASSERT_TRUE(backend.Renderer().Capture(frame, out / "window.png"));
    SDL_Surface* loaded = IMG_Load((out / "window.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(image->w, 414);
    EXPECT_TRUE(Near(PixelAt(*image, 207, 448), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(*image, 20, 448), {0, 255, 0, 255}));
    // The second quad spans y 50 to 150. Below the edge at 100 it is red, and at 80 it is cut off.
    // The bars are black, not green, so the clear colour stays inside the viewport.
    EXPECT_TRUE(Near(PixelAt(*image, 207, 120), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(*image, 207, 80), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(*image, 20, 850), {0, 0, 0, 255}));
    SDL_FreeSurface(image);
}

TEST(BackendSdl, MouseAndFirstTouchBecomeOnePointerInWindowPixels) {
    SIPTOSS_NEED_DISPLAY();
    engine::SdlBackend backend({.vsync = false});
    ASSERT_TRUE(backend.IsOpen());
    // Empties the queue of what opening the window put there, so that the counts below see only
    // the events they push.
    PlatformEvents settle;
    backend.PollEvents(settle);
    using Kind = PointerInput::Kind;

    // A real mouse passes through as it is: the positions are already window pixels, and the order
    // is kept.
    auto mouse = Deliver(backend, {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseMotion(120, 210),
                                   MouseButton(SDL_MOUSEBUTTONUP, 130, 220)});
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0].kind, Kind::Down);
    EXPECT_EQ(mouse[0].position, (Vec2{100, 200}));
    EXPECT_EQ(mouse[1].kind, Kind::Move);
    EXPECT_EQ(mouse[2].kind, Kind::Up);
    EXPECT_EQ(mouse[2].position, (Vec2{130, 220}));

    // SDL repeats a touch as mouse events from its touch id; a second finger is ignored.
    auto touch =
        Deliver(backend, {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f),
                          MouseButton(SDL_MOUSEBUTTONDOWN, 103, 448, SDL_TOUCH_MOUSEID),
                          Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f),
                          Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f), MouseMotion(207, 224, SDL_TOUCH_MOUSEID),
                          Finger(SDL_FINGERUP, 8, 0.8f, 0.8f), Finger(SDL_FINGERUP, 7, 0.5f, 0.25f),
                          MouseButton(SDL_MOUSEBUTTONUP, 207, 224, SDL_TOUCH_MOUSEID)});
    // Nine events go in and three come out: down, move and up of finger 7. The mouse copies are
    // left out, or the touch would count twice.
    ASSERT_EQ(touch.size(), 3u);
    EXPECT_EQ(touch[0].kind, Kind::Down);
    // 0.25 * 414 is 103.5, while the mouse copy says 103. The half pixel proves that the position
    // came from the finger.
    EXPECT_FLOAT_EQ(touch[0].position.x, 103.5f);
    EXPECT_FLOAT_EQ(touch[0].position.y, 448.0f);
    EXPECT_EQ(touch[1].kind, Kind::Move);
    EXPECT_EQ(touch[1].position, (Vec2{207, 224}));
    EXPECT_EQ(touch[2].kind, Kind::Up);

    // Once the first finger is up, the next touch is the pointer.
    auto next = Deliver(backend, {Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
    ASSERT_EQ(next.size(), 1u);
    // Finger 9 is a new id, so the hold on finger 7 must have ended with its release: 0.5 * 414 =
    // 207 and 0.5 * 896 = 448.
    EXPECT_EQ(next[0].position, (Vec2{207, 448}));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The key and the quit are taken in one poll, so a quit must not swallow the input that came
    // before it.
    SDL_PushEvent(&key);
    SDL_PushEvent(&quit);
    PlatformEvents out;
    backend.PollEvents(out);
    EXPECT_TRUE(out.KeyPressed("Return"));
    EXPECT_TRUE(out.quit);
}

TEST(BackendSdl, LabelsAreCachedByContentNotColour) {
    SoftwareTarget target;
    engine::SdlRenderDevice device(target.renderer.get(), nullptr);
    const std::string plain = "Score 12";
    const std::string tagged = "Score <color=yellow>12</color>";
    // Steps run in order on one device, and whether a step rebuilds depends on those before it.
    // The last one returns to the plain text to show that its label was kept while the tagged one
    // was built and drawn.
    struct Step {
        const std::string* text;
        Color color;
        bool rebuilds;
    };
    const Step steps[] = {
        {&plain, Color::White(), true},
        {&plain, Color::Rgb(0xff0000, 0.5f), false},  // a colour or fade tween re-tints, never re-renders
        {&tagged, Color::White(), true},
        {&tagged, Color{1, 1, 1, 0.3f}, false},
        {&tagged, Color::Rgb(0x00ff00), false},  // the text outside the tag takes the new colour as drawn
        {&plain, Color::White(), false},
    };
    for (const Step& step : steps) {
        DrawList frame;
        frame.commands.push_back(Text(*step.text, step.color));
        // LabelsBuilt is a running total, so the work of one frame is the difference around
        // Present.
        const auto before = device.Text().LabelsBuilt();
        device.Present(frame);
        EXPECT_EQ(device.Text().LabelsBuilt() - before, step.rebuilds ? 1u : 0u) << *step.text;
    }
}

// 2000 different texts cannot share a label, so 2000 are built, and a cache that dropped nothing
// would end up holding them all.
TEST(BackendSdl, LabelChangingEveryFrameKeepsTheCacheBounded) {
    SoftwareTarget target;
    engine::SdlRenderDevice device(target.renderer.get(), nullptr);
    std::string text;
    std::size_t most = 0;
    for (int i = 0; i < 2000; ++i) {
        text = "Time " + std::to_string(i);
        DrawList frame;
        frame.commands.push_back(Text(text, Color::White()));
        device.Present(frame);
        // The peak is taken after each frame, as a look at the end alone would miss a cache that
        // grew large and was emptied later.
        most = std::max(most, device.Text().CachedLabels());
    }
    EXPECT_EQ(device.Text().LabelsBuilt(), 2000u);
    EXPECT_LE(most, 600u);
}

// The output opens on a worker after the first frame; what was played meanwhile goes on
// where it has got to, except a short sound that would now start late.
TEST(BackendSdl, SoundsPlayedBeforeTheOutputOpensGoOnOrAreDroppedWhenStale) {
    ASSERT_TRUE(kNullAudioDriver);
    BackendTestAssets assets;
    LogCapture log;
    engine::OpenAlAudioDevice audio;
    const auto music = assets.Wav("music.wav", 2.0, 44100, 2);
    const auto blip = assets.Wav("blip.wav", 1.0);
    const auto musicVoice = audio.CreateVoice(), lateVoice = audio.CreateVoice(),
               freshVoice = audio.CreateVoice();
    audio.Update(0);  // the first frame, before it is shown: nothing opens yet
    EXPECT_TRUE(audio.IsSilent());
    audio.Play(musicVoice, music, 1, 1, true);
    audio.Play(lateVoice, blip, 1, 1, false);
    // Puts the first blip 0.4 s into its 1 s. It still counts as playing, but it is the late sound
    // that gets dropped at the opening. The second blip is asked for after this and has lost no
    // time.
    audio.Update(0.4);
    audio.Play(freshVoice, blip, 1, 1, false);
    EXPECT_TRUE(audio.IsPlaying(lateVoice));  // keeping time meanwhile
    audio.WaitUntilOpen();
    ASSERT_FALSE(audio.IsSilent());
    EXPECT_TRUE(audio.IsPlaying(musicVoice));
    EXPECT_TRUE(audio.IsPlaying(freshVoice));
    EXPECT_FALSE(audio.IsPlaying(lateVoice));
    // Both blip voices use the same clip, so a count of one shows that a single voice was dropped.
    // All lines are searched, not just the errors.
    int dropped = 0;
    for (const LogCapture::Line& line : log.Lines())
        dropped +=
            line.text.find("blip.wav") != std::string::npos && line.text.find("dropped") != std::string::npos;
    EXPECT_EQ(dropped, 1);
}

// A browser page makes its sounds after the first frame: a clip still on its way plays
// nothing and reports nothing; the music loop asked for meanwhile starts when it arrives
// (silent or open output alike), a one-shot of it is simply missed, and a clip that never
// came is reported once it is said to have arrived.
TEST(BackendSdl, ClipsComingLaterStartTheirWaitingLoopsWhenTheyArrive) {
    ASSERT_TRUE(kNullAudioDriver);
    // The clip can arrive before or after the output opens, and both orders must end in the same
    // state.
    for (const bool openFirst : {false, true}) {
        SCOPED_TRACE(openFirst ? "the output open before the clip arrives" : "the clip arrives while silent");
        BackendTestAssets assets;
        LogCapture log;
        engine::OpenAlAudioDevice audio;
        // The ids are taken while no files exist; the first two files are written further down,
        // and the third never is.
        const engine::AssetId music = engine::Assets::Id("music.wav"), blip = engine::Assets::Id("blip.wav");
        // Reported once a run, so each pass has its own.
        const std::string neverName = openFirst ? "never-open.wav" : "never-silent.wav";
        const engine::AssetId never = engine::Assets::Id(neverName);
        // Has to come before the preload and the plays. A missing clip that nobody announced is
        // reported when it is played, as gone.wav is in a later test.
        for (const engine::AssetId clip : {music, blip, never}) audio.ExpectLater(clip);
        const auto musicVoice = audio.CreateVoice(), blipVoice = audio.CreateVoice(),
                   neverVoice = audio.CreateVoice();
        audio.Preload(music);
        audio.Play(musicVoice, music, 1, 1, true);
        audio.Play(blipVoice, blip, 1, 1, false);
        audio.Play(neverVoice, never, 1, 1, true);
        if (openFirst) audio.WaitUntilOpen();
        audio.Update(0.5);
        EXPECT_TRUE(audio.IsPlaying(musicVoice)) << "a waiting loop counts as playing";
        EXPECT_FALSE(audio.IsPlaying(blipVoice));
        // The text after the check is evaluated only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

        // The files are written before Arrived is called for them, because by then they must be
        // there to load.
        assets.Wav("music.wav", 2.0, 44100, 2);
        assets.Wav("blip.wav", 0.2);
        audio.Arrived(music);
        audio.Arrived(blip);
        audio.Arrived(never);
        // In the silent pass this is where the output first opens, so the loop must have been
        // started by Arrived and then carried over to the output.
        audio.WaitUntilOpen();
        EXPECT_TRUE(audio.IsPlaying(musicVoice));
        EXPECT_FALSE(audio.IsPlaying(blipVoice)) << "a one-shot missed is not played late";
        // This voice asked for a loop and was waiting like the music. Its clip is said to have
        // arrived but cannot be found, so the wait ends with one report.
        EXPECT_FALSE(audio.IsPlaying(neverVoice));
        int reported = 0;
        for (const LogCapture::Line& line : log.Lines())
            reported += line.text.find(neverName) != std::string::npos;
        EXPECT_EQ(reported, 1);
        audio.Stop(musicVoice);
        EXPECT_FALSE(audio.IsPlaying(musicVoice));
    }
}

// Runs against the real clock because the output plays in its own time, so the limits are wide
// where the headless test can count frames.
TEST(BackendSdl, OpenAlVoicePlaysItsClipOnceOrLooping) {
    ASSERT_TRUE(kNullAudioDriver);
    BackendTestAssets assets;
    LogCapture log;
    engine::OpenAlAudioDevice audio;
    const auto clip = assets.Wav("blip.wav", 0.2, 44100, 2);
    const auto once = audio.CreateVoice();
    const auto loop = audio.CreateVoice();
    audio.Play(once, clip, 1, 2, false);
    audio.Play(loop, clip, 0.5f, 1, true);
    EXPECT_TRUE(audio.IsPlaying(once));
    const auto start = std::chrono::steady_clock::now();
    // Negative means not ended yet. If the 3 s limit breaks the loop first, it stays -1 and the
    // lower bound below fails, so a voice that never ends cannot hang the test.
    double ended = -1;
    while (ended < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Update is told 5 ms although the sleep may take longer. The length is therefore measured
        // with the steady clock and not by adding up updates.
        audio.Update(0.005);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!audio.IsPlaying(once)) ended = elapsed;
        if (elapsed > 3) break;
    }
    EXPECT_GT(ended, 0.05);  // 0.2 s at double speed
    EXPECT_LT(ended, 1.0);
    EXPECT_TRUE(audio.IsPlaying(loop));

    engine::AudioConfiguration config = audio.GetConfiguration();
    config.sampleRate = 22050;
    config.numRealVoices = 8;
    config.dspBufferSize = 512;
    // Opening the output again with other settings ends what was playing, even a loop. The voice
    // itself stays valid and can play again without a new CreateVoice.
    EXPECT_TRUE(audio.Reset(config));
    EXPECT_EQ(audio.GetConfiguration(), config);
    EXPECT_FALSE(audio.IsPlaying(loop));
    audio.Play(loop, clip, 1, 1, true);
    EXPECT_TRUE(audio.IsPlaying(loop));

    const auto missing = engine::Assets::Id("gone.wav");
    audio.Play(once, missing, 1, 1, false);
    audio.Play(once, missing, 1, 1, false);
    EXPECT_FALSE(audio.IsPlaying(once));
    int errors = 0;
    for (const std::string& line : log.Errors()) errors += line.find("gone.wav") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST(BackendSdl, TheMasterVolumeHoldsOnEveryOutputTheDeviceOpens) {
    ASSERT_TRUE(kNullAudioDriver);
    engine::OpenAlAudioDevice audio;
    // Asks OpenAL itself rather than the device, so it shows the gain really in force. It starts
    // at -1, which matches no expected value, in case nothing is written.
    const auto listenerGain = [] {
        ALfloat gain = -1;
        alGetListenerf(AL_GAIN, &gain);
        return gain;
    };
    // There is no output to set it on yet, so the device has to remember the value. OpenAL's
    // listener starts at gain 1, so reading 1.6 later proves that the volume was applied.
    audio.SetMasterVolume(1.6f);  // before the output opens
    audio.WaitUntilOpen();
    ASSERT_FALSE(audio.IsSilent());
    EXPECT_FLOAT_EQ(listenerGain(), 1.6f);
    engine::AudioConfiguration config = audio.GetConfiguration();
    config.sampleRate = 22050;
    ASSERT_TRUE(audio.Reset(config));  // as a phone's start re-initialises the output
    EXPECT_FLOAT_EQ(listenerGain(), 1.6f);
    audio.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(listenerGain(), 0.5f);
}

TEST(BackendSdl, RichTextMarkupSplitsStylesAndKeepsWhatItDoesNotKnow) {
    struct Case {
        std::string markup;
        std::string expected;  // each span as text|b|i|#rrggbbaa|size, joined by " / "
    };
    // Sizes in per cent count from the base, so 50% of 20 is 10. An unknown tag, a closing tag
    // with nothing open and a colour that cannot be read all stay in the text, in one span. A tag
    // left open holds to the end, across the line break too.
    const Case cases[] = {
        {"plain", "plain|||-|20"},
        {"a<b>b<i>bi</i></b>c", "a|||-|20 / b|b||-|20 / bi|b|i|-|20 / c|||-|20"},
        {"<color=#ff000080>red</color><color=orange>o</color>", "red|||#ff000080|20 / o|||#ffa500ff|20"},
        {"<size=40>big</size><size=50%>small</size>", "big|||-|40 / small|||-|10"},
        {"<foo>x</b> <color=nope>y", "<foo>x</b> <color=nope>y|||-|20"},
        {"1 < 2 <b>and</b> 3 > 2", "1 < 2 |||-|20 / and|b||-|20 /  3 > 2|||-|20"},
        {"<b>open\nline", "open\nline|b||-|20"},
    };
    for (const Case& c : cases) {
        std::string got;
        // The arguments are the base size, whether the text starts bold, and whether markup is
        // read, as the call after the loop shows by turning the last two round.
        for (const engine::TextSpan& span : engine::RichText::Parse(c.markup, 20, false, true)) {
            if (!got.empty()) got += " / ";
            // A span without a colour tag has no colour of its own and is written as a dash.
            char color[16] = "-";
            // Adding 0.5 before the cut rounds to the nearest byte. Without it a channel such as
            // 165 / 255 could come back as 164.
            if (span.color)
                std::snprintf(color, sizeof color, "#%02x%02x%02x%02x",
                              static_cast<int>(span.color->r * 255 + 0.5f),
                              static_cast<int>(span.color->g * 255 + 0.5f),
                              static_cast<int>(span.color->b * 255 + 0.5f),
                              static_cast<int>(span.color->a * 255 + 0.5f));
            got += span.text + "|" + (span.bold ? "b" : "") + "|" + (span.italic ? "i" : "") + "|" + color +
                   "|" + std::to_string(static_cast<int>(span.size));
        }
        EXPECT_EQ(got, c.expected) << c.markup;
    }
    // With markup off the tags are ordinary characters, and bold comes from the label's own style.
    const auto literal = engine::RichText::Parse("<b>as typed</b>", 20, true, false);
    ASSERT_EQ(literal.size(), 1u);
    EXPECT_EQ(literal[0].text, "<b>as typed</b>");
    EXPECT_TRUE(literal[0].bold);
}

TEST(BackendSdl, SpritesRasteriseOncePerSizeStepNotPerFrame) {
    SoftwareTarget target;
    BackendTestAssets assets;
    const auto svg = assets.SvgRect("box.svg", 50, 50, "#e76f51");
    engine::SurfacePtr pixels = engine::MakeArgbSurface(40, 40);
    SDL_FillRect(pixels.get(), nullptr, 0xff3366ffu);
    ASSERT_EQ(IMG_SavePNG(pixels.get(), (assets.Root() / "box.png").c_str()), 0);
    const auto png = engine::Assets::Id("box.png");
    // The SVG may be rasterised again as it grows, but in at most 17 steps for its 101 different
    // sizes. The PNG has fixed pixels, so one texture serves them all.
    struct Case {
        engine::AssetId texture;
        std::size_t most;  // textures made while the sprite grows from 20 to 120 pixels and back
    };
    for (const Case& c : {Case{svg, 17}, Case{png, 1}}) {
        // A new device for each case, so that its texture count starts from nothing.
        engine::SdlRenderDevice device(target.renderer.get(), nullptr);
        for (int step = 0; step <= 200; ++step) {
            // Goes up from 20 to 120 at step 100, then down through 119 at step 101 to 20 at step
            // 200. The way back meets sizes already seen, which should need no new textures.
            const float side = static_cast<float>(step <= 100 ? 20 + step : 220 - step);
            DrawList frame;
            DrawCommand sprite;
            sprite.texture = c.texture;
            sprite.x = 64, sprite.y = 64, sprite.w = side, sprite.h = side;
            frame.commands.push_back(sprite);
            device.Present(frame);
        }
        EXPECT_GE(device.Textures().TextureCount(), 1u);
        EXPECT_LE(device.Textures().TextureCount(), c.most);
        // The size reported is the asset's own, not the size it was last drawn at.
        EXPECT_EQ(device.TextureSize(c.texture), c.texture == svg ? (Vec2{50, 50}) : (Vec2{40, 40}));
    }
}

// Drawn frame after frame, what did not change is copied from a layer kept by the device and
// only the box around what moves is drawn afresh: every frame must look as it does drawn by a
// device that keeps nothing, while a sprite jiggles over translucent layers and a label changes.
TEST(BackendSdl, FramesOverTheKeptLayerLookAsFreshOnes) {
    BackendTestAssets assets;
    const auto room = assets.SvgRect("room.svg", 256, 128, "#2a9d8f");
    const auto box = assets.SvgRect("box.svg", 20, 20, "#e76f51");
    const std::string label = "Score";
    // The room as a picture, and as a plain colour, which is drawn as the clear.
    for (const engine::AssetId backTexture : {room, engine::AssetId{0}}) {
        SCOPED_TRACE(backTexture == room ? "picture" : "plain");
        engine::SurfacePtr kept, fresh;
        SoftwareTarget keeping;
        engine::SdlRenderDevice device(keeping.renderer.get(), nullptr);
        // The keeping device lives through all twelve frames, so a fault in what it kept would
        // show up in a later frame.
        for (int step = 0; step < 12; ++step) {
            DrawList frame;
            DrawCommand back;
            back.texture = backTexture;
            back.color = backTexture == room ? Color::White() : Color::Rgb(0x2a9d8f);
            back.x = 128, back.y = 64, back.w = 256, back.h = 128;
            frame.commands.push_back(back);
            for (int i = 0; i < 3; ++i) {
                DrawCommand veil;
                veil.x = 128, veil.y = 64, veil.w = 256, veil.h = 128;
                veil.color = Color{1, 1, 1, 0.2f};
                frame.commands.push_back(veil);
            }
            DrawCommand mover;
            mover.texture = box;
            // x takes 40, 44 and 48 in turn and y takes 40 and 43, so the pair repeats after 6
            // frames. The sprite overlaps its last place, which must be repaired from the layers
            // below.
            mover.x = static_cast<float>(40 + (step % 3) * 4),
            mover.y = static_cast<float>(40 + (step % 2) * 3);
            mover.w = mover.h = 20;
            frame.commands.push_back(mover);
            // The text changes once, at step 6, when it gains a character. Both the old label and
            // the new one lie in the area that has to be drawn afresh.
            const std::string text = step < 6 ? label : label + "!";
            DrawCommand words = Text(text, Color::White());
            words.y = 100;
            frame.commands.push_back(words);
            // Drawn last and see-through, so the order of the layers matters above the moving
            // parts as well as below them.
            DrawCommand top = back;
            top.texture = box;
            top.x = 200, top.y = 30, top.w = top.h = 30;
            top.color = Color{1, 1, 1, 0.5f};
            frame.commands.push_back(top);

            kept = device.Render(frame);
            // A new target and device for every step, so nothing from an earlier frame can help or
            // spoil this picture.
            SoftwareTarget other;
            engine::SdlRenderDevice once(other.renderer.get(), nullptr);
            fresh = once.Render(frame);
            ASSERT_TRUE(kept && fresh);
            int differing = 0;
            for (int y = 0; y < kept->h; ++y) {
                // Pitch is in bytes and a pixel is 4 of them, so this is the start of row y even
                // if rows are padded.
                const auto* a = static_cast<const Uint32*>(kept->pixels) + y * kept->pitch / 4;
                const auto* b = static_cast<const Uint32*>(fresh->pixels) + y * fresh->pitch / 4;
                // Compared bit for bit with no tolerance: a copy from the kept layer must equal a
                // fresh draw exactly.
                for (int x = 0; x < kept->w; ++x) differing += a[x] != b[x];
            }
            EXPECT_EQ(differing, 0) << "frame " << step;
        }
        // The room and its veils were drawn once, not once a frame.
        EXPECT_LT(device.FilledPixels(), 12u * 256 * 128 * 3);
    }
}

TEST(BackendSdl, ALabelGrowingEveryFrameBorrowsTheNearestSizeUntilItHolds) {
    SoftwareTarget target;
    engine::SdlRenderDevice device(target.renderer.get(), nullptr);
    const std::string text = "Sip or Toss";
    const auto draw = [&](float size) {
        DrawList frame;
        DrawCommand c = Text(text, Color::White());
        c.fontSize = size;
        frame.commands.push_back(c);
        device.Present(frame);
    };
    // Sixty frames of a 0.5% growth a frame: a new label at most each 12.5%, not one a pixel size.
    float size = 40;
    // The size grows by about a third over these draws, from 40 to nearly 54. Steps of 12.5% put
    // new labels near 40, 45 and 50.6, within the limit of 4. The last pass grows size once more
    // after drawing, so the size held below has not been drawn yet.
    for (int i = 0; i < 60; ++i, size *= 1.005f) draw(size);
    EXPECT_LE(device.Text().LabelsBuilt(), 4u);
    // The size the tween ends on, once it holds, is laid out at its own size, once.
    const auto moving = device.Text().LabelsBuilt();
    // Twenty frames at one size give the device time to see that it holds. The total must then
    // rise by exactly one: none would mean it went on borrowing, and more would mean that the
    // label was not kept.
    for (int i = 0; i < 20; ++i) draw(size);
    EXPECT_EQ(device.Text().LabelsBuilt(), moving + 1);
}
