// Scene files: a hand-written scene loads through the player's scene loading with placed
// moments, resolved references, poses and rectangle transforms; saving and loading again gives
// the same document; unreadable files are clear errors.
#include "platform/engine/Player.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/serial/SceneFile.h"
#include "platform/io/File.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/SerialTestComponents.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Dancer;
using enginetest::Journal;
using Lines = std::vector<std::string>;

namespace {

const char* kLevel = R"({
  "objects": [
    {"name": "UI Root", "layer": 5,
     "transform": {"type": "RectTransform", "sizeDelta": [800, 600]},
     "children": [
       {"name": "Camera", "id": 10,
        "transform": {"localPosition": {"z": -10}, "localEulerAngles": [0, 90, 0]}},
       {"name": "Panel", "active": false,
        "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                      "sizeDelta": [0, 0], "pivot": [0, 1], "anchoredPosition": [5, -6]}}
     ]},
    {"name": "Boot", "components": [
       {"type": "Tests.Dancer", "id": 20,
        "fields": {"title": "boot", "partner": {"ref": 10}, "lead": {"ref": 21}, "step": 1}},
       {"type": "Tests.NoSuchType", "fields": {"x": 1}},
       {"type": "Tests.Dancer", "id": 21, "enabled": false,
        "fields": {"count": 3, "notAField": true, "tally": {"keys": [4], "values": ["four"]}}}
    ]}
  ]
})";

TEST(SceneFile, LoadsThroughTheSceneLoadWithPlacedMoments) {
    enginetest::TempFolder folder;
    const std::string path = folder.Write("scenes/level.scene.json", kLevel);
    Player player;
    ObjectPtr<GameObject> old = GameObject::Create("Old");
    old->AddComponent<Dancer>();
    ObjectPtr<GameObject> kept = GameObject::Create("Kept");
    GameObject::KeepAcrossLoads(kept);

    enginetest::LogCapture warnings;
    SceneFile::Load(path);
    EXPECT_TRUE(old); // the load happens at the start of the next frame
    Journal().clear();
    player.Step(0.02f);

    EXPECT_EQ(Journal(), (Lines{"Old.OnDestroy", "tally.after(0)", "Boot.after", "tally.after(1)",
                                "Boot.after", "Boot.Awake(partner Camera)", "Boot.OnEnable",
                                "Boot.Awake(partner none)", "Boot.Start"}));
    EXPECT_TRUE(warnings.Contains("Boot:Tests.NoSuchType: no component type of this name"));
    EXPECT_EQ(player.ActiveScene().GetName(), "level");
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);

    ObjectPtr<GameObject> camera = GameObject::Find("UI Root/Camera");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetTransform().GetLocalPosition(), Vector3(0, 0, -10));
    EXPECT_LT(
        Quaternion::Angle(camera->GetTransform().GetLocalRotation(), Quaternion::Euler(0, 90, 0)),
        1e-3f);
    ObjectPtr<GameObject> root = GameObject::Find("UI Root");
    EXPECT_EQ(root->GetLayer(), 5);
    auto rootRect = root->GetComponent<RectTransform>();
    ASSERT_TRUE(rootRect);
    EXPECT_EQ(rootRect->GetSizeDelta(), Vector2(800, 600));
    ObjectPtr<Transform> panel = root->GetTransform().Find("Panel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    auto panelRect = panel.As<RectTransform>();
    ASSERT_TRUE(panelRect);
    EXPECT_EQ(panelRect->GetPivot(), Vector2(0, 1));
    EXPECT_EQ(panelRect->GetAnchoredPosition(), Vector2(5, -6));
    EXPECT_EQ(panelRect->Width(), 800.0f); // stretched over its parent

    auto dancers = GameObject::Find("Boot")->GetComponents<Dancer>();
    ASSERT_EQ(dancers.size(), 2u);
    EXPECT_EQ(dancers[0]->title, "boot");
    EXPECT_EQ(dancers[0]->step, enginetest::Step::Spin);
    EXPECT_EQ(dancers[0]->partner, camera);
    EXPECT_EQ(dancers[0]->lead, dancers[1]);
    EXPECT_EQ(dancers[1]->count, 3);
    EXPECT_FALSE(dancers[1]->IsEnabled());
    EXPECT_EQ(dancers[1]->tally.live.at(4), "four");
}

TEST(SceneFile, ASavedSceneReadsBackToTheSameDocument) {
    enginetest::TempFolder folder;
    // Loads `from` into a fresh player and saves its scene to `to`.
    const auto resave = [&](const std::string& from, const std::string& to) {
        Player player;
        enginetest::LogCapture quiet;
        std::vector<ObjectPtr<GameObject>> roots = SceneFile::LoadAdditive(from);
        EXPECT_EQ(roots.size(), 2u);
        EXPECT_EQ(GameObject::Find("Boot")->GetComponent<Dancer>()->partner,
                  GameObject::Find("UI Root/Camera"));
        SceneFile::Save(player.ActiveScene(), to);
        return SceneFile::Read(to);
    };
    // The hand-written scene first goes through the engine once (Euler angles become a
    // normalised rotation); from then on a saved scene reads back unchanged.
    const nlohmann::json first = resave(folder.Write("level.json", kLevel), folder / "a.json");
    const nlohmann::json second = resave(folder / "a.json", folder / "b.json");
    const nlohmann::json third = resave(folder / "b.json", folder / "c.json");
    EXPECT_EQ(second, third);
    EXPECT_EQ(second["name"], "Untitled");
    // Unknown types are not carried along: the saved scene holds the two dancers only.
    EXPECT_EQ(first["objects"][1]["components"].size(), 2u);
}

TEST(SceneFile, UnreadableFilesAreClearErrors) {
    enginetest::TempFolder folder;
    Player player;
    EXPECT_THROW(SceneFile::Load(folder / "missing.scene.json"), IOException);
    const std::string broken = folder.Write("broken.scene.json", R"({"objects": [{"name": 1}]})");
    try {
        SceneFile::Load(broken);
        FAIL() << "accepted";
    } catch (const FormatException& e) {
        EXPECT_EQ(std::string(e.what()).rfind(broken + ": objects[0]", 0), 0u) << e.what();
    }
    // Nothing was requested: the next frame keeps the current scene.
    ObjectPtr<GameObject> stays = GameObject::Create("Stays");
    player.Step(0.02f);
    EXPECT_TRUE(stays);
}

} // namespace
