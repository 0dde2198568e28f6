// Readable C++ type names for log lines ("engine::NullReferenceException").
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string TypeName(const std::type_info& type);

} // namespace engine
