// A world for the downloader's frame-loop tests: real temporary folders (persistent data, the
// application package as a real zip), a channel table pointing at a scripted loopback resource
// server (which can stall, drop, truncate or answer errors per path and counts its requests),
// and a real engine Player stepped frame by frame with a chosen frame time.
#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/assets/Resources.h"
#include "platform/io/File.h"
#include "platform/io/ZipArchive.h"
#include "src/foundation/GameDefineAot.h"
#include "tests/assets/DownloaderProbe.h"
#include "tests/e2e/ScriptedServer.h"
#include "tests/engine/BundleTestFiles.h"
#include "tests/foundation/StartScene.h"
#include "tests/io/TestFiles.h"
#include "tests/support/LogCapture.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace downloadertest {

using Common::BundleDownloader;
using Stage = BundleDownloader::Stage;
using Probe = Common::BundleDownloaderProbe;

// One bundle as a list names it.
struct Bundle {
    std::string name;
    std::string bytes;
    bool onDemand = false;
    std::string hash = {}; // empty: made from the bytes
    bool raw = false;      // served as the bytes stand (a body that is no bundle)
};
using Lists = std::array<std::vector<Bundle>, 3>;

inline const std::array<std::string, 3> kListNames = {"main.dat", "art.dat", "music.dat"};
// Where the server keeps the bundle folder.
inline const std::string kBundlePath = "/AssetBundle/Android/";

inline std::string HashOf(const Bundle& bundle) {
    if (!bundle.hash.empty())
        return bundle.hash;
    return std::to_string(std::hash<std::string>{}(bundle.bytes));
}

// The entry that holds a test bundle's content.
inline const std::string kContentEntry = "content.txt";

// The bundle as served and packaged: a real asset bundle (a zip archive) holding its content in
// one entry, or its bytes as they are when they are a bundle already (or meant to be no bundle:
// `raw`). The same content always gives the same bytes.
inline const std::string& Served(const Bundle& bundle) {
    static std::map<std::string, std::string> made;
    if (bundle.raw || bundle.bytes.starts_with("PK\x03\x04"))
        return bundle.bytes;
    auto found = made.find(bundle.bytes);
    if (found == made.end()) {
        const io::Bytes zip = bundletest::ZipBytes({{kContentEntry, bundle.bytes}});
        found = made.emplace(bundle.bytes, std::string(zip.begin(), zip.end())).first;
    }
    return found->second;
}

// The server list form of a list; each length is the served size.
inline std::string ListText(const std::vector<Bundle>& list) {
    std::string text;
    for (const Bundle& b : list) {
        text += b.name + "," + HashOf(b) + "," + std::to_string(Served(b).size()) + "," +
                (b.onDemand ? "0" : "1") + ";";
    }
    return text;
}

struct TwoSets;

class World {
public:
    World() : m_server(m_folder / "server") {
        m_server.Start();
        engine::Application::SetPersistentDataPath(m_folder / "data");
        engine::Application::SetPackagePath(m_folder / "package.apk");
        engine::Application::SetVersion("1.0");
        engine::Resources::SetFolder(m_folder / "resources");
        const nlohmann::json rows = nlohmann::json::array(
            {{{"package", 2}, {"ftpServer", m_server.Url()}, {"txtFtpServer", ""}}});
        m_folder.Write(
            "resources/Config/PackageConfig.asset",
            nlohmann::json{{"type", "PackageConfig"}, {"fields", {{"list", rows}}}}.dump());
        Probe::Reset();
        StartPlayer();
    }
    ~World() {
        m_player.reset();
        Probe::Reset();
        BundleDownloader::MaxDownloadThreadsCount = 12;
        BundleDownloader::TimeOut = 30;
        BundleDownloader::MaxRetryCount = 2;
        BundleDownloader::currentDecompressThreadsCount = 0;
        BundleDownloader::MaxVersionBytes = 4096;
        BundleDownloader::MaxListBytes = 32ull * 1024 * 1024;
        BundleDownloader::MaxUnwrittenBundles = 2;
        GameDefineAot::AssetLoadFromLocal = false;
        engine::Resources::SetFolder("Resources");
        engine::Application::ResetToDefaults();
    }

