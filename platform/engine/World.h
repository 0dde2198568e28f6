// The owner of everything in the running player: scene objects, their components, assets, the
// scenes, the per-frame lists and the deferred destruction. One World exists per Player and is
// reachable as World::Current() while that player lives. Engine-internal: user code goes
// through GameObject, Object, Behaviour and Player.
#pragma once

#include "platform/engine/DelayedCalls.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TaskScheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Transform;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() noexcept;
    // Throws InvalidOperationException when no player is running.
    static World& Require();

    // ---- ownership ----
    GameObject& NewGameObject(std::string name);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component);
    void AdoptAsset(std::unique_ptr<Object> asset);
    void QueueDestroy(Object& object);
    void DestroyNow(Object& object);
    // End of frame: destroys what Destroy queued (also what the destruction hooks queue).
    void RunQueuedDestroys();
    // Frees the memory of destroyed objects; safe only outside any hook.
    void FreeDestroyed() noexcept;

    // ---- moments ----
    // Brings a behaviour's awake / enabled state in line with its flag and its object.
    void Sync(Behaviour& behaviour);
    // Runs the moments of `object` and its subtree after its active-in-hierarchy changed.
    void ActivityChanged(GameObject& object);
    void BeginPlacement() noexcept { ++m_placementDepth; }
    void EndPlacement();
    bool IsPlacing() const noexcept { return m_placementDepth > 0; }

    // ---- hierarchy and scenes ----
    Scene& ActiveScene() noexcept { return *m_activeScene; }
    Scene& KeptScene() noexcept { return *m_keptScene; }
    void Reparent(Transform& child, Transform* parent);
    // Puts `replacement` in the place of the object's Transform (pose, parent, children, sibling
    // position) and destroys the old one.
    void ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement);
    void KeepAcrossLoads(GameObject& root);
    // Loads now: destroys every object of the active scene, makes a new active scene named
    // `name` and runs `build` in it, with its components treated as placed.
    void LoadScene(std::string name, const std::function<void()>& build);
    void RequestSceneLoad(std::string name, std::function<void()> build);
    // Performs the loads requested since the last call, in request order.
    void RunRequestedSceneLoads();

    FrameLoop& Frame() noexcept { return m_frame; }
    TaskScheduler& Tasks() noexcept { return m_tasks; }
    DelayedCalls& Calls() noexcept { return m_calls; }

    // Calls a hook, logging (not propagating) what it throws.
    static void CallHook(Behaviour& behaviour, void (Behaviour::*hook)());

private:
    void DestroyGameObject(GameObject& object);
    void DestroyComponent(Component& component);
    void BeginDestroy(Behaviour& behaviour);
    void Detach(Transform& transform);
    void SetSceneRecursive(Transform& transform, Scene& scene);
    void DestroyAllIn(Scene& scene);

    std::vector<std::unique_ptr<GameObject>> m_objects;
    // Assets in creation order; a destroyed one leaves a hole until the holes are half the list.
    std::vector<std::unique_ptr<Object>> m_assets;
    std::size_t m_assetHoles = 0;
    std::vector<std::unique_ptr<Object>> m_destroyed;
    std::vector<ObjectId> m_destroyQueue;
    std::vector<ObjectId> m_placed;
    int m_placementDepth = 0;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_keptScene;
    std::vector<std::unique_ptr<Scene>> m_retiredScenes;
    struct SceneRequest {
        std::string name;
        std::function<void()> build;
    };
    std::vector<SceneRequest> m_sceneRequests;
    FrameLoop m_frame;
    TaskScheduler m_tasks;
    DelayedCalls m_calls;
    World* m_previous = nullptr;
};

// Objects created while a PlacementScope lives are treated like objects placed in a scene or a
// template: their components get their creation and enable moments when the outermost scope
// ends (in the order they were added), so that every object and setting is in place first.
class PlacementScope {
public:
    PlacementScope() : m_world(World::Require()) { m_world.BeginPlacement(); }
    ~PlacementScope() { m_world.EndPlacement(); }
    PlacementScope(const PlacementScope&) = delete;
    PlacementScope& operator=(const PlacementScope&) = delete;

private:
    World& m_world;
};

} // namespace engine
