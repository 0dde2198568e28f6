#include "platform/engine/render/RenderTexture.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Pooled {
    ObjectPtr<RenderTexture> texture;
    bool taken = false;
    int releasedFrame = 0; // the frame of the last release
};

// The pool refers to textures by handle: textures of a player that has ended read as missing and
// are dropped at the next request.
std::vector<Pooled>& Pool() {
    static std::vector<Pooled> pool;
    return pool;
}

} // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : m_width(width), m_height(height), m_depth(depth), m_format(format) {}

ObjectPtr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                     RenderTextureFormat format) {
    auto& pool = Pool();
    std::erase_if(pool, [](const Pooled& entry) { return !entry.texture; });
    for (Pooled& entry : pool) {
        const RenderTexture& t = *entry.texture;
        if (!entry.taken && t.m_width == width && t.m_height == height && t.m_depth == depth &&
            t.m_format == format) {
            entry.taken = true;
            return entry.texture;
        }
    }
    auto texture = Object::CreateAsset<RenderTexture>(width, height, depth, format);
    texture->SetName("TempBuffer " + std::to_string(pool.size()));
    pool.push_back({texture, true});
    return texture;
}

void RenderTexture::ReleaseTemporary(ObjectPtr<RenderTexture> texture) {
    for (Pooled& entry : Pool())
        if (entry.texture == texture && entry.taken) {
            entry.taken = false;
            entry.releasedFrame = Time::FrameCount();
            // A released temporary keeps the filter it is made with.
            texture->m_filter = FilterMode::Bilinear;
            return;
        }
}

void RenderTexture::DropIdleTemporaries() {
    const int frame = Time::FrameCount();
    std::erase_if(Pool(), [frame](const Pooled& entry) {
        if (!entry.texture)
            return true;
        if (entry.taken || frame - entry.releasedFrame <= kTemporaryIdleFrames)
            return false;
        Object::DestroyImmediate(entry.texture); // free: nobody holds it but by a weak handle
        return true;
    });
}

std::size_t RenderTexture::TemporaryLiveCount() noexcept {
    return static_cast<std::size_t>(std::count_if(
        Pool().begin(), Pool().end(), [](const Pooled& e) { return e.taken && e.texture; }));
}

std::size_t RenderTexture::TemporaryMadeCount() noexcept {
    return static_cast<std::size_t>(std::count_if(Pool().begin(), Pool().end(),
                                                  [](const Pooled& e) { return bool(e.texture); }));
}

} // namespace engine
