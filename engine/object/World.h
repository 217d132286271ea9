#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectId.h"

namespace engine {

class Engine;

// Owns every GameObject. Removal takes effect at once (ids go stale, nothing is
// drawn or called) and memory is freed by FlushRemovals at the end of the frame.
class World {
public:
    explicit World(Engine& owner);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The engine this world belongs to; everything its components reach goes through it.
    Engine& engine() const { return *engine_; }

    // A new active object; its components get their creation callback as they are added.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies a template's whole hierarchy and components; the template is untouched.
    // The copy is active; creation callbacks run once the whole copy exists.
    GameObject& Instantiate(const GameObject& original, Vec3 position, float rotation,
                            Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Removes an object and its children now; frees them at the end of the frame.
    void Destroy(GameObject& object);
    // First active object with that name, in creation order; nullptr if none.
    GameObject* Find(std::string_view name) const;

    bool IsAlive(ObjectId id) const {
        return id.index < slots_.size() && slots_[id.index].generation == id.generation &&
               slots_[id.index].object && !slots_[id.index].object->destroyed_;
    }
    GameObject* Get(ObjectId id) const { return IsAlive(id) ? slots_[id.index].object.get() : nullptr; }

    // Creation callbacks are held while a batch is open (a scene being built), then run in order.
    void BeginBatch();
    void EndBatch();
    // The scene new objects are tagged with while it is being built.
    void SetBuildingScene(std::string scene) { buildingScene_ = std::move(scene); }

    // Frame steps.
    void RunStarts();
    void RunUpdates();
    void FlushRemovals();

    // Live objects in creation order (removed ones skipped by callers through destroyed()).
    const std::vector<GameObject*>& Objects() const { return order_; }
    std::size_t LiveCount() const { return live_; }

    // Called with each object as it is removed (tweens and routines of it are ended there).
    std::function<void(GameObject&)> onDestroy;

private:
    friend class GameObject;
    friend class Component;
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<GameObject> object;
    };
    GameObject& Allocate(std::string name);
    GameObject& CopyTree(const GameObject& original, Transform* parent, class CopyMap& map,
                         std::vector<GameObject*>& made);
    void DestroyTree(GameObject& object);
    void AwakeComponent(Component& c);
    void EnableComponent(Component& c);
    void QueueStart(Component& c) { pendingStart_.push_back({c.objectId(), &c}); }

    Engine* engine_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<GameObject*> order_;
    std::vector<std::unique_ptr<GameObject>> pendingFree_;
    std::vector<std::pair<ObjectId, Component*>> pendingStart_;
    std::vector<Component*> pendingAwake_;
    std::string buildingScene_;
    std::size_t live_ = 0;
    int batchDepth_ = 0;
    bool orderDirty_ = false;
};

}  // namespace engine
