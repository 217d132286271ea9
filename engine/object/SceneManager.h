#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Assets.h"
#include "engine/routine/AsyncOperation.h"

namespace engine {

class Engine;

// A scene as authored data: the files it needs (decoded off the main thread while it
// loads) and the function that makes its objects on the main thread.
struct SceneDefinition {
    std::vector<AssetId> textures;
    std::vector<AssetId> sounds;
    std::function<void(Engine&)> build;
};

// Scenes by name, loaded additively and asynchronously. A load decodes its files on a
// worker, reports progress 0.9 and, once activation is allowed, makes the scene's objects
// and checks their links (Component::CheckLinks) before any of them awakes.
// Progress is published in the frame step, so what the game sees changes only between
// frames; on a headless backend that step waits for the decoding, so that a load takes
// the same frames however fast the machine is.
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    void Register(std::string name, SceneDefinition definition);
    // Starts loading; an unregistered name fails at once: logged, operation done, nothing loaded.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Removes the scene's objects over the next frame; a scene that is not loaded fails at once (logged).
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Builds a registered scene now (the boot scene, tests).
    bool LoadNow(std::string_view name);
    bool IsLoaded(std::string_view name) const;
    // The registered scenes' names, in the order they were registered, and their definitions.
    std::vector<std::string> Names() const;
    const SceneDefinition* Find(std::string_view name) const;

    // Frame step: finishes loads whose files are decoded and whose activation is allowed,
    // and completes unloads.
    void Update();

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::future<void> decoding;
        // Written by the decoding worker; copied to the operation in the frame step.
        std::shared_ptr<std::atomic<float>> decoded;
        bool unload = false;
        bool onMainThread = false;  // no thread to decode on: the frame step decodes
    };
    void Activate(const std::string& name, const SceneDefinition& definition);
    // A scene link the team forgot asserts in debug builds; a release build logs one line per link.
    void ReportMissingLinks(const std::string& name) const;

    Engine& engine_;
    std::vector<std::pair<std::string, SceneDefinition>> definitions_;
    std::vector<std::string> loaded_;
    std::vector<Pending> pending_;
};

}  // namespace engine
