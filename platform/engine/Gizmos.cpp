/*
 * Records gizmo drawing into one process-wide list for later reading. Each draw call copies the
 * current colour into its record, so a later SetColor affects only what is drawn after it. Nothing
 * here locks, so drawing, reading and clearing must stay on one thread.
 */
#include "platform/engine/Gizmos.h"

namespace engine {

namespace {
struct GizmoState {
    Color color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    std::vector<GizmoRecord> records;
};

// Built on first use, so it does not depend on the order of static initialisation.
GizmoState& State() noexcept {
    static GizmoState state;
    return state;
}
} // namespace

Color Gizmos::GetColor() noexcept {
    return State().color;
}

void Gizmos::SetColor(const Color& color) noexcept {
    State().color = color;
}

void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
    GizmoRecord record;
    record.kind = GizmoRecord::Kind::WireSphere;
    record.color = State().color;
    record.from = center;
    record.radius = radius;
    State().records.push_back(record);
}

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    GizmoRecord record;
    record.kind = GizmoRecord::Kind::Line;
    record.color = State().color;
    record.from = from;
    record.to = to;
    State().records.push_back(record);
}

void Gizmos::DrawWireMesh(ObjectPtr<Mesh> mesh, const Vector3& position, const Quaternion& rotation,
                          const Vector3& scale) {
    if (mesh == nullptr) {
        return;
    }
    GizmoRecord record;
    record.kind = GizmoRecord::Kind::WireMesh;
    record.color = State().color;
    record.from = position;
    record.mesh = mesh;
    record.rotation = rotation;
    record.scale = scale;
    State().records.push_back(record);
}

// Returns the live list, not a copy: later draws append to it and may move its elements, and Clear
// empties it.
const std::vector<GizmoRecord>& Gizmos::Recorded() noexcept {
    return State().records;
}

void Gizmos::Clear() noexcept {
    State().records.clear();
    State().color = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace engine
