#include "tests/launcher/LaunchWorld.h"

#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/io/File.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UITypes.h"
#include "src/assets/BundleSignature.h"
#include "src/launcher/LauncherTypes.h"
#include "src/launcher/LoadDll.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>
#include <thread>

namespace launchtest {
namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    io::File::WriteAllBytes(path, io::Bytes(bytes.begin(), bytes.end()));
}

// The loading screen with every child the launcher takes, and the widgets on them.
constexpr const char* kLoadingScreen = R"({"objects": [{"name": "LoadDllUI", "children": [
  {"name": "Panel", "children": [
    {"name": "Background", "components": [{"type": "UITexture"}]},
    {"name": "Anchor_B", "children": [
      {"name": "ProgressBar", "components": [{"type": "UISlider"}],
       "children": [{"name": "Label", "components": [{"type": "UILabel"}]}]},
      {"name": "_@Tips", "components": [{"type": "UILabel"}]}]},
    {"name": "Message", "children": [{"name": "Panel", "children": [
      {"name": "BtnOk"},
      {"name": "_@Content", "components": [{"type": "UILabel"}]}]}]}]}]}]})";

constexpr const char* kMessageBox = R"({"objects": [{"name": "UI_SystemMessageBox", "id": 1,
  "components": [{"type": "UI_SystemMessageBoxWnd", "id": 2, "fields": {
    "m_labelTitle": {"ref": 11}, "m_labelContent": {"ref": 13},
    "m_btnConfirm": {"ref": 20}, "m_btnClose": {"ref": 30}}}],
  "children": [
    {"name": "Title", "id": 10, "components": [{"type": "UILabel", "id": 11}]},
    {"name": "Content", "id": 12, "components": [{"type": "UILabel", "id": 13}]},
    {"name": "BtnConfirm", "id": 20},
    {"name": "BtnClose", "id": 30}]}]})";

constexpr const char* kLogConsole =
    R"({"objects": [{"name": "LogConsole", "components": [{"type": "LogConsole"}]}]})";

std::string GameCoreImageBytes() {
    const io::Bytes bytes = io::File::ReadAllBytes(GAME_CORE_IMAGE_PATH);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::string PngBytes(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), 200);
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

std::string ZipBytes(const Entries& entries) {
    testfiles::TempFolder folder;
    testfiles::MakeZip(folder / "bundle.zip", entries);
    const io::Bytes bytes = io::File::ReadAllBytes(folder / "bundle.zip");
    return std::string(bytes.begin(), bytes.end());
}

std::string BackgroundBundle(int index, int width) {
    return ZipBytes({{"BG_Loading_" + std::to_string(index) + ".png", PngBytes(width, 1)}});
}

Entries Publisher::Signed(Entries entries) const {
    std::vector<io::Bytes> contents;
    for (const auto& [name, bytes] : entries) {
        contents.emplace_back(bytes.begin(), bytes.end());
    }
    std::vector<Common::BundleEntryView> views;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        views.push_back({entries[i].first, contents[i]});
    }
    const std::vector<std::uint8_t> signature = Sign(Common::BuildManifest(views));
    entries.emplace_back("bundle.sig", std::string(signature.begin(), signature.end()));
    return entries;
}

Entries CodeBundleEntries(const std::string& build) {
    return {{"HotFix.dll.bytes", GameCoreImageBytes()},
            {"GameCore.prefab",
             R"({"objects": [{"name": "GameCore", "components": [{"type": "GameCore",
                 "fields": {"build": ")" +
                 build + R"("}}]}]})"}};
}

