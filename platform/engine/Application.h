// The values the running application reports about itself and its device: version text, the
// folders it reads and writes, the system language, the platform name, the screen size and the
// XR eye-texture descriptor. The player app sets them from its options and tests set them
// directly; the defaults suit a desktop run. Set them on the main thread before other threads
// read them.
#pragma once

#include "platform/engine/SystemLanguage.h"

#include <string>

namespace engine {

// The render-texture description of one XR eye. Headless, there is no XR device: the default
// is the empty descriptor a player without XR reports.
struct EyeTextureDescriptor {
    int width = 0;       // pixels
    int height = 0;      // pixels
    int msaaSamples = 1; // samples per pixel
    int volumeDepth = 1; // slices (2 for single-pass stereo)
    int mipCount = 1;
    int depthBufferBits = 0;        // 0, 16, 24 or 32
    std::string dimension = "None"; // "None", "Tex2D", "Tex2DArray"
    bool sRGB = false;

    // "EyeTextureDescriptor(width: 0, height: 0, msaaSamples: 1, volumeDepth: 1, mipCount: 1,
    // depthBufferBits: 0, dimension: None, sRGB: False)"
    std::string ToString() const;
};

class Application {
public:
    // The version text of the build (default "1.0").
    static const std::string& Version() noexcept;
    static void SetVersion(std::string version);
    // The per-application writable folder (default: $XDG_DATA_HOME/floorglow, else
    // $HOME/.local/share/floorglow, else "./persistent"). No trailing slash.
    static const std::string& PersistentDataPath() noexcept;
    static void SetPersistentDataPath(std::string path);
    // The folder (or in-package location) of the streaming assets (default: "StreamingAssets"
    // in the working folder). No trailing slash.
    static const std::string& StreamingAssetsPath() noexcept;
    static void SetStreamingAssetsPath(std::string path);
    // The path of the application package file (default: empty, no package).
    static const std::string& PackagePath() noexcept;
    static void SetPackagePath(std::string path);
    // The device language (default: from LC_ALL / LC_MESSAGES / LANG, else English).
    static SystemLanguage GetSystemLanguage() noexcept;
    static void SetSystemLanguage(SystemLanguage language) noexcept;
    // The platform's name (default "Linux").
    static const std::string& PlatformName() noexcept;
    static void SetPlatformName(std::string name);
    static const EyeTextureDescriptor& EyeTextureDesc() noexcept;
    static void SetEyeTextureDesc(EyeTextureDescriptor descriptor);

    // Back to the defaults above (tests).
    static void ResetToDefaults();

    // Asks the running application to stop after the current frame, with `exitCode` as the
    // process's exit code; the player app honours it. A later request keeps the first code.
    // Defined in ApplicationQuit.cpp.
    static void Quit(int exitCode = 0) noexcept;
    static bool IsQuitRequested() noexcept;
    // The code of the first request; 0 when none was made.
    static int QuitExitCode() noexcept;
    // Forgets a request (a player that starts again, tests).
    static void CancelQuit() noexcept;
};

// The screen the player draws to, in pixels (default 1920 x 1080).
class Screen {
public:
    static int Width() noexcept;
    static int Height() noexcept;
    // Throws ArgumentOutOfRangeException for a size that is not above 0.
    static void SetSize(int width, int height);
};

} // namespace engine
