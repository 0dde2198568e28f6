/*
 * Owns the game objects and assets, and runs the moments of behaviours as objects are made, moved,
 * switched and destroyed. Sync brings one behaviour in line with its enabled flag and its object's
 * activity; attaching, activity changes and the end of a placement lead to it. Destruction runs
 * the hooks first, then invalidates the objects and parks them in m_destroyed, and FreeDestroyed
 * releases the memory later. Hooks can re-enter this class, so state is updated before a hook is
 * called, and loops that hooks could upset work on snapshots of ids.
 */
#include "platform/engine/World.h"

#include "platform/base/Errors.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

#include <algorithm>

namespace engine {

namespace {
World* s_current = nullptr;

// Self first, depth first.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // Adding the parent first means that hooks driven from this list reach a parent before its
    // children.
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        CollectSubtree(child->GetGameObject(), out);
    }
}
} // namespace

World::World()
    : m_activeScene(std::make_unique<Scene>("Untitled")),
      m_keptScene(std::make_unique<Scene>(kKeptSceneName)), m_previous(s_current) {
    // Worlds nest like a stack: the destructor restores the one saved in m_previous, so they must
    // end in reverse order of creation.
    s_current = this;
}

World::~World() {
    // Everything still alive gets its disable and destruction moments, as on quitting. A
    // destruction hook may make new objects (a host made again on use); a few more passes take
    // those too, and whatever is left after them is freed without moments.
    for (int pass = 0; pass < 4 && !m_objects.empty(); ++pass) {
        DestroyAllIn(*m_activeScene);
        DestroyAllIn(*m_keptScene);
    }
    for (auto& asset : m_assets) {
        // DestroyNow leaves null slots behind until it compacts the list.
        if (asset) {
            asset->Invalidate();
            m_destroyed.push_back(std::move(asset));
        }
    }
    m_assets.clear();
    // Must come before s_current is restored, so that destructors which use the current world
    // still find this one.
    FreeDestroyed();
    s_current = m_previous;
}

World* World::Current() noexcept {
    return s_current;
}

World& World::Require() {
    if (s_current == nullptr) {
        throw InvalidOperationException("No engine player is running.");
    }
    return *s_current;
}

void World::CallHook(Behaviour& behaviour, void (Behaviour::*hook)()) {
    // A throwing hook is logged and goes no further, so the remaining behaviours still get their
    // moments and the caller's bookkeeping is completed.
    try {
        (behaviour.*hook)();
    } catch (...) {
        Log::CurrentException();
    }
}

// ---- ownership ----

GameObject& World::NewGameObject(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    std::unique_ptr<Transform> transform(new Transform());
    transform->m_gameObject = object.get();
    transform->m_transform = transform.get();
    object->m_transform = transform.get();
    // The transform is the first component, and ReplaceTransform relies on finding it at the
    // front.
    object->m_components.push_back(std::move(transform));
    object->m_scene = m_activeScene.get();
    m_activeScene->m_roots.push_back(object->m_transform);
    // The object's index in m_objects, which lets DestroyGameObject remove it without a search. It
    // must be updated whenever the object changes slot.
    object->m_worldSlot = static_cast<std::int32_t>(m_objects.size());
    m_objects.push_back(std::move(object));
    return *m_objects.back();
}

void World::AttachComponent(GameObject& object, std::unique_ptr<Component> component) {
    if (object.m_destroying) {
        throw InvalidOperationException("Cannot add a component to '" + object.GetName() +
                                        "': the object is being destroyed.");
    }
    component->m_gameObject = &object;
    component->m_transform = object.m_transform;
    Component* raw = component.get();
    object.m_components.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
        // During a placement the moments wait for EndPlacement, so Awake runs when the whole group
        // has been built. Otherwise Awake and OnEnable can run before this call returns.
        if (m_placementDepth > 0) {
            behaviour->m_placementPending = true;
            m_placed.push_back(behaviour->Id());
        } else {
            Sync(*behaviour);
        }
    }
}

void World::AdoptAsset(std::unique_ptr<Object> asset) {
    asset->m_assetSlot = static_cast<std::int32_t>(m_assets.size());
    m_assets.push_back(std::move(asset));
}

void World::QueueDestroy(Object& object) {
    // Keeps the id and not the pointer, because the object may be destroyed some other way before
    // the queue runs.
    m_destroyQueue.push_back(object.Id());
}

