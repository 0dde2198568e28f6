// An asset bundle: a zip archive in which each entry is one asset, its type given by its
// extension (".png"/".jpg"/".jpeg": texture; ".prefab": object template; ".asset": data asset;
// anything else: text asset). Opened from a file, from a path inside the application package, or
// from bytes in memory (what bundle requests download); assets load on demand, each once, and
// stay until destroyed or until the bundle is unloaded with its objects. Used by the bundle
// loader, the launcher (code bundle, loading backgrounds) and local bundles. Main thread only.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Task.h"
#include "platform/io/Bytes.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace io {
class ZipArchive;
}

namespace engine {

class AssetBundle;

// An asynchronous load of one asset from a bundle: done at a later frame (at the start of the
// next frame's hooks), then Asset() holds what LoadAsset would have given. A default-made request
// is done and holds nothing. A task waits for it with `co_await request`. Copies share one load.
class AssetBundleRequest {
public:
    AssetBundleRequest() = default;

    bool IsDone() const noexcept;
    // 0 while loading, 1 when done.
    float Progress() const noexcept { return IsDone() ? 1.0f : 0.0f; }
    // The loaded asset; missing until done, and when nothing matched.
    ObjectPtr<Object> Asset() const noexcept;
    template <class T> ObjectPtr<T> Asset() const noexcept { return Asset().As<T>(); }

    struct State;

private:
    friend class AssetBundle;
    explicit AssetBundleRequest(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

Wait operator co_await(const AssetBundleRequest& request);

class AssetBundle final : public Object {
public:
    // Opens a bundle file: a plain path, or an in-package path "jar:file://<package>!/<entry>"
    // (the form of the streaming assets folder on a device). A missing file, or one that is not a
    // bundle, gives a missing handle and an error line "Cannot open asset bundle '<path>': ...".
    static ObjectPtr<AssetBundle> LoadFromFile(const std::string& path);
    // The same for bytes in memory (the bundle keeps them).
    static ObjectPtr<AssetBundle> LoadFromMemory(io::Bytes bytes);
    // Without the error line: `error` tells why the handle is missing.
    static ObjectPtr<AssetBundle> TryLoadFromFile(const std::string& path, std::string& error);
    static ObjectPtr<AssetBundle> TryLoadFromMemory(io::Bytes bytes, std::string label,
                                                    std::string& error);

    // Made through the Load functions; `label` names the bundle in messages.
    AssetBundle(std::unique_ptr<io::ZipArchive> archive, std::string label);
    ~AssetBundle() override;

    // The entry names as stored, in archive order.
    const std::vector<std::string>& GetAllAssetNames() const;
    bool Contains(std::string_view name) const;

    // The first asset that the name names and that is of type T (any type for Object). A name
    // matches an entry, without regard to case, as the entry's full name, its full name without
    // the extension, its file name, or its file name without the extension ("HotFix.dll.bytes",
    // "BG_Loading_1", "ui/Shop"); a full-name match wins over the others. Missing when nothing
    // matches, or the entry's data is damaged (logged). Loading the same entry again gives the
    // same object while it lives. The asset's name is the entry's file name without extension.
    ObjectPtr<Object> LoadAsset(std::string_view name) { return Load(name, &Accept<Object>); }
    template <class T> ObjectPtr<T> LoadAsset(std::string_view name) {
        return Load(name, &Accept<T>).template As<T>();
    }

    // Every asset (of type T), in archive order; damaged entries are left out (logged).
    std::vector<ObjectPtr<Object>> LoadAllAssets() { return LoadAll(&Accept<Object>); }
    template <class T> std::vector<ObjectPtr<T>> LoadAllAssets() {
        std::vector<ObjectPtr<T>> typed;
        for (const auto& asset : LoadAll(&Accept<T>))
            typed.push_back(asset.template As<T>());
        return typed;
    }

    // LoadAsset at a later frame. Throws InvalidOperationException when no player runs.
    AssetBundleRequest LoadAssetAsync(std::string name) {
        return LoadAsync(std::move(name), &Accept<Object>);
    }
    template <class T> AssetBundleRequest LoadAssetAsync(std::string name) {
        return LoadAsync(std::move(name), &Accept<T>);
    }

    // Closes the bundle: this handle (and every other) reads as missing afterwards. With
    // `unloadAllLoadedObjects` every asset loaded from it is destroyed now; without, they stay
    // usable. Pending asynchronous loads end with nothing.
    void Unload(bool unloadAllLoadedObjects);

    // The raw bytes of an entry (by its exact stored name), for checks over the bundle's
    // content. Throws KeyNotFoundException for an unknown name, IOException for damaged data
    // and for an entry past MaxInflatedBytes(). May run on any thread while the bundle is
    // loaded; reads run in parallel.
    io::Bytes ReadEntry(std::string_view entryName) const;

    // The archive the bundle reads, shared so that a check on another thread keeps it alive
    // after the bundle is unloaded (its reads are safe from any thread).
    std::shared_ptr<const io::ZipArchive> Archive() const noexcept { return m_archive; }

    // Bytes that the entries of one bundle may inflate to (default 256 MiB). Bundles come from
    // outside: an entry that would inflate past it fails to load (reading stops at the bound,
    // whatever the archive claims), and the code-bundle verification refuses a bundle whose
    // entries together pass it. Any thread may read it; set it before bundles are read.
    static std::uint64_t MaxInflatedBytes() noexcept;
    static void SetMaxInflatedBytes(std::uint64_t bytes) noexcept;

private:
    using Filter = bool (*)(const Object&);
    template <class T> static bool Accept(const Object& object) {
        if constexpr (std::same_as<T, Object>)
            return true;
        else
            return dynamic_cast<const T*>(&object) != nullptr;
    }
    static ObjectPtr<AssetBundle> Adopt(std::unique_ptr<io::ZipArchive> archive, std::string label);

    ObjectPtr<Object> Load(std::string_view name, Filter accept);
    std::vector<ObjectPtr<Object>> LoadAll(Filter accept);
    AssetBundleRequest LoadAsync(std::string name, Filter accept);
    // The entry's asset, made on first use; missing when its data does not decode.
    ObjectPtr<Object> LoadEntry(std::size_t index);

    // Completes the asynchronous loads asked for before this frame (a frame hook).
    static void RunPendingLoads();

    // Entries (positions, in archive order) by lower-cased name: by full name, and by the
    // shorter names (without extension, file name, file name without extension).
    using NameIndex = std::unordered_map<std::string, std::vector<std::size_t>>;
    const std::vector<std::size_t>* Lookup(const NameIndex& index, std::string_view name) const;
    // Builds both indexes at the first lookup: a bundle read only as a whole never needs them.
    void BuildNameIndexes() const;

    std::shared_ptr<const io::ZipArchive> m_archive;
    std::vector<ObjectPtr<Object>> m_loaded; // per entry: the asset made from it, if any
    mutable NameIndex m_byFullName;
    mutable NameIndex m_byShortName;
    mutable bool m_indexed = false;
};

} // namespace engine
