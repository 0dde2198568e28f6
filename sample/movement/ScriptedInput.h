// Plays a fixed input script into the character's input record: each step holds from its frame
// until the next step's frame. Sits before the driver on the character's object, so that the
// driver reads this frame's step. At its end frame the script is done and it asks the
// application to quit with exit code 0, so that a run of the course ends as a good run.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/serial/Archive.h"
#include "src/movement/CharacterInput.h"

#include <vector>

namespace sample {

struct InputStep {
    int frame = 0;         // first frame (engine frame count) of this step
    engine::Vector3 move;  // the input record's move vector
    engine::Vector2 mouse; // the input record's mouse vector
    bool jump = false;     // the jump flag
    void Serialize(engine::Archive& ar) {
        ar.Field("frame", frame);
        ar.Field("move", move);
        ar.Field("mouse", mouse);
        ar.Field("jump", jump);
    }
};

class ScriptedInput : public engine::Behaviour {
public:
    // In frame order; before the first step the input stays empty.
    std::vector<InputStep> steps;
    // Engine frame count whose frame is the script's last; 0: the script never ends.
    int endFrame = 0;

    void Serialize(engine::Archive& ar) {
        ar.Field("steps", steps);
        ar.Field("endFrame", endFrame);
    }

protected:
    void Update() override;
};

} // namespace sample
