/*
 * Ties the dispatch to the engine's main thread and shuts it down before any member is destroyed.
 */
#include "engine/sdk/Services.h"

#include "engine/Engine.h"

namespace engine::sdk {

Services::Services(Engine& engine)
    : engine_(engine), dispatch_(std::make_shared<Dispatch>(engine.mainThread)) {}

Services::~Services() {
    dispatch_->Shutdown();
}

void Services::Settle() {
    dispatch_->Settle();
    ads.QueueDueDeliveries();
}

}  // namespace engine::sdk
