#include "platform/engine/assets/Mesh.h"

#include "platform/engine/MeshFilter.h"
#include "platform/engine/serial/TypeRegistry.h"

namespace engine {

bool Mesh::IsValidTriangle(int triangle) const noexcept {
    if (triangle < 0 || triangle >= TriangleCount()) {
        return false;
    }
    const auto count = static_cast<int>(vertices.size());
    for (int corner = 0; corner < 3; ++corner) {
        const int index = triangles[static_cast<std::size_t>(triangle * 3 + corner)];
        if (index < 0 || index >= count) {
            return false;
        }
    }
    return true;
}

} // namespace engine

// Registered together: whatever uses meshes pulls this file in, so a scene can name both.
FLOORGLOW_REGISTER_DATA(engine::Mesh, "Mesh")
FLOORGLOW_REGISTER_COMPONENT(engine::MeshFilter, "MeshFilter")
