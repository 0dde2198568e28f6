/*
 * Parses JSON text and turns the library's exceptions into FormatException, so callers handle one
 * error type for malformed text.
 */
#include "platform/engine/serial/JsonArchive.h"

#include "platform/base/Errors.h"

namespace engine {

nlohmann::json JsonArchive::Parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw FormatException(std::string("Invalid JSON: ") + e.what());
    }
}

} // namespace engine
