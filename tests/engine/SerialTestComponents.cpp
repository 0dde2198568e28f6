/*
 * Gives the test components hooks that each write a line to one shared journal, so a test can
 * check the order in which they ran. Before serialising, the live map is spread over two parallel
 * lists; after deserialising it is rebuilt from them. Two components are registered by name at the
 * end.
 */
#include "tests/engine/SerialTestComponents.h"

#include "platform/base/Errors.h"
#include "platform/engine/serial/TypeRegistry.h"

namespace enginetest {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Tally::OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : live) {
        keys.push_back(key);
        values.push_back(value);
    }
    Journal().push_back("tally.before");
}

void Tally::OnAfterDeserialize() {
    live.clear();
    // Stops at the shorter list, and emplace keeps the first of equal keys: keys 1, 1, 2 with
    // values a, b leave one entry, 1 to a.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        live.emplace(keys[i], values[i]);
    }
    Journal().push_back("tally.after(" + std::to_string(live.size()) + ")");
}

void Dancer::OnBeforeSerialize() {
    Journal().push_back(GetName() + ".before");
}

void Dancer::OnAfterDeserialize() {
    Journal().push_back(GetName() + ".after");
}

void Dancer::Awake() {
    Journal().push_back(GetName() + ".Awake(partner " + (partner ? partner->GetName() : "none") +
                        ")");
}

void Dancer::OnEnable() {
    Journal().push_back(GetName() + ".OnEnable");
}

void Dancer::Start() {
    Journal().push_back(GetName() + ".Start");
}

void Dancer::OnDestroy() {
    Journal().push_back(GetName() + ".OnDestroy");
}

Exploding::Exploding() {
    throw engine::InvalidOperationException("Exploding refuses to be made");
}

} // namespace enginetest

FLOORGLOW_REGISTER_COMPONENT(enginetest::Dancer, "Tests.Dancer")
FLOORGLOW_REGISTER_COMPONENT(enginetest::Exploding, "Tests.Exploding")
