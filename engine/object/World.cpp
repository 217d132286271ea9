/*
 * Keeps objects in reusable slots and drives their components from creation to removal. Inside a
 * batch, Awake and OnEnable wait for the outermost EndBatch; EnableComponent queues the first
 * Start, RunStarts serves that queue, and RunUpdates calls only components that have started.
 * Destroy runs the closing callbacks and parks the memory in pendingFree_. FlushRemovals frees it
 * and must therefore run when no loop over the objects is in progress.
 */
#include "engine/object/World.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/object/Ref.h"

namespace engine {

World::World(Engine& owner) : engine_(&owner) {}
World::~World() {
    // Tear down without callbacks into an engine that may already be half gone.
    onDestroy = nullptr;
    for (auto& slot : slots_) slot.object.reset();
}

// Reuses the slot freed last before growing slots_. Growth may move the slots but not the objects,
// which are held by pointer, so a GameObject reference outlives it while a Slot reference does
// not.
GameObject& World::Allocate(std::string name) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new GameObject(*this, std::move(name)));
    GameObject& go = *slot.object;
    go.id_ = {index, slot.generation};
    go.scene_ = buildingScene_;
    order_.push_back(&go);
    ++live_;
    return go;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    GameObject& go = Allocate(std::move(name));
    if (parent) go.transform_.SetParent(parent);
    return go;
}

// Copies a parent before its children and records each pair in the map. Components are only cloned
// here: one of them may refer to an object copied later, so OnCopied has to wait until the map
// covers the whole tree.
GameObject& World::CopyTree(const GameObject& original, Transform* parent, CopyMap& map,
                            std::vector<GameObject*>& made) {
    GameObject& copy = Allocate(original.name_);
    copy.active_ = original.active_;
    copy.transform_.localPosition = original.transform_.localPosition;
    copy.transform_.localRotation = original.transform_.localRotation;
    copy.transform_.localScale = original.transform_.localScale;
    if (parent) copy.transform_.SetParent(parent);
    map.Add(original.id_, &copy);
    made.push_back(&copy);
    for (auto& c : original.components_) {
        auto clone = c->Clone();
        clone->owner_ = &copy;
        copy.components_.push_back(std::move(clone));
    }
    for (Transform* child : original.transform_.children())
        if (!child->gameObject().destroyed_) CopyTree(child->gameObject(), &copy.transform_, map, made);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Vec3 position, float rotation, Transform* parent) {
    CopyMap map;
    std::vector<GameObject*> made;
    GameObject& root = CopyTree(original, parent, map, made);
    if (parent)
        root.transform_.SetPosition(position);
    else
        root.transform_.localPosition = position;
    // The argument is a world rotation: 90 degrees under a parent turned by 30 gives a local 60.
    root.transform_.localRotation = parent ? rotation - parent->rotation() : rotation;
    for (GameObject* go : made)
        for (auto& c : go->components_) c->OnCopied(map);
    // No test for activity is needed here, since EndBatch makes it for each component.
    if (batchDepth_ > 0) {
        for (GameObject* go : made)
            for (auto& c : go->components_) pendingAwake_.push_back(c.get());
    } else if (root.activeInHierarchy()) {
        root.PropagateActive(true);
    }
    return root;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original,
                       parent ? parent->TransformPoint(original.transform_.localPosition)
                              : original.transform_.localPosition,
                       original.transform_.localRotation, parent);
}

// Marks the whole subtree before Destroy runs a callback, so IsAlive is already false for all of
// it and a callback destroying one of these objects again returns at once.
void World::DestroyTree(GameObject& object) {
    object.destroyed_ = true;
    for (Transform* child : object.transform_.children()) DestroyTree(child->gameObject());
}

