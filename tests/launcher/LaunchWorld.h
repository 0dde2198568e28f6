// A start-up world for the launcher tests: real temporary folders (persistent data, application
// package, resources), the templates and server table the launcher reads, a loopback resource
// and info server (cpp-httplib on 127.0.0.1) whose answers each test chooses, signed code bundles
// that carry the GameCore test image, and a real engine Player driven frame by frame.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "tests/io/TestFiles.h"
#include "tests/net/LoopbackServer.h"
#include "tests/support/TestPublisher.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace launchtest {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A PNG of the given size (the width tells the tests which picture is shown).
std::string PngBytes(int width, int height);
// The bytes of a zip archive holding `entries`.
std::string ZipBytes(const Entries& entries);
// A loading background bundle: "BG_Loading_<index>.png" of the given width.
std::string BackgroundBundle(int index, int width);

// An Ed25519 publisher key pair, made afresh.
class Publisher : public testsupport::TestPublisher {
public:
    // Adds "bundle.sig" over the manifest of `entries`.
    Entries Signed(Entries entries) const;
};

// "HotFix.dll.bytes" (the GameCore image) and "GameCore.prefab" whose GameCore says `build`.
Entries CodeBundleEntries(const std::string& build);

// The info and resource server. Routes: "/info.json" (the reply), "/day1/Abs/Android/common" (the
// code bundle) and "/day1/Abs/Android/bg_loading_<n>".
class ResourceServer {
public:
    ResourceServer();
    ~ResourceServer();
    std::string Base() const { return m_server.Url(""); }

    void SetReply(std::string reply, int status = 200);
    void SetCodeBundle(std::string bytes);
    void SetBackground(int index, std::string bytes, int status = 200);
    // While set, the code bundle's first half is sent and then nothing more.
    void StallCodeBundle(bool stall);
    // Sends the code bundle in pieces with a pause between them (progress the tests can see).
    void SlowCodeBundle(bool slow);

    int InfoHits() const { return m_infoHits; }
    int CodeHits() const { return m_codeHits; }
    int BackgroundHits(int index) const;
    std::string LastInfoTarget() const;

private:
    loopback::LoopbackServer m_server;
    mutable std::mutex m_mutex;
    std::string m_reply;
    int m_replyStatus = 200;
    std::string m_code;
    std::map<int, std::pair<std::string, int>> m_backgrounds;
    std::map<int, int> m_backgroundHits;
    std::string m_lastInfoTarget;
    std::atomic<bool> m_stall{false};
    std::atomic<bool> m_slow{false};
    std::atomic<int> m_infoHits{0};
    std::atomic<int> m_codeHits{0};
};

// A reply of the server for the given load type and versions.
std::string Reply(int resLoadType, const std::string& bgVersion = "1,1,1",
                  const std::string& commonVersion = "5", const std::string& extra = "");

class LaunchWorld {
public:
    LaunchWorld();
    ~LaunchWorld();

    engine::Player& Player() { return *m_player; }
    ResourceServer& Server() { return m_server; }
    const Publisher& Signer() const { return m_publisher; }
    const testfiles::TempFolder& Root() const { return m_root; }
    std::string DataPath(const std::string& name) const;
    // A file of the application package's streaming assets ("common", "image/bg_loading_1").
    void WritePackageFile(const std::string& name, const std::string& bytes);
    // Serves a signed code bundle whose GameCore says `build`; returns its bytes.
    std::string ServeSignedCode(const std::string& build = "web");

    // The server table's info path for the build channel (before Start).
    void SetInfoPath(const std::string& path);
    // Ends the running player and makes a new one on the same folders (a later start).
    void Restart();

    // Builds the start scene: the configuration component with `gameConfigFields` (the signing
    // key is added unless the fields name one), "UI Root/Camera" and the launcher.
    void Start(const std::string& gameConfigFields = "{}");
    // Steps frames of `dt` seconds until `done` holds (checked after each frame); false when it
    // did not once `maxFrames` frames have run and at least 20 s of real time has passed (the
    // transfers and file work the frames wait for run in real time, which a loaded machine
    // stretches beyond any count of frames).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000, float dt = 0.02f);
    void Frames(int count, float dt = 0.02f);

    // Whether a line containing `part` was logged (of the given type, or of any).
    bool Logged(const std::string& part) const;
    bool LoggedError(const std::string& part) const;
    bool LoggedInfo(const std::string& part) const;

    // The loading screen's parts (inactive ones too); missing when there is no screen.
    engine::ObjectPtr<engine::GameObject> Screen() const;
    engine::ObjectPtr<engine::GameObject> ScreenPart(const std::string& path) const;

private:
    testfiles::TempFolder m_root;
    ResourceServer m_server;
    Publisher m_publisher;
    std::unique_ptr<engine::Player> m_player;
    std::vector<std::pair<engine::LogType, std::string>> m_lines;
    engine::Log::SubscriptionId m_logSubscription = 0;
};

} // namespace launchtest
