// One mesh collider holding a 20 x 20 floor (top y = 0) and a 6 high wall standing on it
// through the origin, turned 30 degrees about up: the layout where sweeps run beside and along
// triangles of the same mesh.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/physics/MeshCollider.h"

namespace physicstest {

struct FloorAndWall {
    // The wall's normal on the side the tests use.
    engine::Vector3 out =
        engine::Quaternion::AngleAxis(30.0f, engine::Vector3::up) * engine::Vector3::left;
    engine::ObjectPtr<physics::MeshCollider> collider;

    explicit FloorAndWall(int layer = 0) {
        using engine::Vector3;
        const Vector3 along = Vector3::Cross(out, Vector3::up) * 8.0f;
        const Vector3 top(0, 6, 0);
        engine::ObjectPtr<engine::Mesh> mesh = engine::Object::CreateAsset<engine::Mesh>();
        mesh->vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10},
                          -along,        along,        along + top, -along + top};
        mesh->triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        engine::ObjectPtr<engine::GameObject> go = engine::GameObject::Create("FloorAndWall");
        go->SetLayer(layer);
        collider = go->AddComponent<physics::MeshCollider>();
        collider->SetMesh(mesh);
    }
};

} // namespace physicstest
