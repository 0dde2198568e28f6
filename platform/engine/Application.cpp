/*
 * Keeps one process-wide set of reported values, built on first use and read and written through
 * static accessors. The text and descriptor getters hand back references into that set, so a later
 * setter or reset changes what a caller still refers to. Nothing here takes a lock. Defaults come
 * from the environment and the working folder, and a reset works them out afresh.
 */
#include "platform/engine/Application.h"

#include "platform/base/Errors.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

// getenv gives null for an unset variable, and a std::string must not be built from null. Unset
// and set-but-empty look the same to callers.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string DefaultPersistentPath() {
    if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg + "/floorglow";
    }
    if (std::string home = EnvOrEmpty("HOME"); !home.empty()) {
        return home + "/.local/share/floorglow";
    }
    return "./persistent";
}

std::string DefaultStreamingPath() {
    // The error_code form of current_path reports a missing working folder instead of throwing;
    // the fallback is then a relative path.
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    return error ? std::string("StreamingAssets") : (cwd / "StreamingAssets").string();
}

// With LC_ALL=C.UTF-8 and LANG=de_DE.UTF-8 the first is skipped and LANG decides. A locale that
// LanguageFromLocale does not know also moves on to the next variable.
SystemLanguage DefaultLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string locale = EnvOrEmpty(name);
        if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
            continue;
        }
        const SystemLanguage language = LanguageFromLocale(locale);
        if (language != SystemLanguage::Unknown) {
            return language;
        }
    }
    return SystemLanguage::English;
}

// The member initialisers are the defaults. They run for each new Values, so ResetToDefaults reads
// the environment and the working folder again.
struct Values {
    std::string version = "1.0";
    std::string persistentDataPath = DefaultPersistentPath();
    std::string streamingAssetsPath = DefaultStreamingPath();
    std::string packagePath;
    SystemLanguage systemLanguage = DefaultLanguage();
    std::string platformName = "Linux";
    EyeTextureDescriptor eyeTexture;
    int screenWidth = 1920;
    int screenHeight = 1080;
};

// Made at the first call; environment changes after that show only through ResetToDefaults.
Values& State() {
    static Values values;
    return values;
}

std::string WithoutTrailingSlash(std::string path) {
    // The size test keeps the root folder: "/" stays "/", while "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

std::string EyeTextureDescriptor::ToString() const {
    return "EyeTextureDescriptor(width: " + std::to_string(width) +
           ", height: " + std::to_string(height) + ", msaaSamples: " + std::to_string(msaaSamples) +
           ", volumeDepth: " + std::to_string(volumeDepth) +
           ", mipCount: " + std::to_string(mipCount) +
           ", depthBufferBits: " + std::to_string(depthBufferBits) + ", dimension: " + dimension +
           ", sRGB: " + (sRGB ? "True" : "False") + ")";
}

const std::string& Application::Version() noexcept {
    return State().version;
}
void Application::SetVersion(std::string version) {
    State().version = std::move(version);
}

const std::string& Application::PersistentDataPath() noexcept {
    return State().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    State().persistentDataPath = WithoutTrailingSlash(std::move(path));
}

const std::string& Application::StreamingAssetsPath() noexcept {
    return State().streamingAssetsPath;
}
void Application::SetStreamingAssetsPath(std::string path) {
    State().streamingAssetsPath = WithoutTrailingSlash(std::move(path));
}

const std::string& Application::PackagePath() noexcept {
    return State().packagePath;
}
void Application::SetPackagePath(std::string path) {
    // Stored as given, without the trimming that the two folder setters do.
    State().packagePath = std::move(path);
}

SystemLanguage Application::GetSystemLanguage() noexcept {
    return State().systemLanguage;
}
void Application::SetSystemLanguage(SystemLanguage language) noexcept {
    State().systemLanguage = language;
}

const std::string& Application::PlatformName() noexcept {
    return State().platformName;
}
void Application::SetPlatformName(std::string name) {
    State().platformName = std::move(name);
}

const EyeTextureDescriptor& Application::EyeTextureDesc() noexcept {
    return State().eyeTexture;
}
void Application::SetEyeTextureDesc(EyeTextureDescriptor descriptor) {
    State().eyeTexture = std::move(descriptor);
}

void Application::ResetToDefaults() {
    State() = Values{};
}

int Screen::Width() noexcept {
    return State().screenWidth;
}
int Screen::Height() noexcept {
    return State().screenHeight;
}
void Screen::SetSize(int width, int height) {
    // Both sizes are checked before either is stored, so a refused call leaves the old size whole.
    // With (0, -5) the exception names width.
    if (width <= 0 || height <= 0) {
        throw ArgumentOutOfRangeException(width <= 0 ? "width" : "height",
                                          "The screen size must be above 0.");
    }
    State().screenWidth = width;
    State().screenHeight = height;
}

} // namespace engine
