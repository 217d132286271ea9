/*
 * Fills the link pages from a JSON file in steps: a size-limited read, a parse, a lookup of the
 * "links" object, then one lookup per page. If an early step fails, it logs one error and returns
 * with all pages empty; a bad single entry leaves just its own page empty.
 */
#include "scenes/LinkPages.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/platform/OutsideFile.h"

namespace scenes {

namespace {
constexpr const char* kFile = "data/settings.json";
// Far more than a few addresses need.
constexpr std::size_t kMaxBytes = 64 * 1024;
}  // namespace

LinkPages ReadLinkPages() {
    LinkPages pages;
    // A player can edit the file, so it is read as outside input.
    const engine::OutsideFileRead read = engine::ReadOutsideFile(engine::Assets::Root() / kFile, kMaxBytes);
    if (!read.ok()) {
        engine::Log::Error("Settings: {}; the link buttons open nothing",
                           read.status == engine::OutsideFileRead::Status::Missing
                               ? fmt::format("{} is missing", kFile)
                               : read.error);
        return pages;
    }
    // The false turns parse exceptions off: malformed text yields a discarded value, which is not
    // an object and so ends in the same error as a file without links.
    const nlohmann::json settings = nlohmann::json::parse(read.text, nullptr, false);
    const nlohmann::json* links = nullptr;
    // The order matters: operator[] on a const object requires the key to exist, so contains is
    // asked first.
    if (settings.is_object() && settings.contains("links") && settings["links"].is_object())
        links = &settings["links"];
    if (!links) {
        engine::Log::Error("Settings: {} holds no \"links\" object; the link buttons open nothing", kFile);
        return pages;
    }
    // Ties each JSON name to the field it fills; a new page needs an entry here. The pointers aim
    // into the local `pages`, which outlives the loop.
    const std::array<std::pair<const char*, std::string*>, 4> members{{{"facebook", &pages.facebook},
                                                                       {"instagram", &pages.instagram},
                                                                       {"twitter", &pages.twitter},
                                                                       {"store", &pages.store}}};
    for (const auto& [name, page] : members) {
        const auto found = links->find(name);
        // A value of another type, such as a number or null, counts as absent, because
        // get<std::string> would throw on it.
        if (found != links->end() && found->is_string())
            *page = found->get<std::string>();
        else
            engine::Log::Error("Settings: \"links\" in {} has no text \"{}\"; that button opens nothing",
                               kFile, name);
    }
    return pages;
}

}  // namespace scenes
