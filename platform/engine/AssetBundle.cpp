/*
 * Opens zip archives as bundles and turns their entries into assets on demand, keeping one slot
 * per entry so that a live asset is handed out again. A name is looked up in two lazily built
 * indexes, which give entry positions, and LoadEntry reads and decodes the entry at a position.
 * Asynchronous requests wait in a file-wide queue until the player's frame hook runs them through
 * the same Load. Unload drops the slots, so no load may follow it.
 */
#include "platform/engine/AssetBundle.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/AssetFiles.h"
#include "platform/engine/serial/Prefab.h"
#include "platform/io/PackageUrl.h"
#include "platform/io/StreamingAssets.h"
#include "platform/io/ZipArchive.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace engine {

// Shared by the queue and every copy of the request. RunPendingLoads fills in the asset before it
// sets done, so a finished request already shows its result.
struct AssetBundleRequest::State {
    ObjectPtr<AssetBundle> bundle;
    std::string name;
    bool (*accept)(const Object&) = nullptr;
    bool done = false;
    ObjectPtr<Object> asset;
};

namespace {

constexpr std::string_view kKind = "asset bundle";

std::atomic<std::uint64_t> s_maxInflatedBytes{256ull * 1024 * 1024};

std::string_view FileName(std::string_view entry) {
    const auto slash = entry.rfind('/');
    return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

// Drops the last extension of the file name part ("ui/Shop.prefab" -> "ui/Shop"); a leading
// dot ("a/.hidden") is no extension.
std::string_view WithoutExtension(std::string_view entry) {
    const auto dot = entry.rfind('.');
    const auto slash = entry.rfind('/');
    const auto start = slash == std::string_view::npos ? 0 : slash + 1;
    // A dot before the file name belongs to a folder: in "v1.2/readme" the dot is at 2 and the
    // name starts at 5, so the entry is returned whole.
    if (dot == std::string_view::npos || dot <= start)
        return entry;
    return entry.substr(0, dot);
}

// Loads waiting for the next frame, and the player whose frame hook completes them. The hook
// owns a Token; when the player drops its hooks, the token forgets the player.
std::vector<std::shared_ptr<AssetBundleRequest::State>> s_pending;
const Player* s_hookedPlayer = nullptr;

// Its lifetime stands for that of the hook. LoadAsync holds it in a shared_ptr, so copies of the
// hook function share one token and only the last one gone ends the registration.
struct Token {
    explicit Token(const Player& player) : player(&player) { s_hookedPlayer = &player; }
    ~Token() {
        // Another player may have been hooked since; its registration and queue must then stay.
        if (s_hookedPlayer == player) {
            s_hookedPlayer = nullptr;
            s_pending.clear(); // nothing is left to complete them
        }
    }
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    const Player* player;
};

} // namespace

// ---- requests ----

bool AssetBundleRequest::IsDone() const noexcept {
    // A request without state counts as done, so awaiting a default-made one does not wait for
    // ever.
    return !m_state || m_state->done;
}

ObjectPtr<Object> AssetBundleRequest::Asset() const noexcept {
    return m_state ? m_state->asset : ObjectPtr<Object>();
}

Wait operator co_await(const AssetBundleRequest& request) {
    // The lambda captures a copy of the request, which keeps the shared state alive while the task
    // waits, even if the caller's request was a temporary.
    return WaitUntil([request] { return request.IsDone(); });
}

void AssetBundle::RunPendingLoads() {
    // Loads asked for while these run (by code they trigger) wait for the next frame.
    auto batch = std::move(s_pending);
    // The queue must be empty before the loop: a load that queues another one appends to
    // s_pending, not to the batch being walked.
    s_pending.clear();
    for (const auto& state : batch) {
        if (AssetBundle* bundle = state->bundle.Get())
            state->asset = bundle->Load(state->name, state->accept);
        // Set even when the bundle is gone or nothing matched, since waiting tasks go on only once
        // this is true.
        state->done = true;
    }
}

AssetBundleRequest AssetBundle::LoadAsync(std::string name, Filter accept) {
    Player* player = Player::Current();
    if (!player)
        throw InvalidOperationException("Asynchronous asset loads need a running player.");
    // One hook per player is enough, as it serves the whole queue; it is added again only after
    // the player changes or drops its hooks.
    if (s_hookedPlayer != player) {
        auto token = std::make_shared<Token>(*player);
        player->AddFrameHook([token] { RunPendingLoads(); });
    }
    auto state = std::make_shared<AssetBundleRequest::State>();
    // A handle, not a raw pointer: if the bundle is unloaded before the next frame,
    // RunPendingLoads finds null and leaves the asset missing.
    state->bundle = ObjectPtr<AssetBundle>(this);
    state->name = std::move(name);
    state->accept = accept;
    s_pending.push_back(state);
    return AssetBundleRequest(std::move(state));
}

// ---- opening ----

AssetBundle::AssetBundle(std::unique_ptr<io::ZipArchive> archive, std::string label)
    : Object(std::move(label)), m_archive(std::move(archive)),
      m_loaded(m_archive->Entries().size()) {}

// For "ui/Shop.prefab" the full index gets "ui/shop.prefab" and the short one "ui/shop",
// "shop.prefab" and "shop". Positions are appended in ascending order, which gives Load its
// archive order.
void AssetBundle::BuildNameIndexes() const {
    m_indexed = true;
    const auto& entries = m_archive->Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i];
        m_byFullName[base::ToLowerAscii(entry)].push_back(i);
        // Its shorter names: the full name without the extension, the file name, the file name
        // without the extension; an entry is listed once per distinct one.
        const std::string forms[] = {base::ToLowerAscii(WithoutExtension(entry)),
                                     base::ToLowerAscii(FileName(entry)),
                                     base::ToLowerAscii(WithoutExtension(FileName(entry)))};
        // Skips a form equal to an earlier one or to the full name. "readme.txt" yields "readme",
        // "readme.txt" and "readme", of which only the first is listed.
        for (std::size_t f = 0; f < std::size(forms); ++f) {
            if (std::find(forms, forms + f, forms[f]) == forms + f &&
                forms[f] != base::ToLowerAscii(entry))
                m_byShortName[forms[f]].push_back(i);
        }
    }
}

