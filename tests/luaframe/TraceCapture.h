// Drains the shared trace queue for the codec tests: what the buffers recorded, in order.
#pragma once

#include "src/foundation/CTrace.h"

#include <string>
#include <vector>

namespace luaframe::test {

inline std::vector<std::string> DrainTraces() {
    using namespace UnityGMClient::Network::Utility;
    std::vector<std::string> out;
    CSingleton<CTrace>::Singleton().update([&](const TraceDateTime&, ETracerLevel level,
                                               const std::string& context,
                                               const std::optional<std::string>&, std::int32_t) {
        out.push_back(level == ETracerLevel::ERROR ? context : "(not an error) " + context);
    });
    return out;
}

} // namespace luaframe::test
