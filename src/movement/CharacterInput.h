// The player input the character's driver and camera read: one record per frame, written by
// whatever produces input (a device reader, a script, a test) before the driver's update.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

struct CharacterInputRecord {
    engine::Vector3 move;  // x sideways (right positive), z forward; y unused
    engine::Vector2 mouse; // x horizontal turn, y vertical pitch, in degrees this frame
    bool jump = false;     // the jump button is held
};

class CharacterInput : public engine::Behaviour {
public:
    CharacterInputRecord Current;
};
