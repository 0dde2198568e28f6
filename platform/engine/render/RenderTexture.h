// A render texture: the target a camera renders into or a full-screen pass draws into. Headless,
// it holds no pixels, only its description. GetTemporary / ReleaseTemporary hand out pooled
// textures: a released one is reused by the next request of the same description, so a steady
// frame that takes and releases temporaries makes none; one not asked for again during
// kTemporaryIdleFrames frames is destroyed, so sizes no longer used (a resized screen) go.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/ObjectPtr.h"

#include <cstddef>
#include <string>

namespace engine {

enum class RenderTextureFormat { Default = 0, ARGB32 = 1, Depth = 2, ARGBHalf = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

class RenderTexture final : public Object {
public:
    RenderTexture(int width, int height, int depth,
                  RenderTextureFormat format = RenderTextureFormat::Default);

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    // Bits of the depth buffer (0, 16 or 24).
    int Depth() const noexcept { return m_depth; }
    RenderTextureFormat Format() const noexcept { return m_format; }
    FilterMode GetFilterMode() const noexcept { return m_filter; }
    void SetFilterMode(FilterMode filter) noexcept { m_filter = filter; }
    bool IsPowerOfTwo() const noexcept { return m_powerOfTwo; }
    void SetIsPowerOfTwo(bool value) noexcept { m_powerOfTwo = value; }

    // A pooled texture of that description (a new one when none is free).
    static ObjectPtr<RenderTexture>
    GetTemporary(int width, int height, int depth = 0,
                 RenderTextureFormat format = RenderTextureFormat::Default);
    // Gives a temporary back to the pool; a texture that is not a taken temporary is ignored.
    static void ReleaseTemporary(ObjectPtr<RenderTexture> texture);
    // Temporaries taken and not yet released.
    static std::size_t TemporaryLiveCount() noexcept;
    // Temporaries made and not yet destroyed (live or pooled), for tests that check reuse.
    static std::size_t TemporaryMadeCount() noexcept;
    // Frames a released temporary stays pooled without being taken again.
    static constexpr int kTemporaryIdleFrames = 10;
    // Destroys the pooled temporaries idle for longer than kTemporaryIdleFrames; the render step
    // calls it once per frame.
    static void DropIdleTemporaries();

private:
    int m_width;
    int m_height;
    int m_depth;
    RenderTextureFormat m_format;
    FilterMode m_filter = FilterMode::Bilinear;
    bool m_powerOfTwo = false;
};

} // namespace engine