ResourceServer::ResourceServer() {
    httplib::Server& http = m_server.Http();
    http.Get("/info.json", [this](const httplib::Request& req, httplib::Response& res) {
        ++m_infoHits;
        std::lock_guard lock(m_mutex);
        m_lastInfoTarget = req.target;
        res.status = m_replyStatus;
        res.set_content(m_reply, "application/json");
    });
    http.Get("/day1/Abs/Android/common", [this](const httplib::Request&, httplib::Response& res) {
        ++m_codeHits;
        std::string body;
        {
            std::lock_guard lock(m_mutex);
            body = m_code;
        }
        if (body.empty()) {
            res.status = 404;
            return;
        }
        const bool stall = m_stall;
        const bool slow = m_slow;
        auto shared = std::make_shared<std::string>(std::move(body));
        res.set_content_provider(
            shared->size(), "application/octet-stream",
            [this, shared, stall, slow](size_t offset, size_t, httplib::DataSink& sink) {
                const size_t half = shared->size() / 2;
                if (stall) {
                    if (offset == 0) {
                        return sink.write(shared->data(), half);
                    }
                    while (m_stall && !m_server.Stopping()) {
                        m_server.Nap(std::chrono::milliseconds(5));
                    }
                    return false;
                }
                const size_t piece = slow ? shared->size() / 8 + 1 : shared->size();
                if (slow && offset > 0) {
                    m_server.Nap(std::chrono::milliseconds(30));
                }
                const size_t n = std::min(piece, shared->size() - offset);
                return !m_server.Stopping() && sink.write(shared->data() + offset, n);
            });
    });
    http.Get(R"(/day1/Abs/Android/bg_loading_(\d))",
             [this](const httplib::Request& req, httplib::Response& res) {
                 const int index = std::stoi(req.matches[1]);
                 std::lock_guard lock(m_mutex);
                 ++m_backgroundHits[index];
                 const auto found = m_backgrounds.find(index);
                 if (found == m_backgrounds.end()) {
                     res.status = 404;
                     return;
                 }
                 res.status = found->second.second;
                 res.set_content(found->second.first, "application/octet-stream");
             });
    m_server.Start();
}

ResourceServer::~ResourceServer() {
    m_stall = false;
    m_server.Stop();
}

void ResourceServer::SetReply(std::string reply, int status) {
    std::lock_guard lock(m_mutex);
    m_reply = std::move(reply);
    m_replyStatus = status;
}

void ResourceServer::SetCodeBundle(std::string bytes) {
    std::lock_guard lock(m_mutex);
    m_code = std::move(bytes);
}

void ResourceServer::SetBackground(int index, std::string bytes, int status) {
    std::lock_guard lock(m_mutex);
    m_backgrounds[index] = {std::move(bytes), status};
}

void ResourceServer::StallCodeBundle(bool stall) {
    m_stall = stall;
}

void ResourceServer::SlowCodeBundle(bool slow) {
    m_slow = slow;
}

int ResourceServer::BackgroundHits(int index) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_backgroundHits.find(index);
    return found == m_backgroundHits.end() ? 0 : found->second;
}

std::string ResourceServer::LastInfoTarget() const {
    std::lock_guard lock(m_mutex);
    return m_lastInfoTarget;
}

std::string Reply(int resLoadType, const std::string& bgVersion, const std::string& commonVersion,
                  const std::string& extra) {
    nlohmann::json reply = {{"folder", "day1"},
                            {"bgVersion", bgVersion},
                            {"commonVersion", commonVersion},
                            {"resLoadType", resLoadType}};
    if (!extra.empty()) {
        reply.update(nlohmann::json::parse(extra));
    }
    return reply.dump();
}

LaunchWorld::LaunchWorld() {
    LinkLauncherTypes();
    ui::RegisterTypes();
    m_logSubscription =
        engine::Log::Subscribe([this](const std::string& text, const std::string&,
                                      engine::LogType type) { m_lines.emplace_back(type, text); });
    WriteFile(m_root / "res/Prefabs/LoadDllUI.prefab", kLoadingScreen);
    WriteFile(m_root / "res/Prefabs/Windows/UI_SystemMessageBox.prefab", kMessageBox);
    WriteFile(m_root / "res/Prefabs/LogConsole.prefab", kLogConsole);
    SetInfoPath("/info.json");
    std::filesystem::create_directories(m_root / "data");
    std::filesystem::create_directories(m_root / "pkg/assets");

    engine::Application::ResetToDefaults();
    engine::Application::SetPersistentDataPath(m_root / "data");
    engine::Application::SetPackagePath(m_root / "pkg");
    engine::Application::SetStreamingAssetsPath(m_root / "pkg/assets");
    engine::Resources::SetFolder(m_root / "res");
    ui::Localization::Reset();
    // The package's own background, as every package carries.
    WritePackageFile("image/bg_loading_1", BackgroundBundle(1, 3));
    m_player = std::make_unique<engine::Player>();
}

