/*
 * Logs the absent manager's type, then ends the program; abort still stops it where NDEBUG turns
 * the assert off.
 */
#include "engine/object/ManagerOf.h"

#include <cassert>
#include <cstdlib>

#include "engine/object/TypeName.h"
#include "engine/platform/Log.h"

namespace engine {

void ManagerMissing(const std::type_info& manager) {
    Log::Error("{} is needed, but no loaded scene has made one", TypeName(manager));
    assert(!"a manager was needed before its scene was loaded");
    std::abort();
}

}  // namespace engine
