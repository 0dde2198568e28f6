// The physics component types by the names scene files use.
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

// The string is what scene files are matched by, so changing one breaks the scenes that use it,
// while a C++ class can be renamed as long as its string stays.
FLOORGLOW_REGISTER_COMPONENT(physics::BoxCollider, "BoxCollider")
FLOORGLOW_REGISTER_COMPONENT(physics::SphereCollider, "SphereCollider")
FLOORGLOW_REGISTER_COMPONENT(physics::CapsuleCollider, "CapsuleCollider")
FLOORGLOW_REGISTER_COMPONENT(physics::MeshCollider, "MeshCollider")
FLOORGLOW_REGISTER_COMPONENT(physics::Rigidbody, "Rigidbody")
