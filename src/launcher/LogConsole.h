// The in-game log console that the launcher creates for testers (accounts the reply names, or
// load type Debug) from the object template "Prefabs/LogConsole" of the resources: it keeps the
// latest engine log lines for a tester's screen to show. Created unparented, once per start.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/serial/Archive.h"

#include <cstddef>
#include <deque>
#include <string>

class LogConsole : public engine::Behaviour {
public:
    // The lines kept, oldest first ("<type>: <text>").
    const std::deque<std::string>& Lines() const noexcept { return m_lines; }

    void Serialize(engine::Archive& ar) { ar.Field("maxLines", m_maxLines); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Lines kept before the oldest is dropped (default 200; 0 keeps none).
    std::size_t m_maxLines = 200;
    std::deque<std::string> m_lines;
    engine::Log::SubscriptionId m_subscription = 0;
};