void World::RunQueuedDestroys() {
    // Index loop: destruction hooks may queue further objects, which go in this same pass.
    for (std::size_t i = 0; i < m_destroyQueue.size(); ++i) {
        // Copied out, because a hook may queue more objects and make the vector reallocate.
        const ObjectId id = m_destroyQueue[i];
        if (Object* object = ObjectRegistry::Resolve(id)) {
            DestroyNow(*object);
        }
    }
    m_destroyQueue.clear();
}

void World::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObject(*go);
        return;
    }
    // A Transform is also a Component, so this test has to come before the component branch.
    if (dynamic_cast<Transform*>(&object) != nullptr) {
        Log::Error("Destroying the Transform component is not permitted. Destroy the GameObject "
                   "instead.");
        return;
    }
    if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*component);
        return;
    }
    if (object.m_assetSlot < 0) {
        return;
    }
    // Constant time, so that unloading a bundle with its objects is linear in what it unloads.
    std::unique_ptr<Object>& slot = m_assets[static_cast<std::size_t>(object.m_assetSlot)];
    // A slot of -1 marks the asset as no longer owned, so destroying it again returns at the check
    // above.
    object.m_assetSlot = -1;
    slot->Invalidate();
    m_destroyed.push_back(std::move(slot));
    // Compacts once more than half of the slots are holes: with 5 slots, the third removal gives 3
    // * 2 > 5 and leaves 2. Every survivor's slot number is then rewritten, since erasing shifts
    // them.
    if (++m_assetHoles * 2 > m_assets.size()) {
        std::erase(m_assets, nullptr);
        for (std::size_t i = 0; i < m_assets.size(); ++i) {
            m_assets[i]->m_assetSlot = static_cast<std::int32_t>(i);
        }
        m_assetHoles = 0;
    }
}

void World::BeginDestroy(Behaviour& b) {
    // Set before the hook, so that a Sync triggered from inside OnDisable returns at once.
    b.m_destroying = true;
    m_tasks.StopAll(b);
    // OnDisable runs only for a behaviour whose enabled moment has begun, which pairs it with
    // OnEnable.
    if (b.m_enabledMoment) {
        b.m_enabledMoment = false;
        m_frame.RemoveEnabled(b);
        CallHook(b, &Behaviour::OnDisable);
    }
}

void World::DestroyGameObject(GameObject& root) {
    if (root.m_destroying) {
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // The whole subtree is marked before the first hook runs. From then on, a nested destroy of
    // one of these objects returns early and Reparent refuses to move them.
    for (GameObject* go : subtree) {
        go->m_destroying = true;
    }
    // Components cannot be added to or removed from these objects from now on, so the lists
    // below stay as they are while the hooks run.
    for (GameObject* go : subtree) {
        for (auto& c : go->m_components) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                BeginDestroy(*b);
            }
        }
    }
    // A second pass, so that OnDisable has run throughout the subtree before the first OnDestroy.
    for (GameObject* go : subtree) {
        for (auto& c : go->m_components) {
            c->m_destroying = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                m_frame.RemoveStartPending(*b);
                // A behaviour that never had Awake gets no OnDestroy either.
                if (b->m_awoken) {
                    CallHook(*b, &Behaviour::OnDestroy);
                }
            }
        }
    }
    // Comes after the hooks, so they still see the object in its place. Only the root is unlinked;
    // links inside the subtree stay.
    Detach(root.GetTransform());
    for (GameObject* go : subtree) {
        for (auto& c : go->m_components) {
            c->Invalidate();
            m_destroyed.push_back(std::move(c));
        }
        go->m_components.clear();
        go->Invalidate();
        // Swap-remove from the owner list.
        const auto slot = static_cast<std::size_t>(go->m_worldSlot);
        std::unique_ptr<GameObject> owned = std::move(m_objects[slot]);
        if (slot + 1 != m_objects.size()) {
            m_objects[slot] = std::move(m_objects.back());
            m_objects[slot]->m_worldSlot = static_cast<std::int32_t>(slot);
        }
        m_objects.pop_back();
        m_destroyed.push_back(std::move(owned));
    }
}

void World::DestroyComponent(Component& component) {
    // When the whole object is going, DestroyGameObject is walking this component list, so nothing
    // may be erased from it here.
    if (component.m_destroying || component.m_gameObject->m_destroying) {
        return;
    }
    component.m_destroying = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        BeginDestroy(*b);
        m_frame.RemoveStartPending(*b);
        if (b->m_awoken) {
            CallHook(*b, &Behaviour::OnDestroy);
        }
    }
    auto& list = component.m_gameObject->m_components;
    // Searched after the hooks, since they may have added or removed components.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        component.Invalidate();
        m_destroyed.push_back(std::move(*it));
        list.erase(it);
    }
}

