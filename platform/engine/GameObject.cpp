/*
 * Finds scene objects by path, switches them on and off, and passes messages to their behaviours.
 * Creating objects, attaching components, replacing a transform and reacting to activity changes
 * are handed to World. Each object stores only its own active flag; whether it is active in the
 * scene is worked out by walking up its parents on every query. Path searches use both forms to
 * leave out switched-off branches.
 */
#include "platform/engine/GameObject.h"

#include "platform/base/Errors.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

#include <array>
#include <string>

namespace engine {

namespace {

// Self first, depth first, skipping inactive subtrees: the first active object named `first`
// from which `rest` (possibly empty) leads to an active object.
Transform* FindFrom(Transform& t, std::string_view first, std::string_view rest) {
    GameObject& go = t.GetGameObject();
    // Testing only the object's own flag is enough here: the descent begins at a root and stops at
    // the first inactive object, so the parents have already passed.
    if (!go.ActiveSelf()) {
        return nullptr;
    }
    if (go.GetName() == first) {
        if (rest.empty()) {
            return &t;
        }
        ObjectPtr<Transform> found = t.Find(rest);
        // The rest of the path may lead below a switched-off object, so the whole chain is tested.
        // A failed match falls through to the children: with one A nested under another, "A/B" can
        // still match through the lower one.
        if (found && found->GetGameObject().ActiveInHierarchy()) {
            return found.Get();
        }
    }
    for (Transform* child : t.Children()) {
        if (Transform* found = FindFrom(*child, first, rest)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

namespace detail {
std::vector<Scene*> LoadedScenes() {
    World& world = World::Require();
    return {&world.ActiveScene(), &world.KeptScene()};
}
const std::vector<Transform*>& SceneRoots(const Scene& scene) noexcept {
    return scene.Roots();
}
} // namespace detail

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

ObjectPtr<GameObject> GameObject::Create(std::string name) {
    return ObjectPtr<GameObject>(&World::Require().NewGameObject(std::move(name)));
}

ObjectPtr<GameObject> GameObject::Find(std::string_view path) {
    World& world = World::Require();
    const bool rooted = !path.empty() && path.front() == '/';
    if (rooted) {
        path.remove_prefix(1);
    }
    if (path.empty()) {
        return {};
    }
    // "A/B/C" gives first "A" and rest "B/C". Without a slash, find returns npos, so substr takes
    // the whole text and rest stays empty. A trailing slash, as in "A/", also leaves rest empty
    // and matches like "A".
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
        for (Transform* root : scene->Roots()) {
            if (rooted) {
                GameObject& go = root->GetGameObject();
                if (!go.ActiveSelf() || go.GetName() != first) {
                    continue;
                }
                ObjectPtr<Transform> found =
                    rest.empty() ? ObjectPtr<Transform>(root) : root->Find(rest);
                // A miss goes on to the next root, since several roots may share a name.
                if (found && found->GetGameObject().ActiveInHierarchy()) {
                    return ObjectPtr<GameObject>(&found->GetGameObject());
                }
            } else if (Transform* found = FindFrom(*root, first, rest)) {
                return ObjectPtr<GameObject>(&found->GetGameObject());
            }
        }
    }
    return {};
}

void GameObject::KeepAcrossLoads(ObjectPtr<GameObject> object) {
    if (object) {
        World::Require().KeepAcrossLoads(*object);
    }
}

bool GameObject::ActiveInHierarchy() const noexcept {
    for (const Transform* t = m_transform; t != nullptr; t = t->ParentTransform()) {
        if (!t->GetGameObject().m_activeSelf) {
            return false;
        }
    }
    return true;
}

bool GameObject::IsKeptAcrossLoads() const noexcept {
    // A missing world is an expected case here and simply answers false.
    const World* world = World::Current();
    return world != nullptr && m_scene == &const_cast<World*>(world)->KeptScene();
}

void GameObject::SetActive(bool active) {
    if (active == m_activeSelf || m_destroying) {
        return;
    }
    const bool parentActive = m_transform->ParentTransform() == nullptr ||
                              m_transform->ParentTransform()->GetGameObject().ActiveInHierarchy();
    m_activeSelf = active;
    // Under an inactive parent the object stays inactive in the scene whatever its flag says, so
    // only the flag is stored. It is stored before World is told, so ActiveInHierarchy already
    // gives the new answer during that call.
    if (parentActive) {
        World::Require().ActivityChanged(*this);
    }
}

void GameObject::SetLayer(int layer) {
    // Layers are bit positions in the 32-bit LayerMask, so 31 is the last that fits; 32 throws and
    // leaves the old layer in place.
    if (layer < 0 || layer > 31) {
        throw ArgumentOutOfRangeException(
            "layer", "A game object can only be in one layer. The layer needs to be in the range "
                     "[0...31]");
    }
    m_layer = layer;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    World::Require().AttachComponent(*this, std::move(component));
}

ObjectPtr<RectTransform> GameObject::UseRectTransform() {
    if (auto* rect = dynamic_cast<RectTransform*>(m_transform)) {
        return ObjectPtr<RectTransform>(rect);
    }
    if (m_destroying) {
        throw InvalidOperationException("Cannot add a component to '" + GetName() +
                                        "': the object is being destroyed.");
    }
    std::unique_ptr<RectTransform> rect(new RectTransform());
    // The move below empties rect, so the pointer for the returned handle is taken first.
    RectTransform* raw = rect.get();
    World::Require().ReplaceTransform(*this, std::move(rect));
    return ObjectPtr<RectTransform>(raw);
}

void GameObject::SendMessage(std::string_view name, SendMessageOptions options) {
    // Collect first: a receiver may add or destroy components of this object. Objects rarely
    // carry more receivers than the inline room, so a per-frame message allocates nothing.
    constexpr std::size_t kInlineReceivers = 16;
    std::array<ObjectPtr<Behaviour>, kInlineReceivers> inlineReceivers;
    std::vector<ObjectPtr<Behaviour>> moreReceivers;
    std::size_t count = 0;
    for (const auto& c : m_components) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && b->HasMethod(name)) {
            if (count < kInlineReceivers) {
                inlineReceivers[count] = ObjectPtr<Behaviour>(b);
            } else {
                moreReceivers.emplace_back(b);
            }
            // The count spans both stores: with 18 receivers, 0 to 15 sit in the array, and 16 and
            // 17 are moreReceivers[0] and [1].
            ++count;
        }
    }
    if (count == 0) {
        if (options == SendMessageOptions::RequireReceiver) {
            Log::Error("SendMessage " + std::string(name) + " has no receiver!");
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const ObjectPtr<Behaviour>& receiver =
            i < kInlineReceivers ? inlineReceivers[i] : moreReceivers[i - kInlineReceivers];
        // An earlier receiver may have destroyed this one; its handle then reads as null and the
        // call is skipped. Behaviours added meanwhile were not collected and miss this message.
        if (Behaviour* b = receiver.Get()) {
            b->CallMethod(name);
        }
    }
}

} // namespace engine
