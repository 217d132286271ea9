// Sprites kept on disk between starts: a later start draws what was kept without rasterising,
// a changed SVG or another size is rasterised anew, and a damaged file is ignored and rewritten.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/media/RasterDiskCache.h"
#include "backends/media/SdlRenderDevice.h"
#include "tests/engine/BackendTestAssets.h"
#include "tests/engine/TempFolder.h"

using engine::RasterDiskCache;

namespace {

// One start of the window's drawing: a device of its own over a software renderer.
class Start {
public:
    // The software renderer draws into surface_ and the device draws through that renderer, so
    // each has to exist before the next is built. The cache folder is set before the first draw,
    // so that draw already goes through it.
    explicit Start(const std::filesystem::path& cache)
        : surface_(engine::MakeArgbSurface(200, 200)),
          renderer_(SDL_CreateSoftwareRenderer(surface_.get())),
          device_(renderer_.get(), nullptr) {
        device_.SetRasterCache(cache);
    }
    // The colour at the middle of `sprite` drawn at w x h over black.
    Rgba Middle(engine::AssetId sprite, float w, float h) {
        // The sprite is centred on the point that is read back, so at any size used here pixel
        // (100, 100) lies well inside it and shows its plain fill, not an edge.
        engine::DrawList frame;
        frame.viewport = {0, 0, 200, 200};
        frame.clear = engine::Color::Black();
        engine::DrawCommand c;
        c.texture = sprite;
        c.x = 100, c.y = 100, c.w = w, c.h = h;
        frame.commands = {c};
        engine::SurfacePtr shot = device_.Render(frame);
        // No real channel is -1, so a failed render can't pass for a drawn colour, not even black.
        return shot ? PixelAt(*shot, 100, 100) : Rgba{-1, -1, -1, -1};
    }

private:
    // Declaration order matters: members are built top to bottom and destroyed in reverse, so the
    // device goes first, then the renderer, then the surface it draws on.
    engine::SurfacePtr surface_;
    engine::RendererPtr renderer_;
    engine::SdlRenderDevice device_;
};

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    // Iterating a missing folder would throw; here it counts as holding no files. The order of the
    // entries is unspecified.
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the next Start looks for it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

engine::SurfacePtr Filled(int w, int h, std::uint32_t argb) {
    engine::SurfacePtr surface = engine::MakeArgbSurface(w, h);
    SDL_FillRect(surface.get(), nullptr, argb);
    return surface;
}

const Rgba kTeal{0x2a, 0x9d, 0x8f, 255}, kRed{0xff, 0, 0, 255}, kGreen{0, 0xff, 0, 255};

}  // namespace

TEST(RasterDiskCache, ALaterStartDrawsWhatWasKeptWithoutRasterising) {
    BackendTestAssets assets;
    TempFolder cache;
    const engine::AssetId square = assets.SvgRect("square.svg", 10, 10, "#2a9d8f");
    EXPECT_TRUE(Near(Start(cache.Path()).Middle(square, 64, 48), kTeal));
    const std::vector<std::filesystem::path> kept = Files(cache.Path());
    ASSERT_EQ(kept.size(), 1u);

    // What is kept is what is drawn: a raster put in its place under the same key shows instead.
    const RasterDiskCache::Key key{RasterDiskCache::ContentHash(Read(assets.Root() / "square.svg")), 64, 48};
    // The size and the hash of the SVG's text match the first draw, so this replaces its raster.
    // Red appears nowhere in the SVG: seeing it proves the pixels came from disk.
    RasterDiskCache(cache.Path()).Store(key, *Filled(64, 48, 0xffff0000u));
    EXPECT_TRUE(Near(Start(cache.Path()).Middle(square, 64, 48), kRed));
}

TEST(RasterDiskCache, AChangedPictureOrSizeIsRasterisedAnew) {
    BackendTestAssets assets;
    TempFolder cache;
    const engine::AssetId square = assets.SvgRect("square.svg", 10, 10, "#2a9d8f");
    EXPECT_TRUE(Near(Start(cache.Path()).Middle(square, 64, 48), kTeal));
    assets.SvgRect("square.svg", 10, 10, "#00ff00");
    EXPECT_TRUE(Near(Start(cache.Path()).Middle(square, 64, 48), kGreen));
    EXPECT_TRUE(Near(Start(cache.Path()).Middle(square, 80, 48), kGreen));
    // One file each for teal at 64x48, green at 64x48 and green at 80x48: the raster of the old
    // text stays beside the new ones.
    EXPECT_EQ(Files(cache.Path()).size(), 3u);
}