void World::FreeDestroyed() noexcept {
    // Destructors may touch the engine again; free from a list of our own.
    while (!m_destroyed.empty()) {
        std::vector<std::unique_ptr<Object>> batch;
        batch.swap(m_destroyed);
        batch.clear();
    }
    // Retired scenes go last, because destroyed objects still hold a pointer to their scene.
    m_retiredScenes.clear();
}

// ---- moments ----

void World::Sync(Behaviour& b) {
    if (b.m_destroying || b.m_placementPending) {
        return;
    }
    GameObject& go = b.GetGameObject();
    if (!go.ActiveInHierarchy()) {
        // A deactivated object ends the tasks of all its behaviours, enabled or not.
        m_tasks.StopAll(b);
    } else if (!b.m_awoken) {
        b.m_awoken = true;
        CallHook(b, &Behaviour::Awake);
        // Awake may have destroyed this behaviour. Its memory remains in m_destroyed, so the flag
        // can still be read.
        if (b.m_destroying) {
            return;
        }
    }
    // Worked out only now, because Awake may have disabled the behaviour or deactivated its
    // object.
    const bool want = b.m_enabled && b.m_awoken && go.ActiveInHierarchy();
    if (want && !b.m_enabledMoment) {
        // Set before OnEnable, so that a nested Sync does not enable it twice, and one that finds
        // it disabled again can run OnDisable.
        b.m_enabledMoment = true;
        m_frame.AddEnabled(b);
        // Once started, a behaviour that is switched off and on again does not become
        // start-pending a second time.
        if (!b.m_started) {
            m_frame.AddStartPending(b);
        }
        CallHook(b, &Behaviour::OnEnable);
    } else if (!want && b.m_enabledMoment) {
        b.m_enabledMoment = false;
        m_frame.RemoveEnabled(b);
        m_tasks.StopAll(b);
        CallHook(b, &Behaviour::OnDisable);
    }
}

void World::ActivityChanged(GameObject& object) {
    // Collect first: the hooks may change the hierarchy while the moments run. Each behaviour is
    // then brought in line with the state at the moment its turn comes.
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<ObjectId> behaviours;
    for (GameObject* go : subtree) {
        for (auto& c : go->m_components) {
            if (dynamic_cast<Behaviour*>(c.get()) != nullptr) {
                behaviours.push_back(c->Id());
            }
        }
    }
    for (const ObjectId id : behaviours) {
        if (auto* b = static_cast<Behaviour*>(ObjectRegistry::Resolve(id))) {
            Sync(*b);
        }
    }
}

void World::EndPlacement() {
    // Placements nest, and only the outermost end goes on: at depth 2 this call just lowers the
    // count to 1.
    if (--m_placementDepth > 0) {
        return;
    }
    std::vector<ObjectId> placed;
    // Swapped out, so that a hook which opens a placement of its own fills a new list.
    placed.swap(m_placed);
    // Clears the pending flag on the whole group before the first Sync. Otherwise, a hook that
    // activates another placed object would have no effect on behaviours still marked pending.
    for (const ObjectId id : placed) {
        if (auto* b = static_cast<Behaviour*>(ObjectRegistry::Resolve(id))) {
            b->m_placementPending = false;
        }
    }
    for (const ObjectId id : placed) {
        if (auto* b = static_cast<Behaviour*>(ObjectRegistry::Resolve(id))) {
            Sync(*b);
        }
    }
}

// ---- hierarchy and scenes ----

void World::Detach(Transform& t) {
    // SiblingList reads m_parent, so the parent is cleared last. Afterwards the transform is in no
    // list, and a caller that keeps it must insert it into one.
    std::vector<Transform*>& siblings = t.SiblingList();
    auto it = std::find(siblings.begin(), siblings.end(), &t);
    if (it != siblings.end()) {
        siblings.erase(it);
    }
    t.m_parent = nullptr;
}

void World::SetSceneRecursive(Transform& t, Scene& scene) {
    t.GetGameObject().m_scene = &scene;
    for (Transform* child : t.m_children) {
        SetSceneRecursive(*child, scene);
    }
}

