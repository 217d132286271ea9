#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// --screenshot T:FILE.png: the frame shown at unscaled time T is written to FILE.
struct ScreenshotRequest {
    double time = 0;
    std::string file;
};

// Everything the command line can ask for; unset optionals mean "the default / the device's".
struct AppOptions {
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    bool vsync = true;
    bool info = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> saveDir, lang, region;  // region upper-cased (US, TW)
    std::optional<std::string> cacheDir;
    std::string platform = "desktop";  // desktop, android or ios
    std::optional<std::string> inputFile;
    bool autoplay = false;
    std::optional<int> autoplayMiss, autoplayIdle;  // 1 = first object of a run
    bool autoplayAds = false;
    bool autoplayUnlock = false;
    std::optional<int> runs;
    std::optional<std::string> traceFile;
    std::vector<ScreenshotRequest> screenshots;  // in command line order
    std::optional<std::string> link;
    std::string ads = "fill";          // fill, nofill or slow
    std::optional<std::string> scene;  // one of scenes::kOpeningScenes
    bool debug = false;
    bool threads = true;  // false: every worker's job runs on the main thread
};

// Parses argv (argv[0] is the program). Returns std::nullopt and sets exitCode when the app
// must exit now: 0 after --help (printed to OUT) or --version ("siptoss X.Y.Z" to OUT), 2 for a
// bad option or value with exactly one line on ERR naming it. On success exitCode is 0.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, int& exitCode,
                                           std::ostream& out, std::ostream& err);
// The same on stdout and stderr.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, int& exitCode);