LaunchWorld::~LaunchWorld() {
    m_player.reset();
    engine::Log::Unsubscribe(m_logSubscription);
}

void LaunchWorld::SetInfoPath(const std::string& path) {
    const nlohmann::json table = {
        {"type", "PackageConfig"},
        {"fields",
         {{"list", {{{"package", 2}, {"assetPath", path}, {"ftpServer", m_server.Base()}}}}}}};
    WriteFile(m_root / "res/Config/PackageConfig.asset", table.dump());
}

void LaunchWorld::Restart() {
    m_player.reset();
    m_player = std::make_unique<engine::Player>();
}

std::string LaunchWorld::DataPath(const std::string& name) const {
    return m_root / ("data/" + name);
}

void LaunchWorld::WritePackageFile(const std::string& name, const std::string& bytes) {
    WriteFile(m_root / ("pkg/assets/" + name), bytes);
}

std::string LaunchWorld::ServeSignedCode(const std::string& build) {
    std::string bytes = ZipBytes(m_publisher.Signed(CodeBundleEntries(build)));
    m_server.SetCodeBundle(bytes);
    return bytes;
}

void LaunchWorld::Start(const std::string& gameConfigFields) {
    nlohmann::json fields = nlohmann::json::parse(gameConfigFields);
    if (!fields.contains("m_codeSigningKey")) {
        fields["m_codeSigningKey"] = m_publisher.PublicKeyHex();
    }
    m_player->LoadScene("Start", [fields] {
        const auto config = engine::GameObject::Create("Config");
        const engine::TypeRegistry::TypeInfo* type = engine::TypeRegistry::Find("GameConfig");
        engine::Component& component = type->addComponent(*config);
        engine::SerialContext context;
        engine::JsonArchive::ReadWith(fields, context,
                                      [&](engine::Archive& ar) { type->serialize(component, ar); });
        const auto root = engine::GameObject::Create("UI Root");
        const auto camera = engine::GameObject::Create("Camera");
        camera->GetTransform().SetParent(
            engine::ObjectPtr<engine::Transform>(&root->GetTransform()));
        engine::GameObject::Create("Launcher")->AddComponent<LoadDll>();
    });
}

bool LaunchWorld::RunUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < maxFrames || std::chrono::steady_clock::now() < patience; ++i) {
        m_player->Step(dt);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

void LaunchWorld::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        m_player->Step(dt);
    }
}

bool LaunchWorld::Logged(const std::string& part) const {
    for (const auto& [type, text] : m_lines) {
        if (text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LaunchWorld::LoggedError(const std::string& part) const {
    for (const auto& [type, text] : m_lines) {
        if (type == engine::LogType::Error && text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LaunchWorld::LoggedInfo(const std::string& part) const {
    for (const auto& [type, text] : m_lines) {
        if (type == engine::LogType::Log && text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

engine::ObjectPtr<engine::GameObject> LaunchWorld::Screen() const {
    const auto camera = engine::GameObject::Find("UI Root/Camera");
    if (!camera) {
        return {};
    }
    const auto screen = camera->GetTransform().Find("LoadDllUI(Clone)");
    return screen ? engine::ObjectPtr<engine::GameObject>(&screen->GetGameObject())
                  : engine::ObjectPtr<engine::GameObject>();
}

engine::ObjectPtr<engine::GameObject> LaunchWorld::ScreenPart(const std::string& path) const {
    const auto screen = Screen();
    if (!screen) {
        return {};
    }
    const auto part = screen->GetTransform().Find(path);
    return part ? engine::ObjectPtr<engine::GameObject>(&part->GetGameObject())
                : engine::ObjectPtr<engine::GameObject>();
}

} // namespace launchtest
