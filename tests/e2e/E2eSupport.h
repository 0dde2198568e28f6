// Shared pieces of the end-to-end tests: content made for one test in its own temporary folder
// and served by a scripted loopback server, the engine log kept for checks, and finders for what
// a person would see (the loading screen, its message panel and bar, the message box).
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "sample/content/ContentBuilder.h"
#include "tests/e2e/ScriptedServer.h"
#include "tests/io/TestFiles.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace e2e {

// Server paths of the default content (folder "v1", channel Audit).
inline const std::string kInfoPath = "/info/audit.json";
inline const std::string kCodeBundlePath = "/v1/Abs/Android/common";
inline std::string BackgroundPath(int index) {
    return "/v1/Abs/Android/bg_loading_" + std::to_string(index);
}

// A temporary folder with content made for the test, served by its own scripted server.
class ServedContent {
public:
    explicit ServedContent(const sample::UpdateInfo& info = {}) : m_server(m_folder / "c/server") {
        m_server.Start();
        sample::ContentOptions options;
        options.outDir = m_folder / "c";
        options.gameLogicImage = FLOORGLOW_SAMPLE_IMAGE;
        options.serverUrl = m_server.Url();
        options.info = info;
        m_layout = sample::BuildContent(options);
    }

    ScriptedServer& Server() { return m_server; }
    const sample::ContentLayout& Layout() const { return m_layout; }
    std::string DataFolder() const { return m_folder / "data"; }
    std::string Path(const std::string& name) const { return m_folder / name; }

private:
    testfiles::TempFolder m_folder;
    ScriptedServer m_server;
    sample::ContentLayout m_layout;
};

// The command line of the real player on the content's scene, resources, package and data
// folder, then `extra`.
inline std::vector<std::string> PlayerArgs(const ServedContent& content,
                                           std::initializer_list<std::string> extra) {
    const auto& layout = content.Layout();
    std::vector<std::string> args = {
        FLOORGLOW_PLAYER_EXE, "--scene",   layout.scenePath,   "--resources",
        layout.resourcesDir,  "--package", layout.packagePath, "--data",
        content.DataFolder()};
    args.insert(args.end(), extra);
    return args;
}

// Keeps every engine log line written while it lives.
class LogLines {
public:
    LogLines() {
        m_id = engine::Log::Subscribe([this](const std::string& text, const std::string&,
                                             engine::LogType) { m_lines.push_back(text); });
    }
    ~LogLines() { engine::Log::Unsubscribe(m_id); }
    // Lines that start with `prefix`.
    std::vector<std::string> StartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : m_lines) {
            if (line.starts_with(prefix)) {
                out.push_back(line);
            }
        }
        return out;
    }
    bool Has(const std::string& prefix) const { return !StartingWith(prefix).empty(); }

private:
    engine::Log::SubscriptionId m_id = 0;
    std::vector<std::string> m_lines;
};

// The loading screen under "UI Root/Camera", or null.
inline engine::Transform* LoadingScreen() {
    const auto camera = engine::GameObject::Find("UI Root/Camera");
    if (!camera) {
        return nullptr;
    }
    engine::Transform& parent = camera->GetTransform();
    for (int i = 0; i < parent.ChildCount(); ++i) {
        engine::Transform& child = *parent.GetChild(i);
        if (child.GetGameObject().GetName().starts_with("LoadDllUI")) {
            return &child;
        }
    }
    return nullptr;
}

// The object at `path` below the loading screen, or null.
inline engine::GameObject* ScreenPart(const std::string& path) {
    engine::Transform* screen = LoadingScreen();
    if (screen == nullptr) {
        return nullptr;
    }
    const auto part = screen->Find(path);
    return part ? &part->GetGameObject() : nullptr;
}

} // namespace e2e
