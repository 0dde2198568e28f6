// A loaded scene: a name and its ordered root objects. The player has the active scene (where new
// objects go) and the scene of the objects kept across loads; loading a new scene destroys every
// object of the active one and replaces it.
#pragma once

#include "platform/engine/ObjectPtr.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const noexcept { return m_name; }
    std::size_t RootCount() const noexcept { return m_roots.size(); }
    std::vector<ObjectPtr<GameObject>> GetRootGameObjects() const;

    // Engine-side view of the roots, valid until the hierarchy next changes.
    const std::vector<Transform*>& Roots() const noexcept { return m_roots; }

private:
    friend class World;
    friend class Transform;
    std::string m_name;
    std::vector<Transform*> m_roots;
};

// The name of the scene that holds the objects kept across scene loads.
inline constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

} // namespace engine
