/*
 * Turns the command line into checked options, or into one message and an exit status. One table
 * of rows drives the help text, the registration with CLI11 and the joining of names with values.
 * Flags are written straight into AppOptions by CLI11, while the other options are collected as
 * plain texts and read by Checker afterwards. The order matters: help and version are looked for
 * first, then Normalise joins the values, CLI11 parses, leftovers are refused, and Checker runs
 * last. Each stage stops at its first problem, so the user sees a single line.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <iostream>
#include <map>
#include <string_view>

#include "app/ExitStatus.h"
#include "engine/Version.h"
#include "engine/platform/Log.h"
#include "scenes/Scenes.h"

namespace {

// One row of the command line; FLAG is set for options that take no value.
struct OptionRow {
    const char* name;
    // Null marks an option that takes a value; Normalise and the registration loop both branch on
    // this.
    bool AppOptions::*flag;
    // The placeholder that help shows for the value; flags leave it empty because their
    // registration does not use it.
    const char* typeName;
    const char* help;
};

// The title becomes the CLI11 group, which gives help its headings.
struct OptionGroup {
    const char* title;
    std::vector<OptionRow> rows;
};

// In the order --help lists them.
const std::vector<OptionGroup>& Groups() {
    // Built on the first call and kept until exit, so pointers to its rows, as FindRow returns
    // them, stay valid.
    static const std::vector<OptionGroup> groups = {
        {"Running",
         {
             {"--headless", &AppOptions::headless, "",
              "No window: a virtual clock advancing 1/60 s per frame, as fast as it can"},
             {"--frames", nullptr, "N", "Quit after N presented frames"},
             {"--seconds", nullptr, "S", "Quit after S seconds of unscaled time"},
             {"--vsync", nullptr, "on|off",
              "Present in step with the display (on, the default) or as fast as possible (off)"},
             {"--seed", nullptr, "N", "Seed every random draw of the game, so a run can be replayed"},
             {"--save-dir", nullptr, "DIR",
              "Folder of the saved player record (default: the system's per-user app folder)"},
             {"--cache-dir", nullptr, "DIR",
              "Folder where the window keeps its rasterised sprites for later starts (default: the "
              "user's cache folder)"},
             {"--scene", nullptr, "NAME",
              "Open NAME in place of the usual start: Boot (the default), Showcase or Stress"},
         }},
        {"Developer",
         {
             {"--debug", &AppOptions::debug, "",
              "Add the debug scene: a log console and an FPS graph over the window; F1 shows or hides them"},
             {"--threads", nullptr, "on|off",
              "Let the engine start worker threads (on, the default) or run their jobs on the main thread "
              "as the web build does (off)"},
         }},
        {"Device",
         {
             {"--lang", nullptr, "CODE",
              "Device language: en, zh-Hans, zh-Hant, ja, ko, es, pt, pt-BR, ru, fr, ..."},
             {"--region", nullptr, "CODE", "Device region: US, TW, ... (two letters, or three digits)"},
             {"--platform", nullptr, "desktop|android|ios",
              "Which device rules apply: ad units, user properties, audio output (default desktop)"},
         }},
        {"Playing by script or bot",
         {
             {"--input", nullptr, "FILE",
              "Play the scripted events of FILE: one 'TIME KIND ARGS' per line, # comments (at most 8 MiB)"},
             {"--autoplay", &AppOptions::autoplay, "",
              "A bot plays as a person would, through the real pointer path, run after run"},
             {"--autoplay-miss", nullptr, "N",
              "With --autoplay: answer the N-th object of each run wrongly (1 = first)"},
             {"--autoplay-idle", nullptr, "N",
              "With --autoplay: leave the N-th object of each run to time out (1 = first)"},
             {"--autoplay-ads", &AppOptions::autoplayAds, "",
              "With --autoplay: press the result window's advert button"},
             {"--autoplay-unlock", &AppOptions::autoplayUnlock, "",
              "With --autoplay: once the bank holds character 2's price, hold the ATM to pay it and play it"},
             {"--runs", nullptr, "R", "Quit after R runs"},
         }},
        {"Stand-in services",
         {
             {"--link", nullptr, "URL", "Deliver URL as an incoming deep link, as the deep-link SDK would"},
             {"--ads", nullptr, "fill|nofill|slow",
              "How the stand-in ad network answers: fill (about 1 s to load, the default), nofill or slow"},
         }},
        {"Outputs",
         {
             {"--trace", nullptr, "FILE",
              "Write every observable output (sound, haptic, advert, pref, scene, log...) as JSON lines"},
             {"--screenshot", nullptr, "T:FILE.png",
              "Write the frame shown at T seconds of unscaled time as a PNG; may repeat; works headless too"},
             {"--info", &AppOptions::info, "",
              "At exit print renderer=, first_present_ms= (since start), steady_fps= (second frame to last), "
              "and once the menu was shown menu_first_ms=, frames_after_menu=, cpu_ms_per_frame_after_menu= "
              "(every thread)"},
         }},
    };
    return groups;
}

// Wants the exact name with its dashes and without any "=value" part; an unknown name gives null.
const OptionRow* FindRow(std::string_view name) {
    for (const OptionGroup& group : Groups())
        for (const OptionRow& row : group.rows)
            if (row.name == name) return &row;
    return nullptr;
}

// The quotes make an empty value or stray spaces visible in a message.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

// Accepts digits only, so a sign, a space or a decimal point fails. The empty check is needed
// because all_of holds for an empty text. A number too large for 64 bits, such as
// 18446744073709551616, fails through the error code.
bool ParseWhole(std::string_view text, std::uint64_t& value) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The whole text must be used up: "1.5" and "1e3" pass, "1.5s" does not. The finite check is there
// because from_chars also reads "inf" and "nan".
bool ParseNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// True for an empty text, so callers check the length as well. The unsigned parameter matters:
// passing a negative char to isalpha is undefined.
bool IsAlpha(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

bool IsAlnum(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A language tag: a 2-3 letter language, then subtags of 2-8 letters or digits (zh-Hans, pt-BR, es-419).
bool IsLanguageCode(std::string_view text) {
    // With no dash the position is npos, so substr takes the whole text and the loop below is
    // skipped.
    std::size_t dash = text.find('-');
    std::string_view language = text.substr(0, dash);
    if (language.size() < 2 || language.size() > 3 || !IsAlpha(language)) return false;
    // Each turn drops everything up to the dash and measures the next piece. "pt-BR" checks "BR"
    // and ends; "en-" leaves an empty piece and fails on its length.
    while (dash != std::string_view::npos) {
        text = text.substr(dash + 1);
        dash = text.find('-');
        std::string_view subtag = text.substr(0, dash);
        if (subtag.size() < 2 || subtag.size() > 8 || !IsAlnum(subtag)) return false;
    }
    return true;
}

// Letters may be in either case here; Run turns them into capitals after this check.
bool IsRegionCode(std::string_view text) {
    bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return (text.size() == 2 && IsAlpha(text)) || (text.size() == 3 && digits);
}

// A bare ".png" is refused since it has no name before the ending. Case does not matter, so
// "Shot.PNG" passes.
bool EndsWithPng(std::string_view file) {
    if (file.size() <= 4) return false;
    std::string end(file.substr(file.size() - 4));
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".png";
}

// Reads the collected option texts into AppOptions; the first problem found is the message.
class Checker {
public:
    // Keeps references to both arguments, so they must outlive the checker. Every list in the map
    // must hold at least one value, because Last takes its final element.
    Checker(const std::map<std::string, std::vector<std::string>>& given, AppOptions& options)
        : given_(given), options_(options) {}

    // Empty while all is well. Once it is set, the options may be half filled and the caller must
    // drop them.
    std::string problem;

    // The last value given for NAME (a later option overrides an earlier one), or null.
    const std::string* Last(const char* name) const {
        // For "--seed 1 --seed 2" the list holds both texts and the second is returned. Once a
        // problem is recorded the answer is null, so the checks that read through here do nothing
        // more.
        auto found = given_.find(name);
        return problem.empty() && found != given_.end() ? &found->second.back() : nullptr;
    }

    void Fail(const char* name, const std::string& reason) { Problem(std::string(name) + ": " + reason); }
    // Keeps the first text and ignores later ones, so callers may go on after a failure without
    // hiding its cause.
    void Problem(const std::string& text) {
        if (problem.empty()) problem = text;
    }

    // Leaves the target alone when the option is absent. The reason is appended directly to the
    // quoted value, so it must start with a space: "--runs 0" gives "--runs: '0' is not a whole
    // number from 1 to 2147483647".
    template <class T>
    void Whole(const char* name, std::optional<T>& target, std::uint64_t minimum, std::uint64_t maximum,
               const char* what) {
        const std::string* text = Last(name);
        std::uint64_t value = 0;
        if (!text) return;
        if (!ParseWhole(*text, value) || value < minimum || value > maximum)
            return Fail(name, Quoted(*text) + what);
        // The cast checks nothing itself, so the maximum passed in must fit the target's type.
        target = static_cast<T>(value);
    }

    // The target's present value serves as the default and survives when the option is absent.
    // Matching is exact, capitals included, and the list gathered on the way is used only for the
    // message.
    void OneOf(const char* name, std::string& target, std::initializer_list<const char*> choices) {
        const std::string* text = Last(name);
        if (!text) return;
        std::string list;
        for (const char* choice : choices) {
            if (*text == choice) {
                target = *text;
                return;
            }
            list += list.empty() ? choice : std::string(", ") + choice;
        }
        Fail(name, Quoted(*text) + " is not one of " + list);
    }

    // Copies the text unchecked; options with a format of their own are tested by Run afterwards.
    void Text(const char* name, std::optional<std::string>& target) {
        if (const std::string* text = Last(name)) target = *text;
    }

    // Reads the whole list rather than the last value, since each picture is a request of its own.
    // One bad entry ends the loop.
    void Screenshots() {
        auto found = given_.find("--screenshot");
        if (found == given_.end()) return;
        for (const std::string& text : found->second) {
            // Splits at the first colon, so the file name may hold more: "2.5:shots/a:b.png" means
            // 2.5 seconds and "shots/a:b.png".
            std::size_t colon = text.find(':');
            double time = 0;
            if (colon == std::string::npos)
                return Fail("--screenshot", Quoted(text) + " is not TIME:FILE.png");
            if (!ParseNumber(std::string_view(text).substr(0, colon), time) || time < 0)
                return Fail("--screenshot",
                            Quoted(text) + " does not start with a non-negative time in seconds");
            std::string file = text.substr(colon + 1);
            if (!EndsWithPng(file)) return Fail("--screenshot", Quoted(text) + " does not name a .png file");
            options_.screenshots.push_back({time, file});
        }
    }

    void Scene() {
        const std::string* text = Last("--scene");
        if (!text) return;
        const auto& names = scenes::kOpeningScenes;
        if (std::find(names.begin(), names.end(), *text) != names.end()) {
            options_.scene = *text;
            return;
        }
        std::string list;
        for (std::string_view name : names) list.append(list.empty() ? "" : ", ").append(name);
        Fail("--scene", Quoted(*text) + " is not one of " + list);
    }

    // The order of these checks decides which mistake is reported when there are several.
    void Run() {
        Whole("--frames", options_.frames, 1, UINT64_MAX, " is not a positive whole number");
        if (const std::string* text = Last("--seconds")) {
            double seconds = 0;
            if (!ParseNumber(*text, seconds) || seconds <= 0)
                Fail("--seconds", Quoted(*text) + " is not a positive number");
            else
                options_.seconds = seconds;
        }
        // The default is set as text first, so an absent option ends up as true through the same
        // comparison.
        std::string vsync = "on";
        OneOf("--vsync", vsync, {"on", "off"});
        options_.vsync = vsync == "on";
        std::string threads = "on";
        OneOf("--threads", threads, {"on", "off"});
        options_.threads = threads == "on";
        Whole("--seed", options_.seed, 0, UINT64_MAX, " is not a non-negative whole number");
        Text("--save-dir", options_.saveDir);
        Text("--cache-dir", options_.cacheDir);
        Text("--lang", options_.lang);
        if (options_.lang && !IsLanguageCode(*options_.lang))
            Fail("--lang", Quoted(*options_.lang) + " is not a language code like en, zh-Hans or pt-BR");
        Text("--region", options_.region);
        if (options_.region && !IsRegionCode(*options_.region))
            Fail("--region", Quoted(*options_.region) + " is not a region code like US or TW");
        // "us" becomes "US"; a region of three digits passes through unchanged.
        if (options_.region)
            for (char& c : *options_.region)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        OneOf("--platform", options_.platform, {"desktop", "android", "ios"});
        Text("--input", options_.inputFile);
        const char* const counted = " is not a whole number from 1 to 2147483647";
        Whole("--autoplay-miss", options_.autoplayMiss, 1, INT_MAX, counted);
        Whole("--autoplay-idle", options_.autoplayIdle, 1, INT_MAX, counted);
        Whole("--runs", options_.runs, 1, INT_MAX, counted);
        Text("--trace", options_.traceFile);
        Screenshots();
        Text("--link", options_.link);
        OneOf("--ads", options_.ads, {"fill", "nofill", "slow"});
        Scene();
        // These options act only through the bot, so giving them without it is reported instead of
        // ignored. "--runs" is not among them, because runs are also counted when a person plays.
        if (!options_.autoplay) {
            for (const char* botOnly : {"--autoplay-miss", "--autoplay-idle"})
                if (given_.count(botOnly)) Problem(std::string(botOnly) + " needs --autoplay");
            if (options_.autoplayAds) Problem("--autoplay-ads needs --autoplay");
            if (options_.autoplayUnlock) Problem("--autoplay-unlock needs --autoplay");
        }
    }

private:
    const std::map<std::string, std::vector<std::string>>& given_;
    AppOptions& options_;
};

// Joins "--name VALUE" into "--name=VALUE" so a value may start with '-' (--seed -1 is then
// reported as a bad seed); returns the problem, if any.
std::string Normalise(int argc, const char* const* argv, std::vector<std::string>& args) {
    // The parser expects a program name in the first place, so a fallback is used when none was
    // passed.
    args.emplace_back(argc > 0 && argv[0] ? argv[0] : "siptoss");
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::size_t equals = arg.find('=');
        const OptionRow* row =
            arg.size() > 2 && arg[0] == '-' && arg[1] == '-' ? FindRow(arg.substr(0, equals)) : nullptr;
        // Caught here, so "--headless=1" is answered with "--headless takes no value".
        if (row && row->flag && equals != std::string::npos) return arg.substr(0, equals) + " takes no value";
        if (row && !row->flag && equals == std::string::npos) {
            // A following word that starts with two dashes is taken for the next option, so
            // "--seed --debug" is a missing value. A value that really starts that way must be
            // written with "=".
            if (i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--")
                return arg + ": needs a value";
            // Set before the text is appended, so it points at the new "=". The test below then
            // catches an empty value from either form, "--trace=" or "--trace" followed by an
            // empty word.
            equals = arg.size();
            arg += "=" + std::string(argv[++i]);
        }
        if (row && !row->flag && equals + 1 == arg.size()) return arg.substr(0, equals) + ": needs a value";
        // Words that are not in the table pass through as they are; the parser or the leftover
        // check deals with them.
        args.push_back(std::move(arg));
    }
    return {};
}

// Keeps a parser message that spans several lines down to the single line promised for errors.
std::string FirstLine(std::string text) {
    std::size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

// An empty result means that the program should end now, with the status left in exitCode: 0 after
// help or version, kExitBadInput after a mistake. Callers must therefore test the result and not
// the status. Help and version go to the first stream, problems to the second.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, int& exitCode,
                                           std::ostream& out, std::ostream& err) {
    exitCode = 0;
    AppOptions options;
    CLI::App app{
        "Sip or Toss: swipe the drink up, toss the garbage left or right.\n"
        "With no option it opens the window and plays.",
        "siptoss"};
    // Unknown words are gathered instead of raising an error in CLI11, so the loop over the
    // leftovers can word the message.
    app.allow_extras();
    app.set_help_flag("-h,--help", "Print this help and exit");
    // Registered so that help lists it; the scan further down answers it before the parser runs.
    app.add_flag("--version")->description("Print the version and exit");
    app.footer(
        "A later option overrides an earlier one; each --screenshot adds a picture.\n"
        "Exit status: 0 done; 1 no window could open; 2 a bad option or value, or an --input\n"
        "file or line that cannot be read (one line naming it, before the first frame); 3 an --input\n"
        "tap named no active object when it was due (the run stops there, one line naming it); 4 the\n"
        "run went to its end but a --trace or --screenshot could not be written (logged when it failed),\n"
        "or the saved record still lacked changes at quit (a full disk, a save folder that could not be\n"
        "read, a second copy of the game on the same folder).");
    app.get_formatter()->column_width(36);
    // CLI11 keeps references to these lists until the parse. A map fits because adding an entry
    // does not move the others.
    std::map<std::string, std::vector<std::string>> given;
    for (const OptionGroup& group : Groups()) {
        for (const OptionRow& row : group.rows) {
            if (row.flag) {
                // Binds the bool inside the options directly, so flags need no reading afterwards.
                app.add_flag(row.name, options.*row.flag, row.help)->group(group.title);
                continue;
            }
            // The lookup creates an empty list for every option, given or not; those still empty
            // are removed after the parse.
            app.add_option(row.name, given[row.name], row.help)
                ->type_name(row.typeName)
                ->group(group.title)
                ->expected(1)
                // A value is taken as written: "[a,b]" is not a list to be unpacked.
                ->allow_extra_args(false)
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        }
    }

    // Prints the problem, sets the status and returns the empty result, so each call site can
    // simply return it.
    auto fail = [&](const std::string& problem) -> std::optional<AppOptions> {
        err << "siptoss: " << engine::ConsoleSafe(problem) << "\n";
        exitCode = kExitBadInput;
        return std::nullopt;
    };

    // Help and version win over any mistake elsewhere on the line.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        // Words after a bare "--" are not options, so the scan for help and version stops there.
        if (arg == "--") break;
        if (arg == "-h" || arg == "--help") {
            out << app.help();
            return std::nullopt;
        }
        if (arg == "--version") {
            out << "siptoss " << engine::kAppVersion << "\n";
            return std::nullopt;
        }
    }

    std::vector<std::string> args;
    if (std::string problem = Normalise(argc, argv, args); !problem.empty()) return fail(problem);
    // These point into the strings of args, which must stay unchanged until the parse is over.
    std::vector<const char*> pointers;
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::ParseError& error) {
        return fail(FirstLine(error.what()));
    }

    for (const std::string& extra : app.remaining()) {
        if (extra == "--") continue;
        // The length test makes a lone "-" an unexpected argument. Only the name is shown, so
        // "--colour=red" is reported as "unknown option --colour".
        if (extra.size() > 1 && extra[0] == '-')
            return fail("unknown option " + extra.substr(0, extra.find('=')));
        return fail("unexpected argument " + Quoted(extra));
    }
    // After this, presence in the map means that the option was given, which both Last and the
    // bot-only check rely on. Going on from the iterator that erase returns keeps the loop valid.
    for (auto it = given.begin(); it != given.end();)
        it = it->second.empty() ? given.erase(it) : std::next(it);

    Checker checker(given, options);
    checker.Run();
    if (!checker.problem.empty()) return fail(checker.problem);
    return options;
}

// The form the program itself uses, bound to the standard streams.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, int& exitCode) {
    return ParseCommandLine(argc, argv, exitCode, std::cout, std::cerr);
}
