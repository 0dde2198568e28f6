// Trees of scene objects as JSON documents: the one format of scene files, object-template files
// and the in-memory copy behind Instantiate (see platform/engine/SceneFormat.md). SceneFile,
// Prefab and Instantiate build on it; other code rarely needs it directly.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/serial/SerialContext.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

class ObjectTree {
public:
    // The format version this engine writes and reads.
    static constexpr int kVersion = 1;

    // Checks the shape of a document before anything is built: throws FormatException naming the
    // first problem (no "objects" list, an object without a name, a component without a type, a
    // repeated local id, a layer outside 0..31, nesting deeper than kMaxDepth, ...).
    static void Validate(const nlohmann::json& document);
    static constexpr int kMaxDepth = 512;

    // Builds the objects of a validated document: the roots go under `parent` (its scene), or to
    // the root of the active scene without one. Components count as placed: their creation and
    // enable moments run when the outermost PlacementScope ends (after the fields of every object
    // are read and their after-deserialisation hooks have run). Components of unregistered types
    // are skipped with a warning. Local ids of the data are bound in `context`.
    static std::vector<ObjectPtr<GameObject>>
    Build(const nlohmann::json& document, SerialContext& context, Transform* parent = nullptr);

    // Writes the trees under `roots` (each object's before-serialisation hooks run as its
    // components are written). Every object, transform and written component gets a local id in
    // `context`, so references between them are written as local references. Components whose
    // type is not registered are left out with a warning.
    static nlohmann::json Write(const std::vector<GameObject*>& roots, SerialContext& context);
};

} // namespace engine
