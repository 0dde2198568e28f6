/*
 * Holds an object template as a parsed document that the constructor checks once, so later readers
 * such as RootName can index into it directly. FromText parses the text first and leaves the
 * checking to the constructor.
 */
#include "platform/engine/serial/Prefab.h"

#include "platform/base/Errors.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/ObjectTree.h"

namespace engine {

Prefab::Prefab(std::string name, nlohmann::json document)
    : Object(std::move(name)), m_document(std::move(document)) {
    ObjectTree::Validate(m_document);
    // Validate accepts any number of roots, even none, while Instantiate returns just the first.
    if (m_document["objects"].size() != 1) {
        throw FormatException("An object template must hold exactly one root object; '" +
                              GetName() + "' holds " +
                              std::to_string(m_document["objects"].size()) + ".");
    }
}

ObjectPtr<Prefab> Prefab::FromText(std::string name, std::string_view text) {
    nlohmann::json document = JsonArchive::Parse(text);
    return Object::CreateAsset<Prefab>(std::move(name), std::move(document));
}

const std::string& Prefab::RootName() const {
    return m_document["objects"][0]["name"].get_ref<const std::string&>();
}

} // namespace engine
