#pragma once
#include <string>

namespace scenes {

// Where the settings window's links lead, as the game's settings file
// (assets/data/settings.json, member "links") gives them. A page the file does not give
// is empty; what is wrong with the file is logged.
struct LinkPages {
    std::string facebook, instagram, twitter, store;
};
LinkPages ReadLinkPages();

}  // namespace scenes