AssetBundle::~AssetBundle() = default;

ObjectPtr<AssetBundle> AssetBundle::Adopt(std::unique_ptr<io::ZipArchive> archive,
                                          std::string label) {
    return Object::CreateAsset<AssetBundle>(std::move(archive), std::move(label));
}

ObjectPtr<AssetBundle> AssetBundle::TryLoadFromFile(const std::string& path, std::string& error) {
    try {
        // An in-package bundle is read whole into memory and opened from there; a plain path is
        // opened as a file. Only IOException becomes an error text, other exceptions reach the
        // caller.
        if (io::ParseJarUrl(path))
            return Adopt(io::ZipArchive::OpenMemory(io::ReadJarUrl(path), path, kKind),
                         std::string(FileName(path)));
        return Adopt(io::ZipArchive::OpenFile(path, kKind), std::string(FileName(path)));
    } catch (const IOException& e) {
        error = e.what();
        // A package that cannot be read names the package; say which bundle was wanted.
        if (error.find(path) == std::string::npos)
            error = "Cannot open asset bundle '" + path + "': " + error;
    }
    return {};
}

ObjectPtr<AssetBundle> AssetBundle::TryLoadFromMemory(io::Bytes bytes, std::string label,
                                                      std::string& error) {
    try {
        // The label is copied, not moved, into Adopt: the order in which arguments are evaluated
        // is unspecified, so a move could empty it before OpenMemory reads it.
        return Adopt(io::ZipArchive::OpenMemory(std::move(bytes), label, kKind), label);
    } catch (const IOException& e) {
        error = e.what();
    }
    return {};
}

ObjectPtr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::string error;
    auto bundle = TryLoadFromFile(path, error);
    if (!bundle)
        Log::Error(error);
    return bundle;
}

ObjectPtr<AssetBundle> AssetBundle::LoadFromMemory(io::Bytes bytes) {
    std::string error;
    auto bundle = TryLoadFromMemory(std::move(bytes), "<memory>", error);
    if (!bundle)
        Log::Error(error);
    return bundle;
}

// ---- content ----

const std::vector<std::string>& AssetBundle::GetAllAssetNames() const {
    return m_archive->Entries();
}

// Const, yet the first call fills the mutable indexes. They do not change after that, so the
// returned pointer stays valid while Load makes assets, even if that leads to further lookups.
const std::vector<std::size_t>* AssetBundle::Lookup(const NameIndex& index,
                                                    std::string_view name) const {
    if (!m_indexed)
        BuildNameIndexes();
    auto it = index.find(base::ToLowerAscii(name));
    return it == index.end() ? nullptr : &it->second;
}

