// The component of the sample start scene (sample/scenes/hello.scene.json), so that the player
// runs something before the real start-up scene exists: it logs its message at its first frame
// and asks the application to quit after a number of frames.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/serial/Archive.h"

#include <string>

namespace player {

class HelloSample : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "HelloSample";
    // The name the sample start scene was written with.
    static constexpr const char* kFormerTypeName = "Sample.Hello";

    // Logged at the first frame, followed by the application version.
    std::string message = "Hello from floorglow-player";
    // Frames (counted by Update) before the quit request; 0 or less never quits.
    int quitAfterFrames = 1;
    // The exit code given to the quit request.
    int exitCode = 0;

    void Serialize(engine::Archive& ar) {
        ar.Field("message", message);
        ar.Field("quitAfterFrames", quitAfterFrames);
        ar.Field("exitCode", exitCode);
    }

protected:
    void Start() override;
    void Update() override;

private:
    int m_frames = 0;
};

} // namespace player
