// An object template as an asset: a checked object-tree document with exactly one root object,
// from which Instantiate builds copies. Loaded from the resources (".prefab" files), from asset
// bundles or from text; the launcher and the UI toolkit instantiate them.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/serial/SerialContext.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class Prefab final : public Object {
public:
    // Throws FormatException when the document is not an object tree with exactly one root.
    Prefab(std::string name, nlohmann::json document);

    // A new template asset from JSON text; throws FormatException ("Invalid JSON: ..." or the
    // shape problem) for bad text.
    static ObjectPtr<Prefab> FromText(std::string name, std::string_view text);

    const nlohmann::json& Document() const noexcept { return m_document; }
    // The root object's name in the template.
    const std::string& RootName() const;

    // Where the template's asset references are looked up on instantiation (default: the
    // resources). A bundle sets its own, so that a template finds the assets beside it.
    void SetAssetResolver(SerialContext::AssetResolver resolver) {
        m_resolver = std::move(resolver);
    }
    const SerialContext::AssetResolver& GetAssetResolver() const noexcept { return m_resolver; }

private:
    nlohmann::json m_document;
    SerialContext::AssetResolver m_resolver;
};

} // namespace engine
