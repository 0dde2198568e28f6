// Renderers: what makes an object visible to cameras. Headless, a renderer is its enabled flag,
// its shared materials, the per-renderer material instances made from them on first access (and
// destroyed with the renderer) and its order within its sorting layer. A camera's render visits
// the enabled renderers on active objects of its culling mask (RenderStep.h).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/serial/Archive.h"

#include <span>
#include <vector>

namespace engine {

class Renderer : public Behaviour {
public:
    void Serialize(Archive& ar) {
        ar.Field("sharedMaterials", m_sharedMaterials);
        ar.Field("sortingOrder", m_sortingOrder);
    }

    const std::vector<ObjectPtr<Material>>& GetSharedMaterials() const noexcept {
        return m_sharedMaterials;
    }
    void SetSharedMaterials(std::vector<ObjectPtr<Material>> materials);
    // The first shared material; none without materials.
    ObjectPtr<Material> GetSharedMaterial() const noexcept;
    void SetSharedMaterial(ObjectPtr<Material> material);

    // This renderer's own copy of the first shared material, made on first access and reused;
    // none without materials. The instance replaces the shared material in its slot.
    ObjectPtr<Material> GetMaterial();
    // Instances of every slot, made on first access.
    const std::vector<ObjectPtr<Material>>& GetMaterials();

    // Order within the sorting layer: higher draws later (default 0).
    int GetSortingOrder() const noexcept { return m_sortingOrder; }
    void SetSortingOrder(int order) noexcept { m_sortingOrder = order; }

    // The enabled renderers on active objects, in the order they were enabled (main thread).
    static std::span<const ObjectPtr<Renderer>> Enabled() noexcept;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void MakeInstances();

    std::vector<ObjectPtr<Material>> m_sharedMaterials;
    std::vector<ObjectPtr<Material>> m_instances; // owned: destroyed with the renderer
    int m_sortingOrder = 0;
};

class MeshRenderer : public Renderer {};

class ParticleSystemRenderer : public Renderer {};

// A particle system: headless, only its renderer matters here, added with it when missing.
class ParticleSystem : public Behaviour {
public:
    ObjectPtr<ParticleSystemRenderer> GetRenderer() const;

protected:
    void Awake() override;
};

// A line through a list of points.
class LineRenderer : public Renderer {
public:
    int GetPositionCount() const noexcept { return static_cast<int>(m_positions.size()); }
    // Grows with points at the origin or drops the last ones; keeps capacity.
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    std::span<const Vector3> GetPositions() const noexcept { return m_positions; }

private:
    std::vector<Vector3> m_positions;
};

// A trail behind a moving object; the widths of its start and end.
class TrailRenderer : public Renderer {
public:
    void Serialize(Archive& ar) {
        Renderer::Serialize(ar);
        ar.Field("startWidth", startWidth);
        ar.Field("endWidth", endWidth);
    }

    float startWidth = 1.0f; // world units at the head (default 1)
    float endWidth = 1.0f;   // world units at the tail (default 1)
};

} // namespace engine
