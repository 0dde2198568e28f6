// The render moments a behaviour can take part in, besides the life-cycle hooks of Behaviour: a
// behaviour derives from the interface of the moment it needs. Exceptions from them are logged,
// as from any hook.
#pragma once

#include "platform/engine/Editor.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/render/RenderTexture.h"

namespace engine {

// Called on the behaviours of an object once per renderer of it that a camera is about to render
// (Camera::Current() is that camera).
class WillRenderObjectHook {
public:
    virtual ~WillRenderObjectHook() = default;
    virtual void OnWillRenderObject() = 0;
};

// Called on the behaviours of a camera's object when its image is ready: draw source into
// destination (none: the screen), for example through Graphics::Blit.
class ImageEffectHook {
public:
    virtual ~ImageEffectHook() = default;
    virtual void OnRenderImage(ObjectPtr<RenderTexture> source,
                               ObjectPtr<RenderTexture> destination) = 0;
};

// Called when a behaviour's settings were edited in the editor (Editor::ValuesEdited).
class ValuesEditedHook {
public:
    virtual ~ValuesEditedHook() = default;
    virtual void OnValidate() = 0;
};

} // namespace engine