void World::Reparent(Transform& child, Transform* parent) {
    // The same parent, or null for a root, is no move and leaves the sibling order alone.
    if (parent == child.m_parent) {
        return;
    }
    if (parent != nullptr && (parent == &child || parent->IsChildOf(child))) {
        throw ArgumentException("A transform cannot become a child of itself or of one of its "
                                "descendants.",
                                "parent");
    }
    GameObject& go = child.GetGameObject();
    if (go.m_destroying || (parent != nullptr && parent->GetGameObject().m_destroying)) {
        return;
    }
    // Activity depends on the ancestors, so it has to be read before the move to be compared
    // afterwards.
    const bool wasActive = go.ActiveInHierarchy();
    Scene& scene = parent != nullptr ? parent->GetGameObject().GetScene() : go.GetScene();
    Detach(child);
    child.m_parent = parent;
    if (parent != nullptr) {
        parent->m_children.push_back(&child);
    } else {
        scene.m_roots.push_back(&child);
    }
    SetSceneRecursive(child, scene);
    // Checked only when links and scene pointers are complete, because the hooks may look at the
    // hierarchy.
    if (wasActive != go.ActiveInHierarchy()) {
        ActivityChanged(go);
    }
}

void World::ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement) {
    Transform& old = *object.m_transform;
    Transform* fresh = replacement.get();
    fresh->m_gameObject = &object;
    fresh->CopyFrom(old);
    fresh->m_parent = old.m_parent;
    fresh->m_children = std::move(old.m_children);
    old.m_children.clear();
    for (Transform* child : fresh->m_children) {
        child->m_parent = fresh;
    }
    // The old transform still has its parent and object here, so this finds the list that contains
    // it. Replacing the entry in place keeps the sibling index.
    std::vector<Transform*>& siblings = old.SiblingList();
    std::replace(siblings.begin(), siblings.end(), &old, fresh);
    object.m_transform = fresh;
    old.m_destroying = true;
    old.Invalidate();
    // Parking the old transform keeps `old` valid for the lines below.
    m_destroyed.push_back(std::move(object.m_components.front()));
    object.m_components.front() = std::move(replacement);
    // Code that still holds the old transform is led to the new one by this pointer.
    old.m_transform = fresh;
    for (const auto& component : object.m_components) {
        component->m_transform = fresh;
    }
}

void World::KeepAcrossLoads(GameObject& root) {
    Transform& t = root.GetTransform();
    if (t.m_parent != nullptr) {
        Log::Warning("KeepAcrossLoads only works for root objects: '" + root.GetName() +
                     "' has a parent.");
        return;
    }
    if (root.m_scene == m_keptScene.get()) {
        return;
    }
    // Must precede the scene change, because a root's list is found through the object's current
    // scene.
    Detach(t);
    m_keptScene->m_roots.push_back(&t);
    SetSceneRecursive(t, *m_keptScene);
}

void World::DestroyAllIn(Scene& scene) {
    // A snapshot: destruction hooks may add or remove roots meanwhile.
    std::vector<ObjectId> roots;
    for (Transform* t : scene.m_roots) {
        roots.push_back(t->GetGameObject().Id());
    }
    // A root that a hook has already destroyed no longer resolves and is skipped. One that a hook
    // has moved elsewhere is still destroyed.
    for (const ObjectId id : roots) {
        if (auto* go = static_cast<GameObject*>(ObjectRegistry::Resolve(id))) {
            DestroyGameObject(*go);
        }
    }
}

void World::LoadScene(std::string name, const std::function<void()>& build) {
    std::unique_ptr<Scene> old = std::move(m_activeScene);
    m_activeScene = std::make_unique<Scene>(std::move(name));
    // Objects that the destruction hooks create land in the new scene.
    DestroyAllIn(*old);
    // The old scene stays allocated until FreeDestroyed, since its destroyed objects still point
    // to it.
    m_retiredScenes.push_back(std::move(old));
    if (build) {
        BeginPlacement();
        try {
            build();
        } catch (...) {
            // A failed build must close the placement as well, or later behaviours would stay
            // pending. Those already attached get their moments before the error goes on to the
            // caller.
            EndPlacement();
            throw;
        }
        EndPlacement();
    }
}

void World::RequestSceneLoad(std::string name, std::function<void()> build) {
    m_sceneRequests.push_back(SceneRequest{std::move(name), std::move(build)});
}

void World::RunRequestedSceneLoads() {
    while (!m_sceneRequests.empty()) {
        std::vector<SceneRequest> requests;
        // Requests made while these loads run go into the emptied member list and are handled by
        // the next round of the outer loop.
        requests.swap(m_sceneRequests);
        for (SceneRequest& request : requests) {
            try {
                LoadScene(std::move(request.name), request.build);
            } catch (...) {
                // A load that throws is logged, and the requests after it still run.
                Log::CurrentException();
            }
        }
    }
}

} // namespace engine
