/*
 * Keeps OpenAL's JACK output out of the running by setting ALSOFT_DRIVERS in the process
 * environment before the device opens. SkipJackUnlessChosen stops at the first sign that the
 * choice is made: the variable itself, a server's entries in /dev/shm, or a drivers line in a file
 * from ConfigFiles. A file-wide flag records that the variable was set here, so that Forget undoes
 * only that.
 */
#include "backends/sdl/AlDrivers.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

bool setByUs = false;

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// An unset and an empty variable both come back as an empty path, which callers test with empty().
std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::vector<std::filesystem::path> AlDrivers::ConfigFiles() {
    std::vector<std::filesystem::path> files{"/etc/openal/alsoft.conf"};
    std::string dirs = std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "";
    if (dirs.empty()) dirs = "/etc/xdg";
    std::stringstream list(dirs);
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty()) files.push_back(std::filesystem::path(dir) / "alsoft.conf");
    const std::filesystem::path home = FromEnv("HOME");
    if (!home.empty()) files.push_back(home / ".alsoftrc");
    std::filesystem::path config = FromEnv("XDG_CONFIG_HOME");
    // With HOME=/home/u and no XDG_CONFIG_HOME, the file looked for is
    // /home/u/.config/alsoft.conf.
    if (config.empty() && !home.empty()) config = home / ".config";
    if (!config.empty()) files.push_back(config / "alsoft.conf");
    const std::filesystem::path named = FromEnv("ALSOFT_CONF");
    if (!named.empty()) files.push_back(named);
    return files;
}

bool AlDrivers::ConfigChoosesDrivers(const std::string& text) {
    std::stringstream lines(text);
    bool general = true;  // before any section header
    for (std::string line; std::getline(lines, line);) {
        // The comment is cut off before trimming, so "drivers = # none" becomes "drivers =", whose
        // empty value is no choice.
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        if (line.front() == '[') {
            general = line == "[general]";
            continue;
        }
        const auto equals = line.find('=');
        if (general && equals != std::string::npos && Trimmed(line.substr(0, equals)) == "drivers" &&
            !Trimmed(line.substr(equals + 1)).empty())
            return true;
    }
    return false;
}

bool AlDrivers::JackServerIn(const std::filesystem::path& folder) {
    // With the error code, a folder that cannot be opened gives an empty range instead of
    // throwing, and the answer is false.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Any JACK client leaves its metadata database behind; a server makes the others.
        if (name.starts_with("jack") && !name.starts_with("jack_db")) return true;
    }
    return false;
}

void AlDrivers::SkipJackUnlessChosen() {
#ifndef __EMSCRIPTEN__
    if (std::getenv("ALSOFT_DRIVERS") || JackServerIn("/dev/shm")) return;
    for (const std::filesystem::path& file : ConfigFiles()) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // A file that did not open leaves the stream failed and is passed over.
        if (in && ConfigChoosesDrivers(text.str())) return;
    }
    // The trailing comma keeps every other output in OpenAL's own order.
    setByUs = setenv("ALSOFT_DRIVERS", "-jack,", 0) == 0;
#endif
}

void AlDrivers::Forget() {
    // A value the player set leaves the flag false and stays in place.
    if (setByUs) unsetenv("ALSOFT_DRIVERS");
    setByUs = false;
}

}  // namespace engine
