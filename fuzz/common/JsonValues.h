// Field values for the fuzz targets of the serialiser: every JSON kind, numbers at the edges of
// the field types, texts that read as special floats, object references by file id, vectors
// and dictionaries in their field shapes, lists, nested up to a small depth.
#pragma once

#include "fuzz/common/FuzzInput.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace fuzz {

inline nlohmann::json Value(Input& in, int depth) {
    using nlohmann::json;
    switch (depth > 2 ? in.Below(6) : in.Below(10)) {
    case 0:
        return nullptr;
    case 1:
        return in.Byte() % 2 == 0;
    case 2:
        return static_cast<std::int64_t>(in.Byte()) - 128;
    case 3:
        return static_cast<std::uint64_t>(in.Byte()) << (in.Byte() % 64);
    case 4:
        return (static_cast<double>(in.Byte()) - 100.0) / 7.0;
    case 5: {
        static const char* const kTexts[] = {"", "a", "中文", "NaN", "Infinity", "-Infinity"};
        return kTexts[in.Below(6)];
    }
    case 6:
        return json{{"ref", in.Below(24)}};
    case 7:
        return json{{in.Below(2) == 0 ? "x" : "keys", Value(in, depth + 1)},
                    {in.Below(2) == 0 ? "y" : "values", Value(in, depth + 1)}};
    case 8:
        return json{{"instance", in.Byte()}};
    default: {
        json list = json::array();
        for (int i = in.Below(4); i > 0; --i) {
            list.push_back(Value(in, depth + 1));
        }
        return list;
    }
    }
}

} // namespace fuzz
