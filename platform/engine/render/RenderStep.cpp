#include "platform/engine/render/RenderStep.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderHooks.h"
#include "platform/engine/render/Renderer.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace engine {
namespace {

ObjectPtr<Camera> g_current;
int g_nesting = 0;

// Calls fn on every enabled behaviour of the object that takes Hook; fn may destroy things.
template <class Hook, class Fn> void ForEachHook(GameObject& object, Fn&& fn) {
    // Indexed and re-checked: a hook may add components to the object.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        auto* behaviour = dynamic_cast<Behaviour*>(&component);
        auto* hook = dynamic_cast<Hook*>(&component);
        if (!hook || !behaviour || !behaviour->IsActiveAndEnabled() || behaviour->IsDestroying())
            continue;
        try {
            fn(*hook);
        } catch (...) {
            Log::CurrentException();
        }
    }
}

// A copy of the enabled renderers per nesting level of camera renders, kept between frames: a
// hook may enable or disable renderers, which moves the live list, or render another camera.
// A deque, so that a deeper level added leaves the lists of the outer ones in place.
std::vector<ObjectPtr<Renderer>>& RendererScratch(int level) {
    static std::deque<std::vector<ObjectPtr<Renderer>>> scratch;
    if (scratch.size() <= static_cast<std::size_t>(level))
        scratch.resize(static_cast<std::size_t>(level) + 1);
    return scratch[static_cast<std::size_t>(level)];
}

// The camera's own image, which its image effects read; one per camera, kept between frames.
struct CameraImage {
    ObjectPtr<Camera> camera;
    ObjectPtr<RenderTexture> texture;
};

std::vector<CameraImage>& CameraImages() {
    static std::vector<CameraImage> images;
    return images;
}

// Drops the images of the cameras that match, destroying them: an image outlives no camera
// and no size of its camera.
template <class Pred> void DropImages(Pred&& drop) {
    std::erase_if(CameraImages(), [&](const CameraImage& image) {
        if (!drop(image))
            return false;
        // At the end of the frame: an effect of this frame may still read it.
        Object::Destroy(image.texture);
        return true;
    });
}

ObjectPtr<RenderTexture> SourceFor(Camera& camera) {
    const auto target = camera.GetTargetTexture();
    const int width = target ? target->Width() : Screen::Width();
    const int height = target ? target->Height() : Screen::Height();
    for (CameraImage& image : CameraImages())
        if (image.camera.Get() == &camera && image.texture && image.texture->Width() == width &&
            image.texture->Height() == height)
            return image.texture;
    DropImages([&](const CameraImage& image) { return image.camera.Get() == &camera; });
    auto texture = Object::CreateAsset<RenderTexture>(width, height, 24);
    texture->SetName("CameraImage");
    CameraImages().push_back({ObjectPtr<Camera>(&camera), texture});
    return texture;
}

} // namespace

ObjectPtr<Camera> RenderStep::CurrentCamera() noexcept {
    return g_current;
}

void RenderStep::RenderFrame() {
    DropImages([](const CameraImage& image) { return !image.camera || !image.texture; });
    RenderTexture::DropIdleTemporaries();
    // Copied: a render may enable or disable cameras. The scratch keeps its capacity.
    static std::vector<ObjectPtr<Camera>> order;
    const auto enabled = Camera::Enabled();
    order.assign(enabled.begin(), enabled.end());
    // By depth, ties in enabling order. An insertion sort: a handful of cameras, and unlike
    // std::stable_sort it needs no buffer.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && order[j]->depth < order[j - 1]->depth; --j)
            std::swap(order[j], order[j - 1]);
    for (const auto& camera : order)
        if (camera && camera->IsActiveAndEnabled())
            RenderCamera(*camera);
}

void RenderStep::RenderCamera(Camera& camera) {
    const ObjectPtr<Camera> previous = g_current;
    g_current = ObjectPtr<Camera>(&camera);
    const Transform& pose = camera.GetTransform();
    RenderLog::AddRender({g_current, camera.GetWorldToCameraMatrix(), camera.GetProjectionMatrix(),
                          camera.cullingMask, camera.GetTargetTexture(), GL::InvertCulling(),
                          pose.GetPosition(), pose.GetRotation(), g_nesting});
    const int level = g_nesting++;
    struct Restore {
        ObjectPtr<Camera> previous;
        ~Restore() {
            --g_nesting;
            g_current = previous;
        }
    } restore{previous};

    std::vector<ObjectPtr<Renderer>>& renderers = RendererScratch(level);
    const auto enabled = Renderer::Enabled();
    renderers.assign(enabled.begin(), enabled.end());
    for (const ObjectPtr<Renderer>& renderer : renderers) {
        if (!renderer || !renderer->IsActiveAndEnabled())
            continue;
        GameObject& object = renderer->GetGameObject();
        const int layer = object.GetLayer();
        if (layer < 0 || layer > 31 || (camera.cullingMask & (1 << layer)) == 0)
            continue;
        ForEachHook<WillRenderObjectHook>(
            object, [](WillRenderObjectHook& hook) { hook.OnWillRenderObject(); });
    }

    bool hasEffect = false;
    ForEachHook<ImageEffectHook>(camera.GetGameObject(),
                                 [&](ImageEffectHook&) { hasEffect = true; });
    if (hasEffect) {
        const auto source = SourceFor(camera);
        const auto destination = camera.GetTargetTexture();
        ForEachHook<ImageEffectHook>(camera.GetGameObject(), [&](ImageEffectHook& hook) {
            hook.OnRenderImage(source, destination);
        });
    }
}

void Editor::ValuesEdited(Behaviour& behaviour) {
    if (auto* hook = dynamic_cast<ValuesEditedHook*>(&behaviour))
        hook->OnValidate();
}

} // namespace engine