    // A new player (a restart of the game, the downloader kept unless reset).
    void StartPlayer() {
        m_player.reset();
        m_player.emplace();
        testscene::LoadStartScene(*m_player, R"({"m_packageEnum": 2})");
    }

    e2e::ScriptedServer& Server() { return m_server; }
    BundleDownloader& Downloader() { return BundleDownloader::Singleton(); }
    std::string Data(const std::string& name) const { return m_folder / ("data/" + name); }

    // The server's bundle folder: version, list sizes, the three lists and their bundles.
    void SetServer(const std::string& version, const Lists& lists) {
        std::string sizes;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string text = ListText(lists[i]);
            ServerFile(kListNames[i], text);
            sizes += std::to_string(text.size()) + ";";
            for (const Bundle& b : lists[i])
                ServerFile(b.name, Served(b));
        }
        ServerFile("version.dat", version);
        ServerFile("listinfo.dat", sizes);
    }
    // The package holds sets.package at "1.1.1", the server sets.server at serverVersion.
    void SetSets(const TwoSets& sets, const std::string& serverVersion = "2.2.1");
    void ServerFile(const std::string& name, const std::string& content) {
        m_folder.Write("server" + kBundlePath + name, content);
    }
    // Requests the server has seen for a file of the bundle folder.
    int Hits(const std::string& name) const { return m_server.Hits(kBundlePath + name); }
    void SetRule(const std::string& name, e2e::Rule rule) {
        m_server.SetRule(kBundlePath + name, rule);
    }

    // The application package: the first-run set. `missing` names listed bundles left out.
    void SetPackage(const std::string& version, const Lists& lists,
                    const std::vector<std::string>& missing = {}) {
        std::vector<std::pair<std::string, std::string>> entries;
        entries.emplace_back("assets/version.dat", version);
        for (std::size_t i = 0; i < 3; ++i) {
            entries.emplace_back("assets/" + kListNames[i], ListText(lists[i]));
            for (const Bundle& b : lists[i]) {
                if (std::find(missing.begin(), missing.end(), b.name) == missing.end())
                    entries.emplace_back("assets/" + b.name, Served(b));
            }
        }
        testfiles::MakeZip(m_folder / "package.apk", entries);
    }

    // One frame of dt seconds, with a moment for the loopback server and the I/O pool.
    void Frame(float dt = 1.0f / 60.0f) {
        m_player->Step(dt);
        Downloader().Update();
        std::this_thread::sleep_for(frameSleep);
        ++m_frames;
    }
    // Frames until done() holds after a frame; false when it does not within maxFrames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000,
                  float dt = 1.0f / 60.0f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Frame(dt);
        }
        return done();
    }
    bool RunUntilStage(std::initializer_list<Stage> stages, int maxFrames = 3000,
                       float dt = 1.0f / 60.0f) {
        return RunUntil(
            [&] {
                for (Stage s : stages) {
                    if (Downloader().CurrentStage() == s)
                        return true;
                }
                return false;
            },
            maxFrames, dt);
    }
    // A check to its end, then (when it queued bundles) the bulk download to its end.
    bool CheckAndDownload() {
        Downloader().CheckAsync();
        if (!RunUntilStage({Stage::CheckSucceed, Stage::CheckFailed, Stage::WriteFileFailed}))
            return false;
        if (Downloader().CurrentStage() != Stage::CheckSucceed)
            return false;
        if (!Downloader().NeedDownload())
            return true;
        Downloader().DownloadAsync();
        return RunUntilStage(
                   {Stage::DownloadSucceed, Stage::DownloadFailed, Stage::WriteFileFailed}) &&
               Downloader().CurrentStage() == Stage::DownloadSucceed;
    }

    // The persisted file's text once every queued write has landed; "<none>" when absent. A
    // stored bundle reads as its content.
    std::string Persisted(const std::string& name) {
        Probe::WaitForWrites();
        if (!io::File::Exists(Data(name)))
            return "<none>";
        std::string text = io::File::ReadAllText(Data(name));
        try {
            const auto bundle = io::ZipArchive::OpenFile(Data(name));
            if (const auto entry = bundle->Find(kContentEntry))
                return bundle->ReadText(*entry);
        } catch (const std::exception&) {
            // not a bundle: the text as it stands
        }
        return text;
    }

    int Frames() const { return m_frames; }
    // Real time between frames, for the server and the I/O pool (frame-time timers count frames).
    std::chrono::microseconds frameSleep{300};

