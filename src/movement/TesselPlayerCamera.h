// A third-person camera following the character: it sits Distance behind and Height above it,
// turns with the driver's look direction and pitches with the vertical mouse input (without
// limit). Runs after each frame's updates, so after the character moved.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/serial/Archive.h"
#include "src/movement/CharacterInput.h"
#include "src/movement/CustomController.h"
#include "src/movement/TesselPlayerMachine.h"

class TesselPlayerCamera : public engine::Behaviour {
public:
    float Distance = 5.0f;                              // behind the character, units
    float Height = 2.0f;                                // above the character along its up, units
    engine::ObjectPtr<engine::GameObject> PlayerTarget; // the character's object
    engine::ObjectPtr<CharacterInput> input;            // found at the first frame
    engine::ObjectPtr<engine::Transform> target;        // PlayerTarget's transform
    engine::ObjectPtr<TesselPlayerMachine> machine;     // the character's driver
    float yRotation = 0.0f;                             // accumulated pitch, degrees
    engine::ObjectPtr<CustomController> controller;     // the character's controller

    void Serialize(engine::Archive& ar);

protected:
    void Start() override;
    void LateUpdate() override;
};
