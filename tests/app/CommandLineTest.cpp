/*
 * Checks the command line parser through its visible results: the options it returns, the exit
 * code and the text on its two streams. Parse runs it on a list of arguments and gathers all of
 * these in an Outcome. Two tables feed it good and bad lists, and the last test covers --help and
 * --version, which return no options and yet exit with 0. A new option needs a case in the tables
 * and its name in the help list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Version.h"

namespace {

// What one parse leaves behind. The exit code starts at -1, a value no test expects, so a parser
// that forgets to set it fails the check instead of passing by chance.
struct Outcome {
    std::optional<AppOptions> options;
    int exitCode = -1;
    std::string out, err;
};

// Takes the arguments without the program name and puts it in front, as main would receive it. The
// list is taken by value so that it can be changed here.
Outcome Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "siptoss");
    std::vector<const char*> argv;
    // The pointers borrow the strings' own storage, so the program name must already be inserted.
    // A later insert could move the strings and leave argv dangling.
    for (const auto& arg : args) argv.push_back(arg.c_str());
    Outcome outcome;
    std::ostringstream out, err;
    outcome.options =
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), outcome.exitCode, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// Brackets keep an empty argument visible in a failure message: --lang followed by an empty string
// prints as "[--lang] [] ".
std::string Describe(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& arg : args) text += "[" + arg + "] ";
    return text;
}

}  // namespace

// Each case pairs an argument list with a check of the options it should give. The empty list pins
// the defaults, so changing a default means changing the first case.
TEST(CommandLine, AcceptsGoodArgumentLists) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(const AppOptions&)> check;
    };
    const std::vector<Case> cases = {
        {{},
         [](const AppOptions& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_TRUE(o.vsync);
             EXPECT_EQ(o.platform, "desktop");
             EXPECT_EQ(o.ads, "fill");
             EXPECT_FALSE(o.frames || o.seconds || o.seed || o.saveDir || o.lang || o.region || o.runs);
             EXPECT_TRUE(o.screenshots.empty());
             EXPECT_FALSE(o.scene || o.debug);
             EXPECT_TRUE(o.threads);
         }},
        {{"--headless", "--frames",
          "120",        "--seconds",
          "2.5",        "--vsync",
          "off",        "--info",
          "--seed",     "0",
          "--save-dir", "/tmp/save dir",
          "--lang",     "zh-Hant",
          "--region",   "tw",
          "--platform", "ios",
          "--input",    "in.txt",
          "--trace",    "out/trace.jsonl",
          "--link",     "siptoss://gift?coins=5&x={1}",
          "--ads",      "slow"},
         [](const AppOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 120u);
             EXPECT_EQ(o.seconds, 2.5);
             EXPECT_FALSE(o.vsync);
             EXPECT_TRUE(o.info);
             // Zero is a valid seed, while --frames and --runs refuse it in the table of bad
             // arguments.
             EXPECT_EQ(o.seed, 0u);
             EXPECT_EQ(o.saveDir, "/tmp/save dir");
             EXPECT_EQ(o.lang, "zh-Hant");
             // Given as "tw": the region comes back in capitals.
             EXPECT_EQ(o.region, "TW");
             EXPECT_EQ(o.platform, "ios");
             EXPECT_EQ(o.inputFile, "in.txt");
             EXPECT_EQ(o.traceFile, "out/trace.jsonl");
             // The equals signs, ampersand and braces in a separate value arrive untouched. Only
             // the option's own argument is split at an equals sign.
             EXPECT_EQ(o.link, "siptoss://gift?coins=5&x={1}");
             EXPECT_EQ(o.ads, "slow");
         }},
        {{"--autoplay", "--autoplay-miss=3", "--autoplay-idle", "1", "--autoplay-ads", "--runs", "4",
          "--seed", "18446744073709551615"},
         [](const AppOptions& o) {
             EXPECT_TRUE(o.autoplay);
             // Written as --autoplay-miss=3, while the idle count follows as an argument of its
             // own. Both forms must work.
             EXPECT_EQ(o.autoplayMiss, 3);
             EXPECT_EQ(o.autoplayIdle, 1);
             EXPECT_TRUE(o.autoplayAds);
             EXPECT_EQ(o.runs, 4);
             // This is 2^64 - 1, the largest unsigned 64-bit number, so the seed must not pass
             // through a signed or floating type on its way.
             EXPECT_EQ(o.seed, 18446744073709551615u);
         }},
        {{"--screenshot", "1.5:a.png", "--screenshot=0:shots/b.PNG", "--screenshot", "2:dir/x:y.png"},
         [](const AppOptions& o) {
             // An assertion, because the lines below index the list. Each entry is split at its
             // first colon only: "2:dir/x:y.png" keeps "dir/x:y.png" as its file. The .png ending
             // may be in capitals.
             ASSERT_EQ(o.screenshots.size(), 3u);
             EXPECT_EQ(o.screenshots[0].time, 1.5);
             EXPECT_EQ(o.screenshots[0].file, "a.png");
             EXPECT_EQ(o.screenshots[1].time, 0);
             EXPECT_EQ(o.screenshots[1].file, "shots/b.PNG");
             EXPECT_EQ(o.screenshots[2].file, "dir/x:y.png");
         }},
        {{"--scene", "Stress", "--debug", "--threads", "off"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.scene, "Stress");
             EXPECT_TRUE(o.debug);
             EXPECT_FALSE(o.threads);
         }},
        {{"--frames", "3", "--frames", "4", "--lang", "pt-BR", "--lang", "es-419", "--region", "419"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.frames, 4u) << "a later option overrides an earlier one";
             EXPECT_EQ(o.lang, "es-419");
             // Three digits are a region code too, whereas the three letters of "USA" are refused.
             EXPECT_EQ(o.region, "419");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        Outcome outcome = Parse(c.args);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        // The exit code and error text are checked first, so a rejected list shows its message
        // before this assertion ends the test. Without it the next line would dereference an empty
        // optional.
        ASSERT_TRUE(outcome.options);
        c.check(*outcome.options);
    }
}

TEST(CommandLine, RejectsBadArgumentsWithOneLineNamingThem) {
    // Each list is paired with its message, without the program name. The --autoplay-miss and
    // --autoplay-idle cases with bad values also pass --autoplay, so the value is at fault and not
    // the missing option. "--frames --headless" shows that an option is not taken as a value, but
    // "--seconds -1" is read as one and refused for its sign. 2147483648 is one more than the
    // largest 32-bit int.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--foo"}, "unknown option --foo"},
        {{"--headless", "--foo=3"}, "unknown option --foo"},
        {{"-x"}, "unknown option -x"},
        {{"play"}, "unexpected argument 'play'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--vsync", "maybe"}, "--vsync: 'maybe' is not one of on, off"},
        {{"--threads", "no"}, "--threads: 'no' is not one of on, off"},
        {{"--platform", "pc"}, "--platform: 'pc' is not one of desktop, android, ios"},
        {{"--ads", "always"}, "--ads: 'always' is not one of fill, nofill, slow"},
        {{"--frames"}, "--frames: needs a value"},
        {{"--frames", "--headless"}, "--frames: needs a value"},
        {{"--frames="}, "--frames: needs a value"},
        {{"--frames", "0"}, "--frames: '0' is not a positive whole number"},
        {{"--frames", "1.5"}, "--frames: '1.5' is not a positive whole number"},
        {{"--frames", "99999999999999999999"},
         "--frames: '99999999999999999999' is not a positive whole number"},
        {{"--seconds", "0"}, "--seconds: '0' is not a positive number"},
        {{"--seconds", "-1"}, "--seconds: '-1' is not a positive number"},
        {{"--seconds", "inf"}, "--seconds: 'inf' is not a positive number"},
        {{"--seed", "-1"}, "--seed: '-1' is not a non-negative whole number"},
        {{"--seed", "+1"}, "--seed: '+1' is not a non-negative whole number"},
        {{"--runs", "0"}, "--runs: '0' is not a whole number from 1 to 2147483647"},
        {{"--autoplay", "--autoplay-miss", "x"},
         "--autoplay-miss: 'x' is not a whole number from 1 to 2147483647"},
        {{"--autoplay", "--autoplay-idle", "2147483648"},
         "--autoplay-idle: '2147483648' is not a whole number from 1 to 2147483647"},
        {{"--autoplay-miss", "2"}, "--autoplay-miss needs --autoplay"},
        {{"--autoplay-idle", "2"}, "--autoplay-idle needs --autoplay"},
        {{"--autoplay-ads"}, "--autoplay-ads needs --autoplay"},
        {{"--screenshot", "a.png"}, "--screenshot: 'a.png' is not TIME:FILE.png"},
        {{"--screenshot", "-1:a.png"},
         "--screenshot: '-1:a.png' does not start with a non-negative time in seconds"},
        {{"--screenshot", "1:a.jpg"}, "--screenshot: '1:a.jpg' does not name a .png file"},
        {{"--screenshot", "1:.png"}, "--screenshot: '1:.png' does not name a .png file"},
        {{"--lang", ""}, "--lang: needs a value"},
        {{"--lang", "english"}, "--lang: 'english' is not a language code like en, zh-Hans or pt-BR"},
        {{"--lang", "zh_Hans"}, "--lang: 'zh_Hans' is not a language code like en, zh-Hans or pt-BR"},
        {{"--region", "USA"}, "--region: 'USA' is not a region code like US or TW"},
        {{"--save-dir="}, "--save-dir: needs a value"},
        {{"--scene", "Menu"}, "--scene: 'Menu' is not one of Boot, Showcase, Stress"},
        {{"--debug=1"}, "--debug takes no value"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(Describe(args));
        Outcome outcome = Parse(args);
        EXPECT_FALSE(outcome.options);
        EXPECT_EQ(outcome.exitCode, 2);
        // The comparison is on the whole text, so a second line, a usage hint or a missing newline
        // fails. Nothing may go to the normal output either.
        EXPECT_EQ(outcome.err, "siptoss: " + message + "\n");
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheBuild) {
    Outcome help = Parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    // This list is kept by hand. An option missing from it is not checked, and one that the help
    // omits fails below.
    for (const char* option :
         {"--headless", "--frames",   "--seconds",       "--vsync",         "--info",
          "--seed",     "--save-dir", "--lang",          "--region",        "--platform",
          "--input",    "--autoplay", "--autoplay-miss", "--autoplay-idle", "--autoplay-ads",
          "--runs",     "--trace",    "--screenshot",    "--link",          "--ads",
          "--scene",    "--debug",    "--threads",       "--help",          "--version"}) {
        std::istringstream lines(help.out);
        bool described = false;
        for (std::string line; std::getline(lines, line);) {
            // An option's line: "  --frames N    Quit with..." (help is "  -h,--help    Print...").
            std::string name = line.substr(0, line.find(' ', 2));
            // The name runs up to the first space after the two of indent and must match in full.
            // The line for --autoplay-miss therefore cannot stand in for --autoplay.
            bool named = name == std::string("  ") + option || name == std::string("  -h,") + option;
            // The description must have text at index 36 or later, the column the help is laid out
            // on. An option with a bare name or only padding after it does not count.
            described = described ||
                        (named && line.size() > 36 && line.find_first_not_of(' ', 36) != std::string::npos);
        }
        EXPECT_TRUE(described) << option << " is not described in:\n" << help.out;
    }

    // Here --frames lacks its value, which alone would give exit code 2.
    Outcome helpFirst = Parse({"--frames", "--help"});
    EXPECT_EQ(helpFirst.exitCode, 0) << "help wins over a mistake elsewhere";
    EXPECT_EQ(helpFirst.out, help.out);

    // Version wins over a mistake as help does, even when the bad value comes before it.
    Outcome version = Parse({"--vsync", "maybe", "--version"});
    EXPECT_FALSE(version.options);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("siptoss ") + engine::kAppVersion + "\n");
}
