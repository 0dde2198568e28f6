// Editor gizmo drawing, recorded instead of drawn: components draw in their OnDrawGizmos hook
// (Player::DrawGizmos runs them) and tests or tools read what was drawn. Main thread.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <vector>

namespace engine {

struct GizmoRecord {
    enum class Kind { WireSphere, Line, WireMesh };
    Kind kind = Kind::Line;
    Color color;                  // the colour in force when it was drawn
    Vector3 from;                 // sphere centre, line start, mesh position
    Vector3 to;                   // line end
    float radius = 0.0f;          // sphere radius
    ObjectPtr<Mesh> mesh;         // wire mesh
    Quaternion rotation;          // wire mesh rotation
    Vector3 scale = Vector3::one; // wire mesh scale
};

class Gizmos {
public:
    // The colour of what is drawn next; white until set.
    static Color GetColor() noexcept;
    static void SetColor(const Color& color) noexcept;

    static void DrawWireSphere(const Vector3& center, float radius);
    static void DrawLine(const Vector3& from, const Vector3& to);
    // Nothing is recorded for a missing mesh.
    static void DrawWireMesh(ObjectPtr<Mesh> mesh, const Vector3& position,
                             const Quaternion& rotation = Quaternion::identity,
                             const Vector3& scale = Vector3::one);

    // What was drawn since the last Clear, in order.
    static const std::vector<GizmoRecord>& Recorded() noexcept;
    // Forgets the records and puts the colour back to white.
    static void Clear() noexcept;
};

} // namespace engine
