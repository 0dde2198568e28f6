/*
 * Works out one clip rectangle per frame and writes it to the kept materials. Awake and Update
 * both go through Apply, which makes sure of the UI root, gathers the materials and then has
 * CalcClipArea intersect the panels. Materials and panels are searched for once, so children or
 * parent panels added later are not picked up, while the rectangle follows the panels' movement.
 * The root has to come first because the scale of each panel's rectangle is read from it.
 */
#include "src/components/EffectClip.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <algorithm>
#include <limits>

FLOORGLOW_REGISTER_COMPONENT(Modules::UI::EffectClip, "EffectClip", {}, {"Modules.UI.EffectClip"});

namespace Modules::UI {
namespace {

// Switches the renderer's material to its clipped shader variant and keeps it, when there is one.
void ClipMaterialOf(engine::Renderer& renderer,
                    std::vector<engine::ObjectPtr<engine::Material>>& kept) {
    const auto material = renderer.GetMaterial();
    if (!material || !material->GetShader())
        return;
    // A shader "Fx/Add" is looked up as "Fx/Add 1". Without that variant the material keeps its
    // shader, stays out of the list and gets no "_Area".
    if (auto clipped = engine::Shader::Find(material->GetShader()->Name() + " 1")) {
        material->SetShader(std::move(clipped));
        kept.push_back(material);
    }
}

} // namespace

engine::ObjectPtr<ui::UIRoot> EffectClip::ObjUIRoot() {
    if (!m_uiRoot)
        m_uiRoot = GetComponentInParent<ui::UIRoot>();
    return m_uiRoot;
}

const std::vector<engine::ObjectPtr<engine::Material>>& EffectClip::Materials() {
    if (!m_materialsBuilt) {
        // Set before the search, so that an empty result is remembered too and the children are
        // not walked again every frame.
        m_materialsBuilt = true;
        for (const auto& system : GetComponentsInChildren<engine::ParticleSystem>())
            if (auto renderer = system->GetRenderer())
                ClipMaterialOf(*renderer, m_materials);
        for (const auto& renderer : GetComponentsInChildren<engine::MeshRenderer>())
            ClipMaterialOf(*renderer, m_materials);
    }
    return m_materials;
}

const std::vector<engine::ObjectPtr<ui::UIPanel>>& EffectClip::Panels() {
    if (!m_panelsBuilt) {
        m_panelsBuilt = true;
        // The clipping mode is read only in this one pass; a panel switched to soft clipping
        // afterwards is not added.
        for (const auto& panel : GetGameObject().GetComponentsInParent<ui::UIPanel>())
            if (panel && panel->GetClipping() == ui::UIClipping::SoftClip)
                m_uiPanels.push_back(panel);
    }
    return m_uiPanels;
}

void EffectClip::Awake() {
    Apply();
}

void EffectClip::Update() {
    Apply();
}

void EffectClip::Apply() {
    // Only a found root is kept, so a missing one is looked for again next frame.
    if (!ObjUIRoot() || Materials().empty())
        return;
    const engine::Vector4 area = CalcClipArea();
    for (const auto& material : m_materials)
        if (material)
            material->SetVector("_Area", area);
}

engine::Vector4 EffectClip::CalcClipArea() {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Starts as the whole float range, which is also the result when no panel is left to narrow
    // it.
    engine::Vector4 area(-kMax, -kMax, kMax, kMax);
    for (const auto& panel : Panels()) {
        if (!panel)
            continue;
        const engine::Vector4 a = CalcClipArea(*panel);
        // The larger left and bottom and the smaller right and top win: spans of -1 to 0.5 and
        // -0.5 to 1 leave -0.5 to 0.5.
        area.x = std::max(area.x, a.x);
        area.y = std::max(area.y, a.y);
        area.z = std::min(area.z, a.z);
        area.w = std::min(area.w, a.w);
    }
    return area;
}

engine::Vector4 EffectClip::CalcClipArea(const ui::UIPanel& p) {
    // Pixels to world units, as the UI root scales the UI: its active height spans 2 units.
    const float k = 2.0f / static_cast<float>(m_uiRoot->GetActiveHeight());
    const engine::Vector3 position = p.GetTransform().GetPosition();
    const engine::Vector2 offset = p.GetClipOffset();
    const engine::Vector4 region = p.GetFinalClipRegion();
    // With an active height of 1000, k is 0.002: an offset of 50 at position 0.1 puts the centre
    // at 0.2, and a region width of 400 gives a half width of 0.4, so the panel spans -0.2 to 0.6.
    const float centreX = k * offset.x + position.x;
    const float centreY = k * offset.y + position.y;
    const float halfWidth = k * region.z * 0.5f;
    const float halfHeight = k * region.w * 0.5f;
    return {centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight};
}

} // namespace Modules::UI
