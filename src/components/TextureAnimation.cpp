/*
 * Each component sets the texture scale once, in Awake or Start, and then moves the texture offset
 * in Update. In the flip-books the scale shrinks the view to one grid cell and the offset picks
 * the cell, so both must come from the same column and row counts. FxUVdh asks the renderer for
 * its material at every step, while UVAnimCtrl and UV_mesh keep the handles they fetched at the
 * beginning. Nothing here writes the scale again after that, so a later change of the counts does
 * not resize the cell.
 */
#include "src/components/TextureAnimation.h"

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <cmath>

using engine::Material;
using engine::Vector2;

FLOORGLOW_REGISTER_COMPONENT(FxUVdh, "FxUVdh");
FLOORGLOW_REGISTER_COMPONENT(UVAnimCtrl, "UVAnimCtrl");
FLOORGLOW_REGISTER_COMPONENT(UV_mesh, "UV_mesh");

namespace {

// The material instance of the renderer on the component's object; a missing renderer is the
// caller's null-reference error.
engine::ObjectPtr<Material> MaterialOf(const engine::Component& component) {
    return component.GetComponent<engine::Renderer>()->GetMaterial();
}

} // namespace

void FxUVdh::Start() {
    singleTexSize = Vector2(1.0f / static_cast<float>(countX), 1.0f / static_cast<float>(countY));
    MaterialOf(*this)->SetTextureScale(Material::kMainTex, singleTexSize);
    time = 0.0f;
}

void FxUVdh::Update() {
    const float dt = engine::Time::DeltaTime();
    if (dt <= 0.0f)
        return; // paused: keep the frame
    const float columns = static_cast<float>(countX);
    // Whole frames only, so the picture jumps from cell to cell: at 5 frames per second, 1.1
    // seconds give frame 5.
    const float frame = std::floor(time * static_cast<float>(scrollSpeed));
    offsetX = frame / columns;
    // Taking off the remainder leaves the row times the columns. On a 4x4 grid frame 5 gives -(5 -
    // 1) / 4 / 4 = -0.25, one row down, while offsetX is 5 / 4 = 1.25, one cell past a full turn.
    offsetY = -(frame - std::fmod(frame, columns)) / static_cast<float>(countY) / columns;
    MaterialOf(*this)->SetTextureOffset(Material::kMainTex, Vector2(offsetX, offsetY));
    // Time moves on after the offset is written, so the first running frame shows cell 0.
    time += dt;
}

void UVAnimCtrl::Serialize(engine::Archive& ar) {
    ar.Field("loop", loop);
    ar.Field("scrollSpeed", scrollSpeed);
    ar.Field("countX", countX);
    ar.Field("countY", countY);
    ar.Field("offsetX", offsetX);
    ar.Field("offsetY", offsetY);
    ar.Field("singleTextureSize", singleTextureSize);
    ar.Field("_frame", _frame);
    ar.Field("stepx", stepx);
    ar.Field("stepy", stepy);
    ar.Field("isOffset", isOffset);
    ar.Field("ox", ox);
    ar.Field("oy", oy);
    ar.Field("materials", materials);
    ar.Field("_isEnable", _isEnable);
}

void UVAnimCtrl::isEnable(bool value) {
    _isEnable = value;
    // Switching on must happen here, because a disabled component gets no Update in which to
    // notice the flag. Switching off can wait for the next Update.
    if (value)
        SetEnabled(true);
}

void UVAnimCtrl::Awake() {
    // The counts are floats, so 1 / 4 gives 0.25 rather than an integer 0; neither may be 0.
    singleTextureSize = Vector2(1.0f / countX, 1.0f / countY);
    auto renderer = GetComponent<engine::Renderer>();
    renderer->GetMaterial()->SetTextureScale(Material::kMainTex, singleTextureSize);
    materials = renderer->GetMaterials();
    for (const auto& material : materials)
        if (material)
            material->SetTextureScale(Material::kMainTex, singleTextureSize);
}

void UVAnimCtrl::Update() {
    if (_isEnable)
        _OnUpdate();
    else
        SetEnabled(false);
}

