// The base of everything the engine owns: scene objects, components and assets (textures, text
// assets, ...). The engine owns every Object; user code holds ObjectPtr handles, which read as
// missing once the object is destroyed (Destroy at the end of the frame, DestroyImmediate now).
#pragma once

#include "platform/engine/ObjectPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Editor visibility flags of an object. The headless engine only stores them.
enum class HideFlags : std::uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) noexcept {
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique among all objects made in this process; never reused.
    int GetInstanceID() const noexcept { return m_instanceId; }
    ObjectId Id() const noexcept { return m_id; }

    virtual const std::string& GetName() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    HideFlags GetHideFlags() const noexcept { return m_hideFlags; }
    void SetHideFlags(HideFlags flags) noexcept { m_hideFlags = flags; }

    // Destroys the object at the end of the current frame (the next frame when called between
    // frames); until then it stays usable. A missing handle is ignored.
    static void Destroy(ObjectPtr<Object> object);
    // Destroys the object now: its disable and destruction moments run inside this call and every
    // handle to it reads as missing afterwards.
    static void DestroyImmediate(ObjectPtr<Object> object);

    // The first component of type T on an active object of the loaded scenes (active scene first,
    // then the kept objects; roots in order, each tree self first, depth first). Defined in
    // GameObject.h.
    template <class T> static ObjectPtr<T> FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<ObjectPtr<T>> FindObjectsOfType(bool includeInactive = false);

    // Makes an asset object (anything that is neither a scene object nor a component) owned by
    // the running player. It lives until destroyed or until the player ends; scene loads leave it.
    template <class T, class... Args> static ObjectPtr<T> CreateAsset(Args&&... args) {
        static_assert(std::derived_from<T, Object>);
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = asset.get();
        AdoptAsset(std::move(asset));
        return ObjectPtr<T>(raw);
    }

protected:
    explicit Object(std::string name = {});

private:
    friend class World;
    static void AdoptAsset(std::unique_ptr<Object> asset);
    // Called once when the object is destroyed: its handles read as missing from then on.
    void Invalidate() noexcept;

    ObjectId m_id;
    int m_instanceId;
    // An asset's position in the World's asset list (-1 for other objects); kept by World.
    std::int32_t m_assetSlot = -1;
    HideFlags m_hideFlags = HideFlags::None;
    std::string m_name;
};

} // namespace engine
