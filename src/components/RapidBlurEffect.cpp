/*
 * Start seeds the process-wide statics from this component's settings, and Update copies the
 * statics back into the fields every frame. A value written to a field alone therefore lasts only
 * until the next Update, unless OnValidate carries it into the statics. OnRenderImage works from
 * the fields, passing the picture between temporary textures of the reduced size. Its material is
 * built on first need by material() and destroyed in OnDisable.
 */
#include "src/components/RapidBlurEffect.h"

#include "platform/engine/render/Graphics.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <algorithm>
#include <cmath>

FLOORGLOW_REGISTER_COMPONENT(RapidBlurEffect, "RapidBlurEffect");

using engine::Graphics;
using engine::RenderTexture;

void RapidBlurEffect::RenderStart() {
    if (m_Singleton)
        m_Singleton->SetEnabled(true);
}

void RapidBlurEffect::RenderEnd() {
    if (m_Singleton)
        m_Singleton->SetEnabled(false);
}

void RapidBlurEffect::Awake() {
    m_Singleton = engine::ObjectPtr<RapidBlurEffect>(this);
}

void RapidBlurEffect::OnDestroy() {
    // Only its own: an older blur ending must not orphan the one that replaced it.
    if (m_Singleton.Get() == this)
        m_Singleton = {};
}

void RapidBlurEffect::Start() {
    ChangeValue = DownSampleNum;
    ChangeValue2 = BlurSpreadSize;
    ChangeValue3 = BlurIterations;
    CurShader = engine::Shader::Find(ShaderName);
    if (!engine::SystemInfo::SupportsImageEffects())
        SetEnabled(false);
}

void RapidBlurEffect::OnValidate() {
    ChangeValue = DownSampleNum;
    ChangeValue2 = BlurSpreadSize;
    ChangeValue3 = BlurIterations;
}

void RapidBlurEffect::Update() {
    DownSampleNum = ChangeValue;
    BlurSpreadSize = ChangeValue2;
    BlurIterations = ChangeValue3;
}

engine::Material& RapidBlurEffect::material() {
    if (!CurMaterial) {
        CurMaterial = engine::Object::CreateAsset<engine::Material>(CurShader);
        CurMaterial->SetHideFlags(engine::HideFlags::HideAndDontSave);
    }
    return *CurMaterial;
}

// The material goes as soon as the blur is off; material() builds another when it next finds the
// handle empty.
void RapidBlurEffect::OnDisable() {
    if (CurMaterial)
        engine::Object::DestroyImmediate(CurMaterial);
}

void RapidBlurEffect::OnRenderImage(engine::ObjectPtr<RenderTexture> sourceTexture,
                                    engine::ObjectPtr<RenderTexture> destTexture) {
    // The image must reach the destination even without a shader, so it is copied unblurred, and
    // material() is not asked to build from an empty shader.
    if (!CurShader) {
        Graphics::Blit(sourceTexture, destTexture);
        return;
    }
    // A negative count would shift by a negative amount, a huge one past the width: both are
    // undefined, so the halvings are kept to what a 32-bit size allows.
    const int halvings = std::clamp(DownSampleNum, 0, 30);
    // Two halvings give 0.25, so a spread of 3 becomes 0.75, in step with the smaller picture.
    const float widthMod = std::ldexp(1.0f, -halvings);
    engine::Material& mat = material();
    mat.SetFloat("_DownSampleValue", BlurSpreadSize * widthMod);
    sourceTexture->SetFilterMode(engine::FilterMode::Bilinear);
    // Two halvings turn 1920x1080 into 480x270. The lower bound of 1 keeps a very small image from
    // being shifted down to a size of 0.
    const int renderWidth = std::max(1, sourceTexture->Width() >> halvings);
    const int renderHeight = std::max(1, sourceTexture->Height() >> halvings);
    const auto format = sourceTexture->Format();

    auto renderBuffer = RenderTexture::GetTemporary(renderWidth, renderHeight, 0, format);
    renderBuffer->SetFilterMode(engine::FilterMode::Bilinear);
    Graphics::Blit(sourceTexture, renderBuffer, mat, 0);
    // A count of 0 or less skips the loop and leaves just the down-sampled picture of pass 0.
    for (int i = 0; i < BlurIterations; ++i) {
        // The spread widens by 1 each round: 0.75, 1.75, 2.75 with the default settings.
        mat.SetFloat("_DownSampleValue", BlurSpreadSize * widthMod + static_cast<float>(i));
        auto tempBuffer = RenderTexture::GetTemporary(renderWidth, renderHeight, 0, format);
        Graphics::Blit(renderBuffer, tempBuffer, mat, 1);
        // A buffer is released only after the pass that reads it, so the loop holds two
        // temporaries at most, and each round ends with its result in renderBuffer.
        RenderTexture::ReleaseTemporary(renderBuffer);
        renderBuffer = tempBuffer;
        tempBuffer = RenderTexture::GetTemporary(renderWidth, renderHeight, 0, format);
        Graphics::Blit(renderBuffer, tempBuffer, mat, 2);
        RenderTexture::ReleaseTemporary(renderBuffer);
        renderBuffer = tempBuffer;
    }
    Graphics::Blit(renderBuffer, destTexture);
    RenderTexture::ReleaseTemporary(renderBuffer);
}
