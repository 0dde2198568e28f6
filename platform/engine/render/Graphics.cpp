#include "platform/engine/render/Graphics.h"

namespace engine {
namespace {

struct FrameLog {
    std::vector<CameraRenderRecord> renders;
    std::vector<BlitRecord> blits;
};

FrameLog& Log() {
    static FrameLog log;
    return log;
}

int g_pixelLightCount = 4;
bool g_invertCulling = false;
bool g_supportsImageEffects = true;

} // namespace

std::span<const CameraRenderRecord> RenderLog::Renders() noexcept {
    return Log().renders;
}

std::span<const BlitRecord> RenderLog::Blits() noexcept {
    return Log().blits;
}

void RenderLog::AddRender(CameraRenderRecord record) {
    Log().renders.push_back(std::move(record));
}

void RenderLog::AddBlit(BlitRecord record) {
    Log().blits.push_back(std::move(record));
}

void RenderLog::BeginFrame() noexcept {
    Log().renders.clear();
    Log().blits.clear();
}

void Graphics::Blit(ObjectPtr<RenderTexture> source, ObjectPtr<RenderTexture> destination) {
    RenderLog::AddBlit({source, destination, {}, -1, {}});
}

void Graphics::Blit(ObjectPtr<RenderTexture> source, ObjectPtr<RenderTexture> destination,
                    const Material& material, int pass) {
    const auto& shader = material.GetShader();
    const auto floats = material.Floats();
    RenderLog::AddBlit({source,
                        destination,
                        shader ? shader->Name() : std::string(),
                        pass,
                        {floats.begin(), floats.end()}});
}

int QualitySettings::PixelLightCount() noexcept {
    return g_pixelLightCount;
}

void QualitySettings::SetPixelLightCount(int count) noexcept {
    g_pixelLightCount = count;
}

bool GL::InvertCulling() noexcept {
    return g_invertCulling;
}

void GL::SetInvertCulling(bool invert) noexcept {
    g_invertCulling = invert;
}

bool SystemInfo::SupportsImageEffects() noexcept {
    return g_supportsImageEffects;
}

void SystemInfo::SetSupportsImageEffects(bool supported) noexcept {
    g_supportsImageEffects = supported;
}

} // namespace engine
