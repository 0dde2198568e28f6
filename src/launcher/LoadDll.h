// The launcher component of the start scene. When it starts it sets the UI language, shows the
// loading screen, asks the info server for the update information of the build's channel,
// obtains the code bundle "common" (read from the application package, or downloaded with or
// without the bundle cache and then verified against the publisher's signature), loads the
// game-logic image from it and creates the core game object, which takes over. Meanwhile it
// refreshes one loading background for a later start. The game logic reads assets of the code
// bundle with LoadAsset; LoadDllUI::Hide disposes the launcher.
#pragma once

#include "platform/android/AndroidJavaObject.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Task.h"
#include "src/launcher/ResLoadType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class LoadDll : public engine::Behaviour {
public:
    // Seconds; time-out of the update-information request.
    static constexpr int TimeOut = 70;
    // Seconds; time-out of one code-bundle download attempt.
    static constexpr int kCodeDownloadTimeOut = 350;
    // Scaled seconds without download progress after which an attempt is aborted.
    static constexpr float kCodeDownloadStallLimit = 60.0f;
    // Bytes; the largest update-information reply taken (default 4 MiB; 0 takes any size).
    static inline std::uint64_t s_maxUpdateInfoBytes = 4ull << 20;
    // Bytes; the largest code bundle taken (default 128 MiB; 0 takes any size).
    static inline std::uint64_t s_maxCodeBundleBytes = 128ull << 20;
    // Bytes; the largest loading-background bundle taken (default 64 MiB; 0 takes any size).
    static inline std::uint64_t s_maxLoadingBgBytes = 64ull << 20;
    // Bytes of "bgVersion.dat" read at most (default 4096; the file holds three numbers). The data
    // folder is outside the program's control: a larger file counts as unreadable.
    static inline std::size_t s_maxBgVersionBytes = 4096;
    // The object template of the in-game log console in the resources.
    static constexpr const char* kLogConsoleTemplate = "Prefabs/LogConsole";

    // The named asset of the loaded code bundle; missing while none is loaded.
    template <class T> static engine::ObjectPtr<T> LoadAsset(std::string_view name) {
        return dllAB ? dllAB->LoadAsset<T>(name) : engine::ObjectPtr<T>();
    }
    // Unloads the code bundle (keeping what was loaded from it) and removes this component from
    // its object, ending its tasks.
    void Dispose();

    // The loaded code bundle; missing before it loads and after Dispose.
    static engine::ObjectPtr<engine::AssetBundle> CodeBundle() noexcept { return dllAB; }

protected:
    void Start() override;

private:
    engine::Task GetUpdateInfo(std::function<void()> continuation);
    // The reply (step 5); false when the start-up ends here (maintenance).
    bool HandleReply(const std::string& reply, const std::function<void()>& continuation);
    void OnGetUpdateInfoFinished(int bgIndex);
    void LoadLocalDll();
    engine::Task DownloadWebDll();
    void ExchangeProgress(float progress);
    // `downloaded`: the bundle came from the resource server and must pass verification, which
    // runs off the main thread (the task waits for it); a bundle from the package loads at once.
    engine::Task startFromDllAB(engine::ObjectPtr<engine::AssetBundle> bundle, bool downloaded);
    // Unloads a bundle that failed verification, drops it from the bundle cache (a failed drop
    // is logged) and offers the retry panel.
    void RefuseCodeBundle(engine::ObjectPtr<engine::AssetBundle> bundle, const std::string& why);
    void RootUrl();
    std::string GetBillServer();
    std::string GetSDKBillServer();
    engine::Task DownloadLoadingBgFromFtp(int bgIndex);
    // The retry panel after a failed (or refused) code bundle; OK starts a new download.
    void OfferDownloadRetry();
    void RunContinuation(int bgIndex);

    std::string dLLUrl;                                // URL of the code bundle
    ResLoadType resLoadType = ResLoadType::Web;        // set from the reply
    std::array<std::uint32_t, 3> bgVersionIndex{};     // versions of backgrounds 1, 2, 3
    std::uint32_t dllVersionIndex = 0;                 // code bundle version (bundle cache key)
    bool showDllProgress = false;                      // the bar was revealed for the code download
    std::optional<android::AndroidJavaObject> _plugin; // the platform SDK's object, made once

    static inline engine::ObjectPtr<engine::AssetBundle> dllAB; // one code bundle per process
};
