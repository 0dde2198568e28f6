// A full-screen blur of its camera's image: down-sampled, then blurred `BlurIterations` times by
// the two passes of the shader "Blur/RapidBlurEffect", and copied to the destination. Its three
// settings pass through process-wide statics, so that the game logic can change them while it
// runs; RenderStart and RenderEnd switch the last created blur on and off.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderHooks.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/serial/Archive.h"

#include <memory>
#include <string>

class RapidBlurEffect : public engine::Behaviour,
                        public engine::ImageEffectHook,
                        public engine::ValuesEditedHook {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("ShaderName", ShaderName);
        ar.Field("DownSampleNum", DownSampleNum);
        ar.Field("BlurSpreadSize", BlurSpreadSize);
        ar.Field("BlurIterations", BlurIterations);
    }

    static void RenderStart();
    static void RenderEnd();

    std::string ShaderName = "Blur/RapidBlurEffect";
    std::shared_ptr<const engine::Shader> CurShader;
    engine::ObjectPtr<engine::Material> CurMaterial;
    int DownSampleNum = 2;       // halvings of the image's size before blurring (below 0: none)
    float BlurSpreadSize = 3.0f; // sample spread of the blur passes
    int BlurIterations = 3;      // blur pass pairs

    static inline int ChangeValue = 0;       // DownSampleNum as the game logic sets it
    static inline float ChangeValue2 = 0.0f; // BlurSpreadSize
    static inline int ChangeValue3 = 0;      // BlurIterations
    static inline engine::ObjectPtr<engine::RenderTexture> CaptureTx;
    static inline engine::ObjectPtr<RapidBlurEffect> m_Singleton; // the last created

    void OnRenderImage(engine::ObjectPtr<engine::RenderTexture> sourceTexture,
                       engine::ObjectPtr<engine::RenderTexture> destTexture) override;
    void OnValidate() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Material& material();
};
