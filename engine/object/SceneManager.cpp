/*
 * Keeps scene definitions by name and carries loads and unloads through a queue that Update works
 * off from the front. LoadSceneAsync starts preloading the scene's files and queues the load; the
 * decoding task never touches the operation but writes an atomic float, which Update copies over.
 * When a load's turn comes, Update hands it to Activate, which builds the objects. LoadNow goes to
 * Activate directly, without queue or preloading.
 */
#include "engine/object/SceneManager.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/object/LinkCheck.h"
#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// The decoding tasks hold references to the renderer and the audio device, so they have to end
// before the manager goes. Queued unloads have no future, hence the valid() test.
SceneManager::~SceneManager() {
    for (auto& p : pending_)
        if (p.decoding.valid()) p.decoding.wait();
}

void SceneManager::Register(std::string name, SceneDefinition definition) {
    for (auto& [n, d] : definitions_)
        if (n == name) {
            // Replacing in place keeps the scene's position in Names.
            d = std::move(definition);
            return;
        }
    definitions_.emplace_back(std::move(name), std::move(definition));
}

// The pointer leads into definitions_, so it may dangle once Register adds another name.
const SceneDefinition* SceneManager::Find(std::string_view name) const {
    for (auto& [n, d] : definitions_)
        if (n == name) return &d;
    return nullptr;
}

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : definitions_) names.push_back(entry.first);
    return names;
}

bool SceneManager::IsLoaded(std::string_view name) const {
    return std::find(loaded_.begin(), loaded_.end(), name) != loaded_.end();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    const SceneDefinition* definition = Find(name);
    if (!definition) {
        Log::Error("cannot load scene '{}': no scene of that name is registered", name);
        op->MarkDone();
        return op;
    }
    engine_.trace.Emit("scene", {{"op", "load"}, {"name", name}});
    auto decoded = std::make_shared<std::atomic<float>>(0.0f);
    Pending pending{std::string(name), op, {}, decoded, false, !ThreadsAllowed()};
    // Decoding reads files only; objects are made on the main thread in Update.
    RenderDevice& renderer = engine_.backend.Renderer();
    AudioDevice& audio = engine_.backend.Audio();
    // The file lists are captured by copy, so registering the name again during the load does not
    // change what the task reads.
    pending.decoding = std::async(
        pending.onMainThread ? std::launch::deferred : std::launch::async,
        [textures = definition->textures, sounds = definition->sounds, decoded, &renderer, &audio] {
            const std::size_t total = textures.size() + sounds.size();
            std::size_t done = 0;
            for (AssetId t : textures) {
                renderer.Preload(t);
                decoded->store(0.9f * static_cast<float>(++done) / static_cast<float>(total));
            }
            for (AssetId s : sounds) {
                audio.Preload(s);
                decoded->store(0.9f * static_cast<float>(++done) / static_cast<float>(total));
            }
            // Needed for a scene without files: total is 0, neither loop runs, and progress would
            // stay at 0. With two textures and one sound the steps are 0.3, 0.6 and 0.9.
            decoded->store(0.9f);
        });
    pending_.push_back(std::move(pending));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    // A scene whose load is still queued is not in loaded_ yet, so asking to unload it fails here
    // as well.
    if (!IsLoaded(name)) {
        Log::Error("cannot unload scene '{}': it is not loaded", name);
        op->MarkDone();
        return op;
    }
    op->SetProgress(0.5f);
    pending_.push_back(Pending{std::string(name), op, {}, {}, true});
    return op;
}

bool SceneManager::LoadNow(std::string_view name) {
    const SceneDefinition* definition = Find(name);
    if (!definition) {
        Log::Error("cannot load scene '{}': no scene of that name is registered", name);
        return false;
    }
    engine_.trace.Emit("scene", {{"op", "load"}, {"name", name}});
    Activate(std::string(name), *definition);
    return true;
}

// The batch holds Awake back until the links have been checked. The name enters loaded_ before
// EndBatch, so IsLoaded is already true for the scene's own Awake calls, and the scene tag is
// cleared by then, so objects made in those calls do not carry it.
void SceneManager::Activate(const std::string& name, const SceneDefinition& definition) {
    World& world = engine_.world;
    world.SetBuildingScene(name);
    world.BeginBatch();
    if (definition.build) definition.build(engine_);
    world.SetBuildingScene({});
    ReportMissingLinks(name);
    loaded_.push_back(name);
    world.EndBatch();
    engine_.trace.Emit("scene", {{"op", "activate"}, {"name", name}});
}

void SceneManager::ReportMissingLinks(const std::string& name) const {
    const std::vector<std::string> missing = CheckSceneLinks(engine_.world, name).Missing(name);
    for (const std::string& line : missing) Log::Error("{}", line);
    assert(missing.empty() && "a scene was built without links its components need (logged above)");
}

void SceneManager::Update() {
    const bool headless = engine_.backend.IsHeadless();
    for (Pending& p : pending_) {
        if (p.unload) continue;
        // Waiting also runs a deferred task on this thread. Without it, wait_for below would keep
        // answering deferred, never ready, and the load would not finish.
        if (headless || p.onMainThread) p.decoding.wait();
        p.op->SetProgress(p.decoded->load());
    }
    // One load or unload finishes per frame, in the order they were asked for.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (p.unload) {
            // Roots are enough, since Destroy takes the children along. The loop walks a copy
            // because callbacks may create objects and grow the world's list; the destroyed() test
            // skips those an earlier callback removed, whose memory stays until FlushRemovals.
            for (GameObject* go : std::vector<GameObject*>(engine_.world.Objects()))
                if (!go->destroyed() && go->scene() == p.name && !go->transform().parent())
                    engine_.world.Destroy(*go);
            // Drops every entry of the name, matching the loop above, which removes the objects of
            // all loads of that scene.
            std::erase(loaded_, p.name);
            engine_.trace.Emit("scene", {{"op", "unload"}, {"name", p.name}});
            p.op->MarkDone();
        } else {
            // A load that is still decoding or not yet allowed to activate holds up everything
            // queued behind it, unloads included.
            if (p.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
            if (!p.op->allowSceneActivation()) return;
            p.decoding.get();
            if (const SceneDefinition* definition = Find(p.name)) Activate(p.name, *definition);
            p.op->MarkDone();
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

}  // namespace engine
