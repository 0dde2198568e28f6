#include "src/foundation/JsonKits.h"

void JsonKits::LogReadFailure(std::string_view message, std::string_view json) {
    std::string line = "JsonKits.FromJson<T> EXCEPTION: ";
    line.append(message).append(". json: ").append(json);
    engine::Log::Info(line);
}
