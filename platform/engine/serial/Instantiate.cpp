/*
 * Copies a template by building its stored document, and a live object by writing it to a JSON
 * document in memory and building that again. Both routes end in ObjectTree::Build, which makes
 * and fills the new objects; the code here then renames the root and, for a live object without a
 * parent, carries over the world pose. Copies made from a component also pass through CopyTree.
 */
#include "platform/engine/serial/Instantiate.h"

#include "platform/base/Errors.h"
#include "platform/engine/World.h"
#include "platform/engine/serial/ObjectTree.h"

namespace engine {

namespace {

constexpr const char* kCloneSuffix = "(Clone)";

} // namespace

namespace detail {

void ThrowNullOriginal() {
    throw ArgumentException("The Object you want to instantiate is null.", "original");
}

Object* CopyTree(GameObject& original, Transform* parent, const Object& counterpartOf) {
    // One placement around the whole copy, so that the creation moments see the final name and
    // pose.
    PlacementScope placement;
    SerialContext written(ReferenceScope::Process, "copy of '" + original.GetName() + "'");
    const nlohmann::json document = ObjectTree::Write({&original}, written);
    // Reading gets a context of its own: the ids bound in it name the new objects, while those in
    // `written` name the originals.
    SerialContext read(ReferenceScope::Process, written.Source());
    std::vector<ObjectPtr<GameObject>> roots = ObjectTree::Build(document, read, parent);
    GameObject& copy = *roots.at(0);
    copy.SetName(original.GetName() + kCloneSuffix);
    if (parent == nullptr) {
        Transform& from = original.GetTransform();
        // The document holds only local poses, so the copy of a child would otherwise land
        // elsewhere once it is a root.
        copy.GetTransform().SetPosition(from.GetPosition());
        copy.GetTransform().SetRotation(from.GetRotation());
    }
    // Both contexts use the ids of one document: if the original component was written as 5, its
    // copy was bound as 5.
    return read.ResolveLocal(written.LocalIdOf(counterpartOf));
}

} // namespace detail

ObjectPtr<GameObject> Instantiate(const ObjectPtr<Prefab>& original,
                                  const ObjectPtr<Transform>& parent) {
    const Prefab* prefab = original.Get();
    if (prefab == nullptr) {
        detail::ThrowNullOriginal();
    }
    PlacementScope placement;
    SerialContext context(ReferenceScope::File, "template '" + prefab->GetName() + "'");
    if (prefab->GetAssetResolver()) {
        context.SetAssetResolver(prefab->GetAssetResolver());
    }
    std::vector<ObjectPtr<GameObject>> roots =
        ObjectTree::Build(prefab->Document(), context, parent.Get());
    GameObject& copy = *roots.at(0);
    // Build took the root's name from the document, so the suffix goes on that name and not on the
    // asset's.
    copy.SetName(copy.GetName() + kCloneSuffix);
    return roots[0];
}

ObjectPtr<GameObject> Instantiate(const ObjectPtr<GameObject>& original,
                                  const ObjectPtr<Transform>& parent) {
    GameObject* source = original.Get();
    if (source == nullptr) {
        detail::ThrowNullOriginal();
    }
    return ObjectPtr<GameObject>(
        static_cast<GameObject*>(detail::CopyTree(*source, parent.Get(), *source)));
}

} // namespace engine