// Looks at names only and decodes nothing, so an entry with damaged data still counts as
// contained.
bool AssetBundle::Contains(std::string_view name) const {
    return Lookup(m_byFullName, name) || Lookup(m_byShortName, name);
}

ObjectPtr<Object> AssetBundle::Load(std::string_view name, Filter accept) {
    // Full names first, then the shorter forms, each in archive order.
    for (const NameIndex* index : {&m_byFullName, &m_byShortName}) {
        const std::vector<std::size_t>* candidates = Lookup(*index, name);
        if (!candidates)
            continue;
        // Each candidate is loaded before its type is tested. If "Shop.png" precedes "Shop.prefab"
        // and a Prefab named "shop" is wanted, the texture is made first, rejected, and stays in
        // its slot.
        for (std::size_t i : *candidates) {
            ObjectPtr<Object> asset = LoadEntry(i);
            if (Object* object = asset.Get(); object && accept(*object))
                return asset;
        }
    }
    return {};
}

// Walks positions directly and so builds no name index. Assets of other types are made and kept in
// their slots too, though not returned.
std::vector<ObjectPtr<Object>> AssetBundle::LoadAll(Filter accept) {
    std::vector<ObjectPtr<Object>> assets;
    for (std::size_t i = 0; i < m_archive->Entries().size(); ++i) {
        ObjectPtr<Object> asset = LoadEntry(i);
        if (Object* object = asset.Get(); object && accept(*object))
            assets.push_back(asset);
    }
    return assets;
}

ObjectPtr<Object> AssetBundle::LoadEntry(std::size_t index) {
    // A slot whose asset was destroyed reads as empty, so the entry is decoded again. A failed
    // entry also leaves its slot empty, and the next request tries and logs again.
    if (m_loaded[index])
        return m_loaded[index];
    const std::string& entry = m_archive->Entries()[index];
    try {
        const io::Bytes bytes = m_archive->ReadBytes(index, MaxInflatedBytes());
        // Every entry is an asset: what no other kind claims is a text asset.
        AssetKind kind = AssetKindOf(entry);
        if (kind == AssetKind::Unknown)
            kind = AssetKind::Text;
        ObjectPtr<Object> asset =
            MakeAsset(kind, std::string(AssetStem(entry)), bytes, GetName() + "/" + entry);
        if (auto prefab = asset.As<Prefab>()) {
            // References by path name the assets beside the template in this bundle.
            prefab->SetAssetResolver(
                [bundle = ObjectPtr<AssetBundle>(this)](std::string_view path) -> Object* {
                    // The template can outlive the bundle when Unload keeps the loaded objects;
                    // its references then resolve to null.
                    AssetBundle* owner = bundle.Get();
                    return owner ? owner->LoadAsset(path).Get() : nullptr;
                });
        }
        m_loaded[index] = asset;
    } catch (const std::exception& e) {
        Log::Error("Cannot load asset '" + entry + "' from asset bundle '" + GetName() +
                   "': " + e.what());
        m_loaded[index].Reset();
    }
    return m_loaded[index];
}

// Uses only the archive, neither the slots nor the name indexes, which belong to the main thread.
io::Bytes AssetBundle::ReadEntry(std::string_view entryName) const {
    auto index = m_archive->Find(entryName);
    if (!index)
        throw KeyNotFoundException("The asset bundle '" + GetName() + "' has no entry '" +
                                   std::string(entryName) + "'.");
    return m_archive->ReadBytes(*index, MaxInflatedBytes());
}

std::uint64_t AssetBundle::MaxInflatedBytes() noexcept {
    // Relaxed order is enough: the number stands alone and announces no other data.
    return s_maxInflatedBytes.load(std::memory_order_relaxed);
}

void AssetBundle::SetMaxInflatedBytes(std::uint64_t bytes) noexcept {
    s_maxInflatedBytes.store(bytes, std::memory_order_relaxed);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects) {
        for (auto& asset : m_loaded) {
            if (asset)
                Object::DestroyImmediate(asset);
        }
    }
    // The archive still lists its entries while the slots are gone, so LoadEntry must not be
    // reached on this object from here on.
    m_loaded.clear();
    // Last: the object stays in memory until the frame ends, but reads as missing from now on.
    Object::DestroyImmediate(ObjectPtr<Object>(this));
}

} // namespace engine
