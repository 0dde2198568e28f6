/*
 * Keeps the list of enabled renderers, gives each renderer its own material copies on demand, and
 * adds the checked point list of lines. One function-local list is shared by all renderer types:
 * OnEnable appends to it, OnDisable removes from it, and Enabled hands it out after dropping dead
 * handles. Material copies start in GetMaterial or GetMaterials, live in both m_instances and the
 * shared slots, and end in OnDestroy.
 */
#include "platform/engine/render/Renderer.h"

#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <algorithm>

FLOORGLOW_REGISTER_COMPONENT(engine::MeshRenderer, "MeshRenderer");
FLOORGLOW_REGISTER_COMPONENT(engine::ParticleSystemRenderer, "ParticleSystemRenderer");
FLOORGLOW_REGISTER_COMPONENT(engine::ParticleSystem, "ParticleSystem");
FLOORGLOW_REGISTER_COMPONENT(engine::LineRenderer, "LineRenderer");
FLOORGLOW_REGISTER_COMPONENT(engine::TrailRenderer, "TrailRenderer");

namespace engine {
namespace {

// Handles, not pointers: renderers of a player that ended without disabling them read as missing.
std::vector<ObjectPtr<Renderer>>& EnabledRenderers() {
    static std::vector<ObjectPtr<Renderer>> renderers;
    return renderers;
}

} // namespace

// Leaves m_instances alone; the next GetMaterial or GetMaterials compares the slots and copies
// where they differ.
void Renderer::SetSharedMaterials(std::vector<ObjectPtr<Material>> materials) {
    m_sharedMaterials = std::move(materials);
}

ObjectPtr<Material> Renderer::GetSharedMaterial() const noexcept {
    return m_sharedMaterials.empty() ? ObjectPtr<Material>() : m_sharedMaterials.front();
}

void Renderer::SetSharedMaterial(ObjectPtr<Material> material) {
    if (m_sharedMaterials.empty())
        m_sharedMaterials.push_back(material);
    else
        m_sharedMaterials.front() = material;
}

// A slot counts as done when its instance equals its shared entry. With slots [A, B] the first
// call copies both and writes the copies back, so a second call makes nothing; after
// SetSharedMaterial(C) only slot 0 is copied again. Two slots holding the same material get two
// separate copies.
void Renderer::MakeInstances() {
    m_instances.resize(m_sharedMaterials.size());
    for (std::size_t i = 0; i < m_sharedMaterials.size(); ++i) {
        const ObjectPtr<Material>& shared = m_sharedMaterials[i];
        if (m_instances[i] && m_instances[i] == shared)
            continue; // already this renderer's own
        if (!shared) {
            m_instances[i] = {};
            continue;
        }
        m_instances[i] = Material::Instantiate(*shared);
        // Without this write-back the comparison above would fail on every call and each access
        // would make a new copy.
        m_sharedMaterials[i] = m_instances[i];
    }
}

ObjectPtr<Material> Renderer::GetMaterial() {
    if (m_sharedMaterials.empty())
        return {};
    // Only slot 0 is tested, yet a mismatch there makes the instances of all slots.
    if (m_instances.empty() || !m_instances.front() ||
        m_instances.front() != m_sharedMaterials.front())
        MakeInstances();
    return m_instances.front();
}

const std::vector<ObjectPtr<Material>>& Renderer::GetMaterials() {
    MakeInstances();
    return m_instances;
}

// The span views the shared list itself, so enabling or disabling a renderer while walking it can
// invalidate the span.
std::span<const ObjectPtr<Renderer>> Renderer::Enabled() noexcept {
    auto& renderers = EnabledRenderers();
    std::erase_if(renderers, [](const ObjectPtr<Renderer>& r) { return !r; });
    return renderers;
}

void Renderer::OnEnable() {
    EnabledRenderers().push_back(ObjectPtr<Renderer>(this));
}

void Renderer::OnDisable() {
    std::erase(EnabledRenderers(), ObjectPtr<Renderer>(this));
}

// Destroys the copies only; a shared material that was never instantiated is left alone. An
// instance that is already gone reads as null and is skipped.
void Renderer::OnDestroy() {
    for (const auto& instance : m_instances)
        if (instance)
            Object::DestroyImmediate(instance);
    m_instances.clear();
}

ObjectPtr<ParticleSystemRenderer> ParticleSystem::GetRenderer() const {
    return GetComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Awake() {
    if (!GetComponent<ParticleSystemRenderer>())
        GetGameObject().AddComponent<ParticleSystemRenderer>();
}

void LineRenderer::SetPositionCount(int count) {
    // Tested before the cast below, which would turn -1 into a huge size.
    if (count < 0)
        throw ArgumentOutOfRangeException("count", "A line cannot have fewer than 0 points.");
    m_positions.resize(static_cast<std::size_t>(count), Vector3());
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= GetPositionCount())
        throw IndexOutOfRangeException("Index " + std::to_string(index) +
                                       " is out of bounds of the line's points.");
    m_positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= GetPositionCount())
        throw IndexOutOfRangeException("Index " + std::to_string(index) +
                                       " is out of bounds of the line's points.");
    return m_positions[static_cast<std::size_t>(index)];
}

} // namespace engine
