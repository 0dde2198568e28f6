/*
 * Picks an asset kind from a file name's extension and builds the matching engine object from the
 * file's bytes. Callers such as Resources::LoadMatching get the kind from AssetKindOf first, then
 * pass it to MakeAsset with the name and the bytes. MakeAsset hands the work to the class for that
 * kind, or to MakeData for data assets, whose type is named inside the JSON. Format errors from
 * these branches meet in one catch, which puts the source in front of the message.
 */
#include "platform/engine/assets/AssetFiles.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/Prefab.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

// A view, not a copy: it is valid only as long as the caller's buffer.
std::string_view TextOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

ObjectPtr<Object> MakeData(std::string name, std::span<const std::uint8_t> bytes,
                           const std::string& source) {
    const nlohmann::json document = JsonArchive::Parse(TextOf(bytes));
    // For JSON that is not an object, such as [1, 2], this becomes end(), and the test below
    // throws before `type` is dereferenced.
    const auto type = document.is_object() ? document.find("type") : document.end();
    if (!document.is_object() || type == document.end() || !type->is_string()) {
        throw FormatException("a data asset must be a JSON object with a \"type\" name");
    }
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
    // A name registered as another kind is refused like an unknown one: "Mesh" passes, the
    // component "MeshFilter" does not.
    if (info == nullptr || info->kind != TypeRegistry::Kind::DataObject) {
        throw FormatException("no data-object type named " + type->dump() + " is registered");
    }
    // Stands in for missing "fields", so the type's serialize function still runs, on an empty
    // object.
    static const nlohmann::json kNoFields = nlohmann::json::object();
    const auto fields = document.find("fields");
    if (fields != document.end() && !fields->is_object()) {
        throw FormatException("\"fields\" must be a JSON object");
    }
    Object& asset = info->createData();
    asset.SetName(std::move(name));
    SerialContext context(ReferenceScope::File, source);
    JsonArchive::ReadWith(fields != document.end() ? *fields : kNoFields, context,
                          [&](Archive& ar) { info->serialize(asset, ar); });
    return ObjectPtr<Object>(&asset);
}

} // namespace

AssetKind AssetKindOf(std::string_view fileName) noexcept {
    // A dot in a folder name does no harm: "v1.txt/readme" gives "txt/readme", which matches no
    // kind.
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string_view::npos) {
        return AssetKind::Unknown;
    }
    const std::string ext = base::ToLowerAscii(fileName.substr(dot + 1));
    if (ext == "prefab") {
        return AssetKind::Template;
    }
    if (ext == "png" || ext == "jpg" || ext == "jpeg") {
        return AssetKind::Texture;
    }
    if (ext == "asset") {
        return AssetKind::Data;
    }
    if (ext == "anim") {
        return AssetKind::Clip;
    }
    // Entries must be lower case, because `ext` was lowered above.
    static const char* const kText[] = {"txt",  "bytes", "json", "lua", "u",   "xml", "csv",
                                        "html", "htm",   "yaml", "md",  "fnt", "tsv"};
    for (const char* text : kText) {
        if (ext == text) {
            return AssetKind::Text;
        }
    }
    return AssetKind::Unknown;
}

std::string_view AssetStem(std::string_view fileName) noexcept {
    const std::size_t slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos) {
        fileName.remove_prefix(slash + 1);
    }
    const std::size_t dot = fileName.find_last_of('.');
    // A dot at index 0 is part of the name: ".txt" stays ".txt", while "UI/a.b.txt" gives "a.b".
    return dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

ObjectPtr<Object> MakeAsset(AssetKind kind, std::string name, std::span<const std::uint8_t> bytes,
                            const std::string& source) {
    try {
        switch (kind) {
        case AssetKind::Template:
            return Prefab::FromText(std::move(name), TextOf(bytes));
        case AssetKind::Text:
            return Object::CreateAsset<TextAsset>(
                std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        case AssetKind::Texture: {
            ObjectPtr<Texture2D> texture = Object::CreateAsset<Texture2D>(0, 0, std::move(name));
            if (!texture->LoadImage(bytes)) {
                // Copied first, because LastError returns a reference to text that later image
                // loads on this thread change.
                const std::string why = Texture2D::LastError();
                Object::DestroyImmediate(texture);
                throw FormatException(why);
            }
            return texture;
        }
        case AssetKind::Data:
            return MakeData(std::move(name), bytes, source);
        case AssetKind::Clip:
            return AnimationClip::FromText(std::move(name), TextOf(bytes));
        case AssetKind::Unknown:
            break;
        }
    } catch (const FormatException& e) {
        // Other exception types pass through without the prefix.
        throw FormatException(source + ": " + e.what());
    }
    throw ArgumentException("The asset kind is unknown.", "kind");
}

} // namespace engine
