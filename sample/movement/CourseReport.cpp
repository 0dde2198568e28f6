/*
 * Logs the course's state on two independent frame periods, and holds two small helpers for the
 * same scene. LateUpdate picks the reports due in a frame, so a platform toggled in that frame's
 * Update has already been switched when its pose is printed.
 */
#include "sample/movement/CourseReport.h"

#include "platform/engine/LayerMask.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "src/movement/CustomController.h"
#include "src/movement/TesselPlayerMachine.h"

#include <array>
#include <cstdio>
#include <string>

namespace sample {

namespace {
// The state value is the index into the names: 2 gives "Jump", while -1 or 4 gives "none". The
// order of the names must therefore follow the state numbers.
const char* StateName(const TesselPlayerMachine& machine) {
    static constexpr std::array<const char*, 4> kNames = {"Idle", "Walk", "Jump", "Fall"};
    const int state = machine.GetCurrentStateValue();
    return state >= 0 && state < 4 ? kNames[static_cast<std::size_t>(state)] : "none";
}
} // namespace

void CourseReport::LateUpdate() {
    const int frame = engine::Time::FrameCount();
    // The test for a positive period comes first: it lets 0 switch the report off and keeps the
    // modulo from dividing by zero. With 30, frames 30, 60 and 90 report.
    if (everyFrames > 0 && frame % everyFrames == 0) {
        ReportCharacter(frame);
    }
    if (platformEveryFrames > 0 && frame % platformEveryFrames == 0 && !platforms.empty()) {
        ReportPlatforms(frame);
    }
}

void CourseReport::ReportPlatforms(int frame) {
    std::string line = "frame " + std::to_string(frame) + "  platforms";
    for (const engine::ObjectPtr<engine::GameObject>& platform : platforms) {
        if (platform == nullptr) {
            continue;
        }
        const engine::Vector3 p = platform->GetTransform().GetPosition();
        const engine::Vector3 angles = platform->GetTransform().GetEulerAngles();
        // A part that outgrows the buffer, through a long platform name, is cut short by snprintf
        // but still terminated.
        std::array<char, 160> part{};
        std::snprintf(part.data(), part.size(), "  %s (%6.3f, %6.3f, %6.3f) yaw %6.2f",
                      platform->GetName().c_str(), p.x, p.y, p.z, angles.y);
        line += part.data();
    }
    engine::Log::Info(line);
}

void PlatformToggler::Update() {
    // Equality makes this fire once; a component not updated in that very frame never toggles.
    if (engine::Time::FrameCount() == atFrame && platform != nullptr) {
        platform->Toggle();
        engine::Log::Info("frame " + std::to_string(atFrame) + "  toggled " +
                          platform->GetGameObject().GetName());
    }
}

void CourseReport::ReportCharacter(int frame) {
    if (character == nullptr) {
        return;
    }
    auto machine = character->GetComponent<TesselPlayerMachine>();
    auto controller = character->GetComponent<CustomController>();
    if (machine == nullptr || controller == nullptr) {
        return;
    }
    const engine::Vector3 p = character->GetTransform().GetPosition();
    // Without a camera the line is still printed, with zeros for its position.
    const engine::Vector3 c =
        camera != nullptr ? camera->GetTransform().GetPosition() : engine::Vector3::zero;
    std::array<char, 256> line{};
    std::snprintf(line.data(), line.size(),
                  "frame %4d  character (%7.3f, %6.3f, %7.3f) %-4s grounded %-3s  camera "
                  "(%7.3f, %6.3f, %7.3f)",
                  frame, p.x, p.y, p.z, StateName(*machine),
                  controller->IsGrounded(0.01f) ? "yes" : "no", c.x, c.y, c.z);
    engine::Log::Info(line.data());
}

void CourseLayers::Awake() {
    engine::LayerMask::SetLayerName(31, "TempCast");
}

} // namespace sample
