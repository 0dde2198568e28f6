// Shared helpers of the engine's file-based tests: a real temporary folder and a capture of the
// log lines logged while it lives.
#pragma once

#include "platform/engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace enginetest {

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fgengine-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Writes a file below the folder (creating its folders) and returns its path.
    std::string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = std::filesystem::path(m_path) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

private:
    std::string m_path;
};

// Collects the log lines of the given types while it lives (and keeps stderr quiet).
class LogCapture {
public:
    explicit LogCapture(std::vector<engine::LogType> types = {engine::LogType::Warning})
        : m_types(std::move(types)) {
        m_id = engine::Log::Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                for (engine::LogType wanted : m_types) {
                    if (type == wanted) {
                        lines.push_back(text);
                    }
                }
            });
        engine::Log::SetEchoToStderr(false);
    }
    ~LogCapture() {
        engine::Log::Unsubscribe(m_id);
        engine::Log::SetEchoToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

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
    engine::Log::SubscriptionId m_id;
};

} // namespace enginetest