void UVAnimCtrl::_OnUpdate() {
    if (isOffset) {
        float x = offsetX;
        float y = offsetY;
        if (loop) {
            // The test sees the offset stored by the previous step, so a value past 1 is applied
            // once before it is pulled back: with ox = 0.2, 0.9 becomes 1.1, and the next step
            // gives 1.1 - 1 + 0.2 = 0.3.
            if (x < -1.0f)
                x += 1.0f;
            if (y < -1.0f)
                y += 1.0f;
            if (x > 1.0f)
                x -= 1.0f;
            if (y > 1.0f)
                y -= 1.0f;
        } else if (x < -1.0f || x > 1.0f || y < -1.0f || y > 1.0f) {
            return; // frozen for good
        }
        // The movement is per step and not per second, so its speed follows the frame rate, and an
        // extra UpdateFrame call adds a further step.
        offsetX = x + ox;
        offsetY = y + oy;
    } else {
        // The row is checked before it is used, so the step that completes the last row still
        // writes its offset; the return to row 0 comes one step later.
        if (stepy >= countY) {
            if (!loop)
                return; // every row has played
            stepy = 0.0f;
        }
        _frame += engine::Time::DeltaTime();
        // With 4 columns at 5 frames per second each column lasts 0.2 seconds. At 0.8 seconds
        // stepx reaches 4, which moves on to the next row and restarts the row's clock.
        stepx = std::floor(_frame * scrollSpeed);
        offsetX = stepx / countX;
        if (stepx >= countX) {
            stepy += 1.0f;
            _frame = 0.0f;
        }
        offsetY = stepy / countY;
    }
    for (const auto& material : materials)
        if (material)
            material->SetTextureOffset(Material::kMainTex, Vector2(offsetX, offsetY));
}

void UV_mesh::Serialize(engine::Archive& ar) {
    ar.Field("pauseTimer", pauseTimer);
    ar.Field("uvDefaultTiling", uvDefaultTiling);
    ar.Field("uvDefaultOffset", uvDefaultOffset);
    ar.Field("uvOffsetSpeed", uvOffsetSpeed);
    ar.Field("matDefaultColor", matDefaultColor);
    ar.Field("_renderer", _renderer);
    ar.Field("_mat", _mat);
    ar.Field("m_offset", m_offset);
    ar.Field("m_tiling", m_tiling);
}

void UV_mesh::Awake() {
    _renderer = GetComponent<engine::Renderer>();
    if (!_renderer) {
        SetEnabled(false);
        return;
    }
    if (auto material = _renderer->GetMaterial())
        material->SetColor("_TintColor", matDefaultColor);
}

void UV_mesh::Start() {
    if (!_renderer)
        return;
    // The handle is kept so that Update and OnDestroy work on the same material that gets its
    // starting offset and scale here.
    _mat = _renderer->GetMaterial();
    m_offset = uvDefaultOffset;
    m_tiling = uvDefaultTiling;
    if (_mat) {
        _mat->SetTextureOffset(Material::kMainTex, m_offset);
        _mat->SetTextureScale(Material::kMainTex, m_tiling);
    }
}

void UV_mesh::Update() {
    // With no speed the offset set in Start stays as it is.
    if (uvOffsetSpeed.x == 0.0f && uvOffsetSpeed.y == 0.0f)
        return;
    // Without a material there is nothing to scroll (and no error to raise every frame).
    if (!_mat)
        return;
    const float dt = pauseTimer ? engine::Time::DeltaTime() : engine::Time::UnscaledDeltaTime();
    // One full turn is taken off per step: 0.95 + 0.1 = 1.05 becomes 0.05. Offsets between -1 and
    // 1 pass unchanged, so both scroll directions work.
    auto wrap = [](float value) {
        if (value > 1.0f)
            return value - 1.0f;
        if (value < -1.0f)
            return value + 1.0f;
        return value;
    };
    m_offset.x = wrap(m_offset.x + uvOffsetSpeed.x * dt);
    m_offset.y = wrap(m_offset.y + uvOffsetSpeed.y * dt);
    _mat->SetTextureOffset(Material::kMainTex, m_offset);
}

void UV_mesh::OnDestroy() {
    if (_mat)
        engine::Object::DestroyImmediate(_mat);
}
