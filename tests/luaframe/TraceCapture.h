// Helpers of the codec tests: the shared trace queue drained (what the buffers recorded, in
// order) and a buffer's storage as a plain vector for comparisons.
#pragma once

#include "src/foundation/CTrace.h"
#include "src/luaframe/ByteArray.h"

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

inline std::vector<std::uint8_t> Contents(const UnityGMClient::Network::Utility::ByteArray& a) {
    return {a.begin(), a.end()};
}

} // namespace luaframe::test
