// Small scenes for the movement tests: ground boxes on the walkable layer 20, the layer
// "TempCast" named, and a character made of the components a scene file would give it.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Gizmos.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Player.h"
#include "platform/engine/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "src/movement/CharacterInput.h"
#include "src/movement/CustomController.h"
#include "src/movement/TesselPlayerMachine.h"

#include <cmath>
#include <gtest/gtest.h>

namespace movementtest {

using namespace engine;

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kGroundLayer = 20;
inline constexpr int kTempLayer = 31;
inline constexpr float kRadius = 0.5f;

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance,
                       const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

inline ObjectPtr<physics::BoxCollider> MakeBox(const char* name, const Vector3& center,
                                               const Vector3& size,
                                               const Quaternion& rotation = Quaternion::identity,
                                               int layer = kGroundLayer) {
    ObjectPtr<GameObject> go = GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(center);
    go->GetTransform().SetRotation(rotation);
    ObjectPtr<physics::BoxCollider> box = go->AddComponent<physics::BoxCollider>();
    box->SetSize(size);
    return box;
}

struct Character {
    ObjectPtr<GameObject> object;
    ObjectPtr<CharacterInput> input;
    ObjectPtr<CustomController> controller;
    ObjectPtr<TesselPlayerMachine> machine;

    Transform& transform() const { return object->GetTransform(); }
    Vector3 Position() const { return object->GetTransform().GetPosition(); }
};

// A capsule of radius 0.5 and height 2 standing on its transform position (its feet sphere's
// bottom), facing `forward`; with `driver` also its input and driver.
inline Character MakeCharacter(const Vector3& position, const Vector3& forward = Vector3::forward,
                               bool driver = true, int spheres = 2) {
    Character c;
    c.object = GameObject::Create("Character");
    c.transform().SetPosition(position);
    c.transform().SetRotation(Quaternion::LookRotation(forward));
    ObjectPtr<physics::CapsuleCollider> capsule =
        c.object->AddComponent<physics::CapsuleCollider>();
    capsule->SetCenter(Vector3(0, 1, 0));
    capsule->SetRadius(kRadius);
    capsule->SetHeight(2.0f);
    if (driver) {
        c.input = c.object->AddComponent<CharacterInput>();
    }
    // Added on an inactive object so that the sphere count can be set before creation.
    c.object->SetActive(false);
    c.controller = c.object->AddComponent<CustomController>();
    c.controller->numberOfSpheres = spheres;
    if (driver) {
        c.machine = c.object->AddComponent<TesselPlayerMachine>();
    }
    c.object->SetActive(true);
    return c;
}

// The turn about z that tilts level ground by `angle` degrees so that it rises towards +x.
inline Quaternion RisingTowardsX(float angle) {
    const Quaternion tilt = Quaternion::AngleAxis(angle, Vector3::forward);
    return (tilt * Vector3::up).x > 0.0f ? Quaternion::AngleAxis(-angle, Vector3::forward) : tilt;
}

// A slope turned 70 degrees from level, rising towards +x out of a floor whose top is y = 0;
// its face meets the floor along the z axis. Steeper than the default slope limit of 60.
struct SlopeOnFloor {
    static constexpr float kAngle = 70.0f;
    Vector3 n; // the face's outward normal, up and towards -x

    SlopeOnFloor() {
        const Quaternion tilt = RisingTowardsX(kAngle);
        n = tilt * Vector3::up;
        MakeBox("Slope", -n * 0.5f, Vector3(60, 1, 60), tilt);
        MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
    }
    // The transform's place at height h with its feet sphere touching the face.
    Vector3 Resting(float h) const {
        const float centerHeight = h + kRadius;
        return Vector3((kRadius - centerHeight * n.y) / n.x, h, 0);
    }
    // What the flush record measures there: the ray from 0.01 off the contact point down the
    // face meets the floor; the full-size sphere on the floor there has its centre one radius
    // above that point, and the distance is the one from the ray's origin to that centre.
    float FlushDistance(float h) const {
        const float originHeight = h + kRadius - n.y * kRadius + n.y * 0.01f;
        const float along = originHeight / std::tan(kAngle * Mathf::Deg2Rad);
        return std::sqrt(along * along + (originHeight - kRadius) * (originHeight - kRadius));
    }
};

struct MovementTest : ::testing::Test {
    Player player;
    MovementTest() { LayerMask::SetLayerName(kTempLayer, "TempCast"); }
    ~MovementTest() override { LayerMask::ResetLayerNames(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            player.Step(kFrame);
        }
    }
};

} // namespace movementtest
