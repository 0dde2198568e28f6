// Clips effect materials to the soft-clipping UI panels around them: each material of the
// particle systems and mesh renderers below the object whose shader has a clipped variant (its
// name + " 1") is switched to it, and every frame gets the intersection of the panels'
// rectangles in world space as "_Area" (left, bottom, right, top).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Vector4.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/serial/Archive.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"

#include <vector>

namespace Modules::UI {

class EffectClip : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("m_materials", m_materials);
        ar.Field("m_uiPanels", m_uiPanels);
        ar.Field("m_uiRoot", m_uiRoot);
    }

    std::vector<engine::ObjectPtr<engine::Material>> m_materials; // the clipped materials
    std::vector<engine::ObjectPtr<ui::UIPanel>> m_uiPanels;       // soft-clipping, nearest first
    engine::ObjectPtr<ui::UIRoot> m_uiRoot;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::ObjectPtr<ui::UIRoot> ObjUIRoot();
    const std::vector<engine::ObjectPtr<engine::Material>>& Materials();
    const std::vector<engine::ObjectPtr<ui::UIPanel>>& Panels();
    void Apply();
    engine::Vector4 CalcClipArea();
    engine::Vector4 CalcClipArea(const ui::UIPanel& p);

    bool m_materialsBuilt = false;
    bool m_panelsBuilt = false;
};

} // namespace Modules::UI
