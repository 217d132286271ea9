/*
 * Interns asset paths as small integer ids in one process-wide registry, guarded by a mutex
 * together with the assets root.
 */
#include "engine/platform/Assets.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
struct Registry {
    std::mutex mutex;
    // An id is an index into this list; the first entry reserves 0 for no asset.
    std::deque<std::string> paths{""};
    std::unordered_map<std::string, AssetId> ids;
    std::filesystem::path root = "assets";
};
Registry& R() {
    static Registry registry;
    return registry;
}
}  // namespace

AssetId Assets::Id(std::string_view relativePath) {
    if (relativePath.empty()) return 0;
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    // The next free index becomes the id only if the path is new; a repeated path returns its
    // existing id.
    auto [it, added] = r.ids.try_emplace(std::string(relativePath), static_cast<AssetId>(r.paths.size()));
    if (added) r.paths.emplace_back(relativePath);
    return it->second;
}

std::string Assets::Path(AssetId id) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    return id < r.paths.size() ? r.paths[id] : std::string{};
}

std::filesystem::path Assets::FullPath(AssetId id) {
    // Root and Path each take the non-recursive mutex in turn, so it must not be held here.
    return Root() / Path(id);
}

void Assets::SetRoot(std::filesystem::path root) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    r.root = std::move(root);
}

std::filesystem::path Assets::Root() {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    return r.root;
}

}  // namespace engine