void World::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    const bool wasActive = object.activeInHierarchy();
    DestroyTree(object);
    // The subtree is listed up front so that callbacks cannot disturb the walk. Parents come
    // before their children, and the last child first: a root with children A and B gives root, B,
    // A.
    std::vector<GameObject*> doomed;
    std::vector<Transform*> stack{&object.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        doomed.push_back(&t->gameObject());
        for (Transform* child : t->children()) stack.push_back(child);
    }
    for (GameObject* go : doomed) {
        for (auto& c : go->components_) {
            // wasActive speaks for the root alone; enabledCalled_ tells whether this component had
            // an OnEnable that still needs its OnDisable.
            if (wasActive && c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            // A component that never awoke gets no OnDestroy. Publishing comes second so that a
            // manager's `get` still works inside its own OnDestroy.
            if (c->awoken_) {
                c->OnDestroy();
                c->Publish(LifeStep::Destroyed);
            }
        }
        if (onDestroy) onDestroy(*go);
        --live_;
    }
    if (Transform* parent = object.transform_.parent()) {
        std::erase(parent->children_, &object.transform_);
        object.transform_.parent_ = nullptr;
    }
    // Empties the slot but keeps the object in memory, because order_ and loops already running
    // still point to it.
    for (GameObject* go : doomed) pendingFree_.push_back(std::move(slots_[go->id_.index].object));
    orderDirty_ = true;
}

GameObject* World::Find(std::string_view name) const {
    for (GameObject* go : order_)
        if (!go->destroyed_ && go->name_ == name && go->activeInHierarchy()) return go;
    return nullptr;
}

void World::BeginBatch() {
    ++batchDepth_;
}

void World::EndBatch() {
    // Only the outermost EndBatch goes on; one without a matching BeginBatch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Component*> pending;
    // Swapped out because the callbacks below may add to pendingAwake_. The ids are taken before
    // the first callback, so a component whose object gets removed on the way is recognised
    // without touching its pointer.
    pending.swap(pendingAwake_);
    std::vector<ObjectId> ids;
    ids.reserve(pending.size());
    for (Component* c : pending) ids.push_back(c->objectId());
    // Every object of the batch is created before any of them hears about it.
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (IsAlive(ids[i]) && !pending[i]->awoken_ && pending[i]->owner_->activeInHierarchy())
            AwakeComponent(*pending[i]);
    // A second pass, so that every OnEnable here finds the batch's active components awoken.
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (IsAlive(ids[i]) && pending[i]->awoken_ && pending[i]->owner_->activeInHierarchy())
            EnableComponent(*pending[i]);
}

void World::AwakeComponent(Component& c) {
    // What a component publishes as it is made (a manager's `get`) belongs to this world's engine.
    engine_->Enter();
    // Set before the callback: if Awake destroys its own object, Destroy sees the flag and still
    // calls OnDestroy.
    c.awoken_ = true;
    c.Publish(LifeStep::Awake);
    c.Awake();
}

void World::EnableComponent(Component& c) {
    if (!c.awoken_ || !c.enabled_ || c.enabledCalled_ || c.owner_->destroyed_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.started_) QueueStart(c);
}

void World::RunStarts() {
    // Start may queue more components. Those lie beyond count, survive the erase and wait for the
    // next run; with three queued and a fourth added meanwhile, the fourth becomes the first
    // entry.
    const std::size_t count = pendingStart_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, not referenced, since a push during Start may move the vector. Entries skipped
        // below are dropped; EnableComponent queues a component again as long as it has not
        // started.
        auto [id, c] = pendingStart_[i];
        if (!IsAlive(id) || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Publish(LifeStep::Start);
        c->Start();
    }
    pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::RunUpdates() {
    // Fixed beforehand, so objects created during the updates wait for the next pass. Indexing is
    // used because order_ and components_ may grow meanwhile.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* go = order_[i];
        if (go->destroyed_ || !go->activeInHierarchy()) continue;
        for (std::size_t k = 0; k < go->components_.size(); ++k) {
            Component& c = *go->components_[k];
            // Tested anew for each component, since the Update before it may have destroyed or
            // deactivated the object.
            if (c.started_ && c.enabled_ && !go->destroyed_ && go->activeInHierarchy()) c.Update();
        }
    }
}

void World::FlushRemovals() {
    // Must come before the memory is freed, because the filter reads destroyed_ from each object.
    if (orderDirty_) {
        std::erase_if(order_, [](GameObject* go) { return go->destroyed_; });
        orderDirty_ = false;
    }
    for (auto& freed : pendingFree_) {
        const std::uint32_t index = freed->id_.index;
        // Makes old ids stale for good: after id {5, 1} is freed, the next object in slot 5 gets
        // {5, 2}.
        ++slots_[index].generation;
        freeSlots_.push_back(index);
    }
    pendingFree_.clear();
}

}  // namespace engine
