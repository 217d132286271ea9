#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// A class's name as written in the source ("GameManager", "engine::Image"), for log lines.
std::string TypeName(const std::type_info& type);

}  // namespace engine
