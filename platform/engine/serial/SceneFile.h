// Scene and object-template files on disk (JSON, see platform/engine/SceneFormat.md): loading a
// scene into the running player, and writing scenes and templates (tools, content builders,
// tests). The player app loads its start scene through Load.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class SceneFile {
public:
    // Reads and checks the file now: IOException when it cannot be read, FormatException for
    // text that is not JSON or not an object tree. The running player then replaces its active
    // scene with the file's objects at the start of the next frame (objects kept across loads
    // stay); their components get the placed-in-scene moments. The scene's name is the
    // document's "name", else the file name without ".json" and ".scene" ("hello" for
    // "scenes/hello.scene.json").
    static void Load(const std::string& path);

    // Builds the file's objects into the active scene now, as placed objects, and returns the
    // roots (additive loading; also tests). Errors as for Load.
    static std::vector<ObjectPtr<GameObject>> LoadAdditive(const std::string& path);

    // Writes the roots of `scene`, with everything below them, to `path` (the folder must
    // exist; IOException otherwise). The document's "name" is the scene's name.
    static void Save(const Scene& scene, const std::string& path);
    // Writes one object with its children as an object-template file.
    static void SaveTemplate(GameObject& root, const std::string& path);

    // The file's checked document (errors as for Load).
    static nlohmann::json Read(const std::string& path);
    // The scene name Load gives the file's document.
    static std::string SceneName(const std::string& path, const nlohmann::json& document);
};

} // namespace engine