private:
    testfiles::TempFolder m_folder;
    e2e::ScriptedServer m_server;
    std::optional<engine::Player> m_player;
    int m_frames = 0;
};

// The log lines written while it lives (stderr kept quiet), with the stages of one worker id.
class Lines {
public:
    Lines()
        : m_subscription([this](const std::string& text, const std::string&,
                                engine::LogType) { lines.push_back(text); },
                         true) {}
    bool Has(const std::string& part) const { return Count(part) > 0; }
    int Count(const std::string& part) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The stages logged for an id, a repeated stage counted once.
    std::vector<std::string> Stages(int id) const {
        const std::string prefix = "Thread id: " + std::to_string(id) + ", stage: ";
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (!line.starts_with(prefix))
                continue;
            const std::string stage =
                line.substr(prefix.size(), line.find(',', prefix.size()) - prefix.size());
            if (out.empty() || out.back() != stage)
                out.push_back(stage);
        }
        return out;
    }
    // Every line, for failure messages.
    std::string All() const {
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
    }
    std::vector<std::string> lines;

private:
    testsupport::LogSubscription m_subscription;
};

// n bundles named prefix + number, each with its own bytes.
inline std::vector<Bundle> Numbered(const std::string& prefix, int n,
                                    const std::string& variant = "v1", std::size_t size = 100) {
    std::vector<Bundle> out;
    for (int i = 0; i < n; ++i) {
        std::string bytes = prefix + std::to_string(i) + " " + variant + " ";
        // Letters that do not compress, so that a bundle's served size is about its size.
        std::uint32_t seed = static_cast<std::uint32_t>(i) * 2654435761u + 1u;
        while (bytes.size() < size) {
            seed = seed * 1664525u + 1013904223u;
            bytes += static_cast<char>('a' + (seed >> 24) % 26);
        }
        out.push_back({prefix + std::to_string(i), bytes});
    }
    return out;
}

// The package's set and a server one version on: list 0 has one bundle changed and one new,
// list 1 one new bundle fetched when used; list 2 is the same.
struct TwoSets {
    Lists package;
    Lists server;
    TwoSets() {
        package[0] = Numbered("ui/w", 6);
        package[1] = Numbered("art/t", 4);
        package[2] = Numbered("music/s", 3);
        server = package;
        server[0][2].bytes = "ui/w2 changed on the server";
        server[0].push_back({"ui/new", "a new window"});
        server[1].push_back({"art/later", "fetched when used", true});
    }
};

// Lists of one bundle each, the same in the package and on the server: a server list may not be
// empty.
inline Lists Base() {
    Lists lists;
    lists[0] = {{"base/m", "main bundle"}};
    lists[1] = {{"base/a", "art bundle"}};
    lists[2] = {{"base/s", "music bundle"}};
    return lists;
}

inline void World::SetSets(const TwoSets& sets, const std::string& serverVersion) {
    SetPackage("1.1.1", sets.package);
    SetServer(serverVersion, sets.server);
}

} // namespace downloadertest
