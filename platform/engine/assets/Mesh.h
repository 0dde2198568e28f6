// A triangle mesh asset: vertex positions and triangles as index triples. Mesh filters show one,
// mesh colliders collide with one, gizmos draw one as wire lines. Made in code
// (Object::CreateAsset<Mesh>()) or loaded as a ".asset" data file of type "Mesh".
#pragma once

#include "platform/engine/assets/ScriptableObject.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/serial/Archive.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh final : public ScriptableObject {
public:
    // Vertex positions in the mesh's own space.
    std::vector<Vector3> vertices;
    // Index triples into `vertices`; a triangle faces where its corners run clockwise as seen
    // from its front.
    std::vector<int> triangles;

    void Serialize(Archive& ar) {
        ar.Field("vertices", vertices);
        ar.Field("triangles", triangles);
    }

    // Whole triangles whose three indices name vertices (a damaged triple is left out).
    int TriangleCount() const noexcept { return static_cast<int>(triangles.size() / 3); }
    bool IsValidTriangle(int triangle) const noexcept;
};

} // namespace engine
