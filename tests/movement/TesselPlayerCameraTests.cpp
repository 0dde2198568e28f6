// The follow camera: behind and above the character along its look direction, pitched by the
// accumulated vertical mouse input without limit.
#include "src/movement/TesselPlayerCamera.h"
#include "tests/movement/MovementTestScene.h"

#include <cmath>

using namespace movementtest;

namespace {

struct CameraTest : MovementTest {
    Character character;
    ObjectPtr<TesselPlayerCamera> camera;
    CameraTest() {
        MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        character = MakeCharacter(Vector3(2, 0, 3), Vector3::right);
        ObjectPtr<GameObject> go = GameObject::Create("Camera");
        go->SetActive(false);
        camera = go->AddComponent<TesselPlayerCamera>();
        camera->PlayerTarget = character.object;
        go->SetActive(true);
    }
    Transform& View() { return camera->GetTransform(); }
};

TEST_F(CameraTest, SitsDistanceBehindAndHeightAboveAlongTheLookDirection) {
    character.input->Current.move = Vector3(0, 0, 1);
    Frames(20);
    const Vector3 look = character.machine->lookDirection();
    ExpectNear(View().GetPosition(),
               character.Position() - look * camera->Distance + Vector3::up * camera->Height, 1e-4f,
               "follows");
    ExpectNear(View().Forward(), look, 1e-5f, "looks along");
}

TEST_F(CameraTest, PitchAccumulatesPastNinetyDegrees) {
    character.input->Current.mouse = Vector2(0.0f, 4.0f);
    Frames(30); // 120 degrees of pitch
    EXPECT_FLOAT_EQ(camera->yRotation, 120.0f);
    const Vector3 look = character.machine->lookDirection();
    const Vector3 forward = View().Forward();
    // Turned 120 degrees from the look direction about Cross(look, up), within the plane of
    // look and up: over the top, to the side the turn's sign gives.
    ExpectNear(forward, Quaternion::AngleAxis(120.0f, Vector3::Cross(look, Vector3::up)) * look,
               1e-4f, "pitched forward");
    EXPECT_NEAR(Vector3::Dot(forward, look), std::cos(120.0f * Mathf::Deg2Rad), 1e-4f);
    ExpectNear(View().GetPosition(),
               character.Position() - forward * camera->Distance + Vector3::up * camera->Height,
               1e-4f, "pitched");
}

} // namespace
