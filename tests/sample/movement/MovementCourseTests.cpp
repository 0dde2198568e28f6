// The sample course scene as the demo runs it: loaded from its file, stepped at 1/60 s with its
// scripted input, the character climbs the ramp, jumps, drops off the ledge, stops at the wall
// one radius from its face (where a lift raises it by 1 and lowers it again), turns and walks
// back to the platform's side; the toggle-only platform leaves only when toggled at frame 120.
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/SceneFile.h"
#include "src/movement/LayersManager.h"
#include "src/movement/TesselPlayerMachine.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(MovementCourse, TheScriptedCharacterRunsTheCourse) {
    enginetest::LogCapture lines({LogType::Log, LogType::Error, LogType::Warning});
    {
        Player player;
        SceneFile::Load(FLOORGLOW_MOVEMENT_SCENE);
        float highest = 0.0f;
        Vector3 atWall;
        float toggleHeightBefore = 0.0f;
        int quitAsked = 0;
        for (int frame = 1; frame <= 900; ++frame) {
            player.Step(1.0f / 60.0f);
            if (quitAsked == 0 && Application::IsQuitRequested()) {
                quitAsked = frame;
            }
            ObjectPtr<GameObject> character = GameObject::Find("Character");
            ASSERT_TRUE(character);
            const Vector3 p = character->GetTransform().GetPosition();
            highest = std::max(highest, p.y);
            if (frame == 540) {
                atWall = p;
            }
            if (frame == 119) {
                toggleHeightBefore =
                    GameObject::Find("Toggle Platform")->GetTransform().GetPosition().y;
            }
        }
        ObjectPtr<GameObject> character = GameObject::Find("Character");
        const Vector3 end = character->GetTransform().GetPosition();
        // The ramp and the platform lift it to 2; the jump from there above 4.
        EXPECT_GT(highest, 4.0f);
        // Wall face at z = 30, platform side at z = 20.4, radius 0.5.
        EXPECT_NEAR(atWall.z, 29.5f, 1e-3f);
        EXPECT_NEAR(atWall.y, 1.0f, 1e-3f); // on the raised lift
        EXPECT_FLOAT_EQ(toggleHeightBefore, 1.0f);
        EXPECT_NEAR(GameObject::Find("Toggle Platform")->GetTransform().GetPosition().y, 3.0f,
                    1e-4f);
        EXPECT_NEAR(end.z, 20.9f, 1e-3f);
        EXPECT_NEAR(end.y, 0.0f, 1e-3f);
        // The script's end asks to quit with 0, after its last frame's report.
        EXPECT_EQ(quitAsked, 900);
        EXPECT_EQ(Application::QuitExitCode(), 0);
        Application::CancelQuit();
        // The scene's LayersManager comes after the character: its masks are in force.
        EXPECT_EQ(LayersManager::walk.Value(), 1u << 20);
    }
    LayerMask::ResetLayerNames();
    EXPECT_TRUE(lines.Contains("frame  900  character (  1.000,  0.000,  20.900)"));
    EXPECT_TRUE(lines.Contains("frame 120  toggled Toggle Platform"));
    EXPECT_TRUE(lines.Contains("frame 900  platforms  Lift ("));
    for (const std::string& line : lines.lines) {
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    }
}

} // namespace
