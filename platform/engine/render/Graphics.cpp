#include "platform/engine/render/Graphics.h"

namespace engine {
namespace {

// Records are overwritten in place from one frame to the next, so that a steady frame reuses the
// memory of the last one's (texts and float lists included).
struct FrameLog {
    std::vector<CameraRenderRecord> renders;
    std::vector<BlitRecord> blits;
    std::size_t blitCount = 0;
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
    return {Log().blits.data(), Log().blitCount};
}

void RenderLog::AddRender(CameraRenderRecord record) {
    Log().renders.push_back(std::move(record));
}

BlitRecord& RenderLog::NextBlit() {
    FrameLog& log = Log();
    if (log.blitCount == log.blits.size())
        log.blits.emplace_back();
    return log.blits[log.blitCount++];
}

void RenderLog::BeginFrame() noexcept {
    Log().renders.clear();
    Log().blitCount = 0;
}

void Graphics::Blit(ObjectPtr<RenderTexture> source, ObjectPtr<RenderTexture> destination) {
    BlitRecord& record = RenderLog::NextBlit();
    record.source = source;
    record.destination = destination;
    record.shader.clear();
    record.pass = -1;
    record.floats.clear();
}

void Graphics::Blit(ObjectPtr<RenderTexture> source, ObjectPtr<RenderTexture> destination,
                    const Material& material, int pass) {
    BlitRecord& record = RenderLog::NextBlit();
    record.source = source;
    record.destination = destination;
    const auto& shader = material.GetShader();
    record.shader.assign(shader ? std::string_view(shader->Name()) : std::string_view());
    record.pass = pass;
    const auto floats = material.Floats();
    record.floats.assign(floats.begin(), floats.end());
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
