// The render side's process-wide state and its records. Headless, nothing is drawn: every camera
// render and every full-screen pass is recorded (RenderLog) for tests and demos to read, and the
// settings that components switch (pixel lights, inverted culling, image-effect support) are
// plain values.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Camera;

struct CameraRenderRecord {
    ObjectPtr<Camera> camera;
    Matrix4x4 worldToCamera;
    Matrix4x4 projection;
    int cullingMask = -1;
    ObjectPtr<RenderTexture> target; // none: the screen
    bool invertCulling = false;
    Vector3 position;
    Quaternion rotation;
    int nesting = 0; // 0 for a camera of the frame, 1 for a render inside it, ...
};

struct BlitRecord {
    ObjectPtr<RenderTexture> source;
    ObjectPtr<RenderTexture> destination; // none: the screen
    std::string shader;                   // empty for a plain copy
    int pass = -1;
    std::vector<std::pair<std::string, float>> floats; // the material's floats at the pass
};

class RenderLog {
public:
    // What this frame rendered so far (the player starts the log afresh with each frame).
    static std::span<const CameraRenderRecord> Renders() noexcept;
    static std::span<const BlitRecord> Blits() noexcept;
    static void AddRender(CameraRenderRecord record);
    // The next blit record to fill in (its old contents are the caller's to overwrite).
    static BlitRecord& NextBlit();
    // Forgets the last frame's records, keeping the memory.
    static void BeginFrame() noexcept;
};

class Graphics {
public:
    // Draws source into destination (none: the screen) with the material's pass, or copies it
    // without a material (pass -1: every pass; recorded as one record).
    static void Blit(ObjectPtr<RenderTexture> source, ObjectPtr<RenderTexture> destination);
    static void Blit(ObjectPtr<RenderTexture> source, ObjectPtr<RenderTexture> destination,
                     const Material& material, int pass = -1);
};

class QualitySettings {
public:
    // Lights drawn per pixel (default 4).
    static int PixelLightCount() noexcept;
    static void SetPixelLightCount(int count) noexcept;
};

class GL {
public:
    // Back faces drawn instead of front faces (for reflections); default false.
    static bool InvertCulling() noexcept;
    static void SetInvertCulling(bool invert) noexcept;
};

class SystemInfo {
public:
    // Whether the device runs full-screen image effects (default true; tests switch it).
    static bool SupportsImageEffects() noexcept;
    static void SetSupportsImageEffects(bool supported) noexcept;
};

} // namespace engine
