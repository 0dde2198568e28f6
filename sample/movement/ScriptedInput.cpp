/*
 * Copies the script step due in the current frame into the character's input record.
 */
#include "sample/movement/ScriptedInput.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace sample {

void ScriptedInput::Update() {
    engine::ObjectPtr<CharacterInput> input = GetComponent<CharacterInput>();
    if (input == nullptr) {
        return;
    }
    const int frame = engine::Time::FrameCount();
    CharacterInputRecord record;
    // The last step already begun wins: with steps at 0 and 60, frame 75 uses 60. The early break
    // relies on ascending frames.
    for (const InputStep& step : steps) {
        if (step.frame > frame) {
            break;
        }
        record = {step.move, step.mouse, step.jump};
    }
    input->Current = record;
    if (endFrame > 0 && frame >= endFrame) {
        engine::Application::Quit(0);
    }
}

} // namespace sample
