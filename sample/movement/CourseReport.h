// Prints the course's state every few frames after the frame's updates: the character's
// position, state and grounding and the camera's position, and the poses of the moving
// platforms. What the headless demo run shows.
// Sits after the camera in the scene, so that it sees the camera of this frame.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/serial/Archive.h"
#include "src/movement/PlatformMover.h"

#include <vector>

namespace sample {

class CourseReport : public engine::Behaviour {
public:
    engine::ObjectPtr<engine::GameObject> character;              // the character's object
    engine::ObjectPtr<engine::GameObject> camera;                 // the follow camera's object
    int everyFrames = 30;                                         // character report period, frames
    std::vector<engine::ObjectPtr<engine::GameObject>> platforms; // moving platforms shown
    int platformEveryFrames = 10;                                 // platform report period, frames

    void Serialize(engine::Archive& ar) {
        ar.Field("character", character);
        ar.Field("camera", camera);
        ar.Field("everyFrames", everyFrames);
        ar.Field("platforms", platforms);
        ar.Field("platformEveryFrames", platformEveryFrames);
    }

protected:
    void LateUpdate() override;

private:
    void ReportCharacter(int frame);
    void ReportPlatforms(int frame);
};

// Toggles a platform once, at a given frame (the game logic's part in the demo).
class PlatformToggler : public engine::Behaviour {
public:
    engine::ObjectPtr<PlatformMover> platform; // the platform toggled
    int atFrame = 120;                         // engine frame count of the toggle

    void Serialize(engine::Archive& ar) {
        ar.Field("platform", platform);
        ar.Field("atFrame", atFrame);
    }

protected:
    void Update() override;
};

// The layer names of the course's project settings: "TempCast" on layer 31. First in the scene,
// so that the character finds it when it is created.
class CourseLayers : public engine::Behaviour {
protected:
    void Awake() override;
};

} // namespace sample
