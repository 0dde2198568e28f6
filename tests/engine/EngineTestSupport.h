// Shared helpers of the engine's file-based tests: a real temporary folder (the one in
// tests/support) and a capture of the log lines of chosen types that keeps stderr quiet.
#pragma once

#include "platform/engine/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <utility>
#include <vector>

namespace enginetest {

using testsupport::TempFolder;

// Collects the texts of the log lines of the given types while it lives (and keeps stderr
// quiet).
class LogCapture {
public:
    explicit LogCapture(std::vector<engine::LogType> types = {engine::LogType::Warning})
        : m_types(std::move(types)),
          m_subscription(
              [this](const std::string& text, const std::string&, engine::LogType type) {
                  for (engine::LogType wanted : m_types) {
                      if (type == wanted) {
                          lines.push_back(text);
                      }
                  }
              },
              /*quiet=*/true) {}

    bool Contains(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    std::vector<engine::LogType> m_types;
    testsupport::LogSubscription m_subscription;
};

} // namespace enginetest