TEST(RasterDiskCache, ADamagedFileIsIgnoredAndWrittenAnew) {
    // Three of these keep the file's length (a pixel changed, another key inside, not a raster),
    // so a check of size alone would not catch them.
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damages = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"header only", [](std::string s) { return s.substr(0, 40); }},
        {"a pixel changed", [](std::string s) { return s.replace(s.size() - 5, 1, 1, '\x7f'); }},
        {"another key inside", [](std::string s) { return s.replace(16, 1, 1, '\x01'); }},
        {"longer", [](std::string s) { return s + "tail"; }},
        {"not a raster", [](std::string s) { return std::string(s.size(), 'x'); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        BackendTestAssets assets;
        TempFolder cache;
        const engine::AssetId square = assets.SvgRect("square.svg", 10, 10, "#2a9d8f");
        EXPECT_TRUE(Near(Start(cache.Path()).Middle(square, 64, 48), kTeal));
        ASSERT_EQ(Files(cache.Path()).size(), 1u);
        // The path is taken before the damage, so the checks below show that the same file is
        // rewritten, with no second one beside it.
        const std::filesystem::path file = Files(cache.Path())[0];
        const std::string good = Read(file);
        Write(file, damage(good));

        EXPECT_TRUE(Near(Start(cache.Path()).Middle(square, 64, 48), kTeal));
        // Equal to the byte, which also needs the same picture and size to give the same file each
        // time.
        EXPECT_EQ(Read(file), good);
        EXPECT_EQ(Files(cache.Path()).size(), 1u);
    }
}

TEST(RasterDiskCache, AFolderThatCannotBeWrittenOnlyCostsTheRaster) {
    BackendTestAssets assets;
    TempFolder cache;
    // A plain file stands where a parent folder is needed, so "file/rasters" can't be created,
    // whatever the user's permissions.
    Write(cache.Path() / "file", "a file where the folder would be");
    const engine::AssetId square = assets.SvgRect("square.svg", 10, 10, "#2a9d8f");
    EXPECT_TRUE(Near(Start(cache.Path() / "file" / "rasters").Middle(square, 64, 48), kTeal));
}

TEST(RasterDiskCache, PastItsBudgetTheFilesWrittenLongestAgoGo) {
    TempFolder cache;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int i = 0; i < 4; ++i) {
        const std::filesystem::path file = cache.Path() / ("old" + std::to_string(i) + ".raster");
        Write(file, std::string(600, 'r'));
        // old0 is dated four hours back and old3 one hour, so a higher number means a newer file.
        std::filesystem::last_write_time(file, now - std::chrono::hours(4 - i));
    }
    // Constructing the cache is enough to trim it. The four files take 2400 bytes; without old0
    // they take 1800, and without old1 too 1200, which fits in 1300.
    RasterDiskCache kept(cache.Path(), 1300);
    std::vector<std::string> names;
    for (const auto& file : Files(cache.Path())) names.push_back(file.filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old2.raster", "old3.raster"}));
}

TEST(RasterDiskCache, AFileChangedWhileDrawnIsNeverKeptUnderItsOldText) {
    BackendTestAssets assets;
    TempFolder cache;
    const engine::AssetId square = assets.SvgRect("square.svg", 10, 10, "#2a9d8f");
    const std::string before = Read(assets.Root() / "square.svg");
    // This one Start lives across the change of file, unlike the fresh ones elsewhere, so whatever
    // it remembers of the old text is still there at the second draw.
    Start start(cache.Path());
    EXPECT_TRUE(Near(start.Middle(square, 64, 48), kTeal));
    assets.SvgRect("square.svg", 10, 10, "#00ff00");
    // The colour drawn here is left unchecked; what matters is the key under which this raster may
    // be kept.
    start.Middle(square, 80, 48);
    // A later start with the old text back draws the old picture at the new size too.
    Write(assets.Root() / "square.svg", before);
    // Had the green raster been stored at 80x48 under the old text's hash, this start would load
    // it and show green.
    EXPECT_TRUE(Near(Start(cache.Path()).Middle(square, 80, 48), kTeal));
}
