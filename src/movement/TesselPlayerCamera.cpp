/*
 * Rebuilds the camera's pose from the character in every LateUpdate, so only the accumulated pitch
 * carries over between frames. Start takes the character's components and transform from
 * PlayerTarget, and LateUpdate uses them without a check, so PlayerTarget has to be set and carry
 * all three components.
 */
#include "src/movement/TesselPlayerCamera.h"

#include "platform/engine/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

void TesselPlayerCamera::Serialize(engine::Archive& ar) {
    ar.Field("Distance", Distance);
    ar.Field("Height", Height);
    ar.Field("PlayerTarget", PlayerTarget);
    ar.Field("input", input);
    ar.Field("target", target);
    ar.Field("machine", machine);
    ar.Field("yRotation", yRotation);
    ar.Field("controller", controller);
}

void TesselPlayerCamera::Start() {
    input = PlayerTarget->GetComponent<CharacterInput>();
    machine = PlayerTarget->GetComponent<TesselPlayerMachine>();
    controller = PlayerTarget->GetComponent<CustomController>();
    target = engine::ObjectPtr<engine::Transform>(&PlayerTarget->GetTransform());
}

void TesselPlayerCamera::LateUpdate() {
    engine::Transform& camera = GetTransform();
    // The camera starts on the character itself; the offsets below are measured from this point.
    camera.SetPosition(target->GetPosition());
    yRotation += input->Current.mouse.y;
    const Vector3 look = machine->lookDirection();
    const Vector3 up = controller->GetTransform().Up();
    camera.SetRotation(Quaternion::LookRotation(look, up));
    // The pitch is multiplied on the left, so it turns the finished look rotation about the
    // world-space axis perpendicular to look and up. That axis is the opposite of the `right` in
    // the driver's LocalMovement.
    camera.SetRotation(Quaternion::AngleAxis(yRotation, Vector3::Cross(look, up)) *
                       camera.GetRotation());
    // Needs the final rotation, because Forward() already includes the pitch: the camera swings
    // around the character at Distance. At pitch 0 with the default values it ends 5 units behind
    // and 2 above.
    camera.SetPosition(camera.GetPosition() - camera.Forward() * Distance);
    camera.SetPosition(camera.GetPosition() + up * Height);
}
