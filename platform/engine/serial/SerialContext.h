// What one serialisation pass knows besides the fields: how references are written and read, and
// where warnings go. The scene/template reader and writer make one per file or copy; code that
// serialises a lone record (JSON helpers, data assets) can use a default one.
//
// References are written as
//   {"ref": n}        an object or component of the same tree (its local id n),
//   {"asset": "path"} an asset by resource path (files only),
//   {"instance": k}   any live object by its engine id (in-process copies only).
#pragma once

#include "platform/engine/ObjectPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Object;

enum class ReferenceScope {
    // The data goes to or comes from a file: references leave the tree only by resource path.
    File,
    // The data is a copy inside this process (instantiating a template): references outside the
    // copied tree keep naming the same objects.
    Process,
};

class SerialContext {
public:
    explicit SerialContext(ReferenceScope scope = ReferenceScope::File, std::string source = {});

    ReferenceScope Scope() const noexcept { return m_scope; }
    // Names the data in warnings (a file path, "copy of X").
    const std::string& Source() const noexcept { return m_source; }

    // ---- writing ----
    // Gives an object of the tree being written its local id.
    void AddLocal(const Object& object, std::int64_t localId);
    // The local id of an object of the tree, or -1.
    std::int64_t LocalIdOf(const Object& object) const noexcept;

    // ---- reading ----
    // Makes local id n stand for `object` in references of the data being read.
    void BindLocal(std::int64_t localId, const Object& object);
    Object* ResolveLocal(std::int64_t localId) const noexcept;

    // How asset references are found by path when reading, and how an asset's path is found when
    // writing to a file. Both default to the resources (Resources::Load / Resources::PathOf).
    using AssetResolver = std::function<Object*(std::string_view path)>;
    using AssetNamer = std::function<std::string(const Object& asset)>;
    void SetAssetResolver(AssetResolver resolver) { m_resolveAsset = std::move(resolver); }
    void SetAssetNamer(AssetNamer namer) { m_nameAsset = std::move(namer); }
    Object* ResolveAsset(std::string_view path) const;
    std::string NameAsset(const Object& asset) const;

    // Warnings of this pass go to the engine log as "<source>: <path>: <message>".
    void Warn(std::string_view path, std::string_view message) const;
    int WarningCount() const noexcept { return m_warnings; }

private:
    ReferenceScope m_scope;
    std::string m_source;
    std::unordered_map<ObjectId, std::int64_t> m_localIds;
    std::unordered_map<std::int64_t, ObjectId> m_localObjects;
    AssetResolver m_resolveAsset;
    AssetNamer m_nameAsset;
    mutable int m_warnings = 0;
};

} // namespace engine
