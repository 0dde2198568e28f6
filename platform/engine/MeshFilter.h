// Holds the mesh an object shows. Read by whatever draws the object (gizmos here; there is no
// renderer in the headless engine).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/serial/Archive.h"

namespace engine {

class MeshFilter final : public Component {
public:
    // The mesh asset shown; none by default.
    ObjectPtr<Mesh> sharedMesh;

    void Serialize(Archive& ar) { ar.Field("sharedMesh", sharedMesh); }
};

} // namespace engine
