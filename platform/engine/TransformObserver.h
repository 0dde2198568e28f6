// Told when the world pose of a watched transform may have changed: its own local pose, its
// parent, or the pose of any ancestor. The physics layer watches the transforms of its colliders
// this way so that queries see moves at once without re-reading every collider. Main thread.
#pragma once

#include <cstddef>

namespace engine {

class Transform;

class TransformObserver {
public:
    // Runs inside the setter that made the change; must not change transforms itself.
    virtual void OnTransformChanged(Transform& changed) noexcept = 0;

protected:
    ~TransformObserver() = default;
};

namespace detail {
// Observers registered on any transform; while none is, a pose change walks nothing.
inline std::size_t g_transformObserverCount = 0;
} // namespace detail

} // namespace engine
