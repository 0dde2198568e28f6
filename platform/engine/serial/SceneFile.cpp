#include "platform/engine/serial/SceneFile.h"

#include "platform/engine/Player.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/ObjectTree.h"
#include "platform/io/File.h"

#include <memory>

namespace engine {

using nlohmann::json;

namespace {

void WriteDocument(json document, const std::string& path) {
    io::File::WriteAllText(path, document.dump(2) + "\n");
}

} // namespace

json SceneFile::Read(const std::string& path) {
    const std::string text = io::File::ReadAllText(path);
    json document;
    try {
        document = JsonArchive::Parse(text);
        ObjectTree::Validate(document);
    } catch (const FormatException& e) {
        throw FormatException(path + ": " + e.what());
    }
    return document;
}

std::string SceneFile::SceneName(const std::string& path, const json& document) {
    if (auto it = document.find("name"); it != document.end() && it->is_string()) {
        return it->get<std::string>();
    }
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (const char* suffix : {".json", ".scene"}) {
        const std::string_view s(suffix);
        if (name.size() > s.size() && name.ends_with(s)) {
            name.resize(name.size() - s.size());
        }
    }
    return name;
}

void SceneFile::Load(const std::string& path) {
    auto document = std::make_shared<const json>(Read(path));
    Player* player = Player::Current();
    if (player == nullptr) {
        throw InvalidOperationException("No engine player is running.");
    }
    player->LoadScene(SceneName(path, *document), [document, path] {
        SerialContext context(ReferenceScope::File, path);
        ObjectTree::Build(*document, context);
    });
}

std::vector<ObjectPtr<GameObject>> SceneFile::LoadAdditive(const std::string& path) {
    const json document = Read(path);
    SerialContext context(ReferenceScope::File, path);
    return ObjectTree::Build(document, context);
}

void SceneFile::Save(const Scene& scene, const std::string& path) {
    std::vector<GameObject*> roots;
    for (Transform* root : scene.Roots()) {
        roots.push_back(&root->GetGameObject());
    }
    SerialContext context(ReferenceScope::File, path);
    json document = ObjectTree::Write(roots, context);
    document["name"] = scene.GetName();
    WriteDocument(std::move(document), path);
}

void SceneFile::SaveTemplate(GameObject& root, const std::string& path) {
    SerialContext context(ReferenceScope::File, path);
    WriteDocument(ObjectTree::Write({&root}, context), path);
}

} // namespace engine
