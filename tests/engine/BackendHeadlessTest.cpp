/*
 * Drives a HeadlessBackend, which needs no window, and checks its clock, input, sound, logging and
 * drawing. Time moves only when a test moves it: PollEvents steps the backend by a frame and
 * Update steps the audio device by the seconds it is given, so lengths can be checked to the
 * frame. Drawing tests build a 414 by 896 DrawList, render or capture it, and probe pixels at
 * places worked out from the quads' centres and sizes. A LogCapture made before the calls under
 * test collects the errors that are counted afterwards.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "tests/engine/BackendTestAssets.h"
#include "tests/engine/LogCapture.h"

using engine::AssetId;
using engine::Color;
using engine::DrawCommand;
using engine::DrawList;
using engine::HeadlessAudioDevice;
using engine::HeadlessBackend;
using engine::PlatformEvents;
using engine::PointerInput;

namespace {

// x and y are the centre. Passing 0 as the texture gives a quad of plain colour, as the capture
// and clip tests do.
DrawCommand Quad(AssetId texture, float x, float y, float w, float h, Color color = Color::White()) {
    DrawCommand c;
    c.texture = texture;
    c.x = x, c.y = y, c.w = w, c.h = h;
    c.color = color;
    return c;
}

// The command keeps a pointer to the caller's string, not a copy, so the string must live until
// the frame has been rendered. That is why the tests hold their texts in named variables or
// vectors; a temporary passed here would leave the pointer dangling.
DrawCommand Label(const std::string& text, float x, float y, float w, float h, float size) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = &text;
    c.x = x, c.y = y, c.w = w, c.h = h;
    c.fontSize = size;
    c.align = engine::TextAlign::Left;
    return c;
}

DrawList Frame(Color clear) {
    DrawList frame;
    frame.clear = clear;
    frame.viewport = {0, 0, 414, 896};
    return frame;
}

// Counts log lines, not occurrences: a line that holds the needle twice still adds one.
int ErrorsMentioning(const LogCapture& log, const std::string& needle) {
    int n = 0;
    for (const std::string& line : log.Errors()) n += line.find(needle) != std::string::npos;
    return n;
}

}  // namespace

// PollEvents is the step to the next frame. The first call hands over what was queued before it,
// and later calls must hand over nothing.
TEST(BackendHeadless, ClockMovesOneSixtiethPerFrameAndQueuedInputArrivesNextFrame) {
    HeadlessBackend backend;
    PlatformEvents events;
    EXPECT_EQ(backend.Now(), 0.0);
    backend.QueuePointer({PointerInput::Kind::Down, {10, 20}});
    backend.QueueKey("Escape");
    backend.PollEvents(events);
    ASSERT_EQ(events.pointer.size(), 1u);
    EXPECT_EQ(events.pointer[0].position, (engine::Vec2{10, 20}));
    // One queued key arrives as two entries, a press and then a release, both in the same frame.
    ASSERT_EQ(events.buttons.size(), 2u);
    EXPECT_TRUE(events.KeyPressed("Escape"));
    EXPECT_FALSE(events.buttons[1].down);
    // Haptics are stamped with the frame they happen in. This one follows the first poll and gets
    // frame 1; the warning after the loop gets frame 600.
    backend.Vibrate();
    // Starts at 2 because the poll above was frame 1. That makes 600 polls in all, and 600 / 60 is
    // 10 seconds.
    for (int frame = 2; frame <= 600; ++frame) {
        backend.PollEvents(events);
        // The same events object is used again each time, so this also shows that a poll replaces
        // what the last one left in it.
        EXPECT_TRUE(events.pointer.empty() && events.buttons.empty());
    }
    // Exact after ten seconds: the clock counts frames, it does not add up floats.
    EXPECT_EQ(backend.Now(), 10.0);
    backend.WarningHaptic();
    ASSERT_EQ(backend.Haptics().size(), 2u);
    EXPECT_EQ(backend.Haptics()[0].frame, 1u);
    EXPECT_EQ(backend.Haptics()[1].frame, 600u);
    EXPECT_EQ(backend.Count(HeadlessBackend::Haptic::Type::Warning), 1);
    EXPECT_TRUE(backend.OpenURL("https://example.org/privacy"));
    EXPECT_EQ(backend.OpenedUrls(), std::vector<std::string>{"https://example.org/privacy"});
}

// A voice lasts for the clip's length divided by the pitch: 0.5 s at pitch 2 is 0.25 s, or 15
// frames, and at pitch 0.5 it is 1 s, or 60 frames. The stereo clip of 0.25 s also takes 15, so
// its second channel does not change the time.
TEST(BackendHeadless, VoicePlaysForClipLengthOverPitch) {
    BackendTestAssets assets;
    const AssetId half = assets.Wav("half.wav", 0.5);
    const AssetId stereo = assets.Wav("stereo.wav", 0.25, 44100, 2, true);
    struct Case {
        AssetId clip;
        float pitch;
        int frames;  // at 60 frames a second
    };
    for (const Case& c : {Case{half, 1, 30}, Case{half, 2, 15}, Case{half, 0.5f, 60}, Case{stereo, 1, 15}}) {
        HeadlessBackend backend;
        HeadlessAudioDevice& audio = backend.Audio();
        const auto voice = audio.CreateVoice();
        audio.Play(voice, c.clip, 0.8f, c.pitch, false);
        // Stops one frame short of the end, at c.frames - 1 updates. The voice must still play
        // here and be finished after the single update that follows, which pins the length to one
        // exact frame.
        for (int i = 1; i < c.frames; ++i) audio.Update(1.0 / 60);
        EXPECT_TRUE(audio.IsPlaying(voice)) << "pitch " << c.pitch;
        audio.Update(1.0 / 60);
        EXPECT_FALSE(audio.IsPlaying(voice)) << "pitch " << c.pitch;
        // Updates and the clip running out are not recorded as calls, so the list holds the Play
        // alone.
        ASSERT_EQ(audio.Calls().size(), 1u);
        EXPECT_EQ(audio.Calls()[0].volume, 0.8f);
        EXPECT_EQ(audio.Calls()[0].pitch, c.pitch);
    }
}

TEST(BackendHeadless, LoopingVoiceKeepsPlayingUntilStoppedAndMissingClipIsSilent) {
    BackendTestAssets assets;
    LogCapture log;
    HeadlessAudioDevice audio;
    const auto music = audio.CreateVoice();
    const auto effect = audio.CreateVoice();
    audio.Play(music, assets.Wav("loop.wav", 0.1), 1, 1, true);
    // 120 updates are two seconds, twenty times the length of the 0.1 s clip.
    for (int i = 0; i < 120; ++i) audio.Update(1.0 / 60);
    EXPECT_TRUE(audio.IsPlaying(music));
    // Taking the loop away does not cut the sound off; the pass under way runs to its end. A whole
    // pass is 6 frames, so 7 updates get past the end wherever the voice stood.
    audio.SetLoop(music, false);
    for (int i = 0; i < 7; ++i) audio.Update(1.0 / 60);
    EXPECT_FALSE(audio.IsPlaying(music));

    // Id gives an id for a name with no file behind it; the failure shows up when the clip is
    // played, and is logged for the first of the two plays alone.
    const AssetId missing = engine::Assets::Id("no_such_sound.wav");
    audio.Play(effect, missing, 1, 1, false);
    EXPECT_FALSE(audio.IsPlaying(effect));
    audio.Play(effect, missing, 1, 1, false);
    EXPECT_EQ(ErrorsMentioning(log, "no_such_sound.wav"), 1);
    audio.Stop(effect);
    // The stop is recorded although the voice was not playing.
    EXPECT_EQ(audio.Calls().back().op, HeadlessAudioDevice::Call::Op::Stop);
}

// Follows a frame through the whole capture path: draw, write a PNG, load it again and probe it.
TEST(BackendHeadless, CaptureWritesRealPixelsForQuadsAndEveryScript) {
    HeadlessBackend backend;
    TempFolder out;
    const Color background = Color::Rgb(0x204060);
    const Rgba bg{0x20, 0x40, 0x60, 255};
    DrawList frame = Frame(background);
    // Centred on (100, 100), the quad covers x 60 to 140 and y 70 to 130. The probe at (62, 72) is
    // just inside its corner and (150, 100) is just outside its right edge.
    frame.commands.push_back(Quad(0, 100, 100, 80, 60, Color::Rgb(0xff0000)));
    // Each word, and below it as many characters that no font has: were a script's font
    // missing, its word would draw exactly like the placeholder boxes below it.
    const std::vector<std::string> words = {"Hello", "Привет", "你好", "こんにちは", "안녕"};
    const std::vector<std::string> unknown = {"\uE000\uE000\uE000\uE000\uE000",
                                              "\uE000\uE000\uE000\uE000\uE000\uE000", "\uE000\uE000",
                                              "\uE000\uE000\uE000\uE000\uE000", "\uE000\uE000"};
    // Rows are 120 pixels apart, and the unknown characters sit 55 below their word. With boxes 50
    // high the two never overlap, so the ink of one cannot be taken for the other's.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const float y = 200 + 120 * static_cast<float>(i);
        frame.commands.push_back(Label(words[i], 207, y, 380, 50, 36));
        frame.commands.push_back(Label(unknown[i], 207, y + 55, 380, 50, 36));
    }
    const auto png = out / "frame.png";
    ASSERT_TRUE(backend.Renderer().Capture(frame, png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converted so that the pixels are read in one known layout, whatever layout the PNG was
    // loaded in.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(image->w, 414);
    ASSERT_EQ(image->h, 896);
    EXPECT_TRUE(Near(PixelAt(*image, 100, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(*image, 62, 72), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(*image, 150, 100), bg));
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int y = 200 + 120 * static_cast<int>(i);
        // The rectangle is the label's own box: 207 - 190 = 17 on the left and y - 25 at the top.
        // The placeholder's box starts at y + 55 - 25 = y + 30.
        const auto word = InkMask(*image, {17, y - 25, 380, 50}, bg);
        const auto boxes = InkMask(*image, {17, y + 30, 380, 50}, bg);
        int differing = 0;
        // Both masks cover 380 by 50 pixels, so the same index is the same place within either
        // box.
        for (std::size_t k = 0; k < word.size(); ++k) differing += word[k] != boxes[k];
        EXPECT_GT(Count(word), 200) << words[i];
        // The bound scales with the ink of the word, so a dense script must differ in more pixels
        // than a light one. The check above comes with it because an empty word could otherwise
        // pass by differing from the boxes.
        EXPECT_GT(differing, Count(word) / 3) << words[i] << " looks like missing-glyph boxes";
    }
    SDL_FreeSurface(image);
    EXPECT_EQ(backend.Renderer().Captures(), 1u);
}

TEST(BackendHeadless, MissingTextureDrawsCheckerAndLogsOnce) {
    HeadlessBackend backend;
    LogCapture log;
    const AssetId missing = engine::Assets::Id("sprites/nowhere/ghost.svg");
    DrawList frame = Frame(Color::Rgb(0x808080));
    frame.commands.push_back(Quad(missing, 207, 448, 128, 128));
    // A missing texture has size zero. This call and both renders below meet the same missing
    // file, yet one error is expected in all.
    EXPECT_EQ(backend.Renderer().TextureSize(missing), (engine::Vec2{0, 0}));
    engine::SurfacePtr first = backend.Renderer().Render(frame);
    engine::SurfacePtr second = backend.Renderer().Render(frame);
    ASSERT_TRUE(first && second);
    int magenta = 0, black = 0;
    // Samples every fourth pixel from 60 before the centre up to 60 past it, giving 30 by 30
    // points. The sprite reaches 64 from its centre, so the samples stay off its edges.
    for (int y = 448 - 60; y < 448 + 60; y += 4)
        for (int x = 207 - 60; x < 207 + 60; x += 4) {
            magenta += Near(PixelAt(*second, x, y), {255, 0, 255, 255});
            black += Near(PixelAt(*second, x, y), {0, 0, 0, 255});
        }
    EXPECT_GT(magenta, 300);
    EXPECT_GT(black, 300);
    // The two counts must make up all 900 samples, so neither the grey background nor a blend of
    // the two colours may appear.
    EXPECT_EQ(magenta + black, 30 * 30);
    EXPECT_EQ(ErrorsMentioning(log, "ghost.svg"), 1);
}

TEST(BackendHeadless, EachBackendReportsWhatItMissesOnceForItself) {
    // Two engines in one process, one after the other, as tests and tools make them: the second
    // says what it misses too.
    LogCapture log;
    // The log outlives both backends and keeps adding up, so the expected count equals the number
    // of engines made so far: 1, then 2.
    const AssetId sprite = engine::Assets::Id("sprites/nowhere/twice.svg");
    const AssetId sound = engine::Assets::Id("nowhere_twice.wav");
    for (int engines = 1; engines <= 2; ++engines) {
        // Made inside the loop, so the first backend is destroyed before the second is built. What
        // has been reported must be remembered by the backend, not by the process, or the second
        // pass would find one error.
        HeadlessBackend backend;
        DrawList frame = Frame(Color::Rgb(0x808080));
        frame.commands.push_back(Quad(sprite, 207, 448, 128, 128));
        backend.Renderer().TextureSize(sprite);
        ASSERT_TRUE(backend.Renderer().Render(frame));
        const auto voice = backend.Audio().CreateVoice();
        backend.Audio().Play(voice, sound, 1, 1, false);
        backend.Audio().Play(voice, sound, 1, 1, false);
        EXPECT_EQ(ErrorsMentioning(log, "twice.svg"), engines);
        EXPECT_EQ(ErrorsMentioning(log, "nowhere_twice.wav"), engines);
    }
}

TEST(BackendHeadless, DissolveRemovesThatShareOfASprite) {
    BackendTestAssets assets;
    HeadlessBackend backend;
    const AssetId square = assets.SvgRect("square.svg", 100, 100, "#2a9d8f");
    struct Case {
        float dissolve;
        double low, high;  // share of the sprite's pixels showing the background
    };
    // One raster dissolving at several amounts in the same frame: each copy shows its own.
    const Case cases[] = {{0, 0, 0}, {0.5f, 0.4, 0.6}, {1, 1, 1}, {0.2f, 0.1, 0.3}, {0.8f, 0.7, 0.9}};
    DrawList frame = Frame(Color::Rgb(0x0000ff));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Three sprites to a row: index 4 has column 1 and row 1, so its centre is (200, 450). The
        // same sum finds the centres again when the pixels are counted.
        DrawCommand sprite = Quad(square, 60 + 140 * static_cast<float>(i % 3),
                                  150 + 300 * static_cast<float>(i / 3), 120, 120);
        sprite.dissolve = cases[i].dissolve;
        frame.commands.push_back(sprite);
    }
    engine::SurfacePtr image = backend.Renderer().Render(frame);
    ASSERT_TRUE(image);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int cx = 60 + 140 * static_cast<int>(i % 3), cy = 150 + 300 * static_cast<int>(i / 3);
        int gone = 0, total = 0;
        // Looks at 110 by 110 pixels of the 120 by 120 sprite. The 5 pixels left out at the sides
        // keep its edges from counting as dissolved or whole.
        for (int y = cy - 55; y < cy + 55; ++y)
            for (int x = cx - 55; x < cx + 55; ++x, ++total)
                gone += Near(PixelAt(*image, x, y), {0, 0, 255, 255});
        const double share = static_cast<double>(gone) / total;
        // Amounts 0 and 1 must be exact, with no pixel gone or all of them. Those between have 0.1
        // of room on either side.
        EXPECT_GE(share, cases[i].low) << "dissolve " << cases[i].dissolve;
        EXPECT_LE(share, cases[i].high) << "dissolve " << cases[i].dissolve;
    }
}

TEST(BackendHeadless, ClipsNestByIntersectionAndPopBack) {
    HeadlessBackend backend;
    DrawList frame = Frame(Color::Black());
    DrawCommand outer;
    outer.kind = DrawCommand::Kind::ClipPush;
    outer.x = 200, outer.y = 200, outer.w = 200, outer.h = 200;  // 100..300 both ways
    DrawCommand inner = outer;
    inner.x = 300, inner.y = 300;  // 200..400: with the outer one, 200..300
    // A pop carries nothing but its kind; it undoes the latest push still open.
    DrawCommand pop;
    pop.kind = DrawCommand::Kind::ClipPop;
    // Red would fill the viewport but may show only where both clips meet. The first pop brings
    // back the outer clip, in which green at (150, 150) is visible again, and the second removes
    // that too, so blue at (380, 800) shows. The order of the commands is what is being tested.
    frame.commands = {outer,
                      inner,
                      Quad(0, 207, 448, 414, 896, Color::Rgb(0xff0000)),
                      pop,
                      Quad(0, 150, 150, 20, 20, Color::Rgb(0x00ff00)),
                      pop,
                      Quad(0, 380, 800, 20, 20, Color::Rgb(0x0000ff))};
    engine::SurfacePtr image = backend.Renderer().Render(frame);
    ASSERT_TRUE(image);
    const Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
    EXPECT_TRUE(Near(PixelAt(*image, 250, 250), red));
    // This point is inside the outer clip alone, and the next two are inside the inner one alone,
    // so a device that used just one of the clips would fail.
    EXPECT_TRUE(Near(PixelAt(*image, 150, 250), black));
    EXPECT_TRUE(Near(PixelAt(*image, 350, 250), black));
    EXPECT_TRUE(Near(PixelAt(*image, 250, 310), black));
    EXPECT_TRUE(Near(PixelAt(*image, 150, 150), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(*image, 380, 800), {0, 0, 255, 255}));
}

TEST(BackendHeadless, LabelLinesAlignInTheirBoxAndOverflowIsNotClipped) {
    HeadlessBackend backend;
    const Rgba bg{0, 0, 0, 255};
    const std::string text = "Sip\nor toss";
    const std::string wide = "A label far wider than its little box";
    struct Case {
        engine::TextAlign align;
        int inkLeftMin, inkLeftMax, inkRightMin, inkRightMax;  // within the 300-wide box from x = 57
    };
    // The box runs from 207 - 150 = 57 to 357. Left and right text must come within 5 pixels of
    // its side, and the limits for centred text mirror each other around 207: 100 is 107 to the
    // left and 314 is 107 to the right.
    const Case cases[] = {{engine::TextAlign::Left, 57, 62, 57, 250},
                          {engine::TextAlign::Center, 100, 207, 207, 314},
                          {engine::TextAlign::Right, 57, 300, 352, 357}};
    for (const Case& c : cases) {
        DrawList frame = Frame(Color::Black());
        DrawCommand label = Label(text, 207, 300, 300, 200, 30);
        label.align = c.align;
        frame.commands.push_back(label);
        // This box is 100 wide and ends at x = 257, so ink found from 260 on has run past it.
        frame.commands.push_back(Label(wide, 207, 600, 100, 40, 24));
        engine::SurfacePtr image = backend.Renderer().Render(frame);
        ASSERT_TRUE(image);
        // The limits start the wrong way round so that the first ink pixel sets all four. If
        // nothing is drawn, left stays 414 and the check against inkLeftMax fails.
        int left = 414, right = -1, top = 896, bottom = -1;
        // Rows 150 to 449 take in the first label's box, 200 to 400, with room to spare, and stop
        // above the wide label at 600. Full width is searched so that ink outside the box counts
        // as well.
        for (int y = 150; y < 450; ++y)
            for (int x = 0; x < 414; ++x)
                if (!Near(PixelAt(*image, x, y), bg, 40)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        EXPECT_GE(left, c.inkLeftMin);
        EXPECT_LE(left, c.inkLeftMax);
        EXPECT_GE(right, c.inkRightMin);
        EXPECT_LE(right, c.inkRightMax);
        // Two lines, centred on the box's middle.
        EXPECT_GT(bottom - top, 55);
        EXPECT_NEAR((top + bottom) / 2.0, 300, 8);
        const auto overflow = InkMask(*image, {260, 580, 150, 40}, bg);
        EXPECT_GT(Count(overflow), 100) << "text past the box edge is drawn";
    }
}
