#include "src/uianimation/utility/ColorLog.h"

namespace KelvaraUISystem {

void ColorLog::LogWarning(std::string_view /*msg*/) {}

void ColorLog::LogColor(std::string_view /*msg*/, std::string_view /*color*/) {}

} // namespace KelvaraUISystem
