// How long a template copy takes: a UI-sized template (1 root, 40 children, each with a
// transform and one component of ten fields) instantiated from a template asset and from a live
// object, and one record's fields written to and read from JSON.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/ObjectTree.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Times copying a tree of 41 objects, once from a prefab built from JSON text and once from the
// live tree, and separately times a plain record going to JSON and back without any engine
// objects. Both copy benchmarks build the same tree, whose components hold plain values plus
// references to each other, so a copy has links to carry as well as data. SetUpOnce runs first in
// both, so the component type is registered before a tree is made. Each copy is destroyed inside
// the timed loop, so the figures cover copying and teardown together.
class Widget : public engine::Behaviour {
public:
    std::string label = "label";
    int depth = 3;
    float alpha = 1.0f;
    engine::Vector3 offset{1, 2, 3};
    engine::Color tint = engine::Color::white;
    std::vector<int> ids{1, 2, 3, 4};
    bool clip = true;
    double weight = 0.5;
    engine::ObjectPtr<engine::GameObject> target;
    engine::ObjectPtr<Widget> next;

    void Serialize(engine::Archive& ar) {
        ar.Field("label", label);
        ar.Field("depth", depth);
        ar.Field("alpha", alpha);
        ar.Field("offset", offset);
        ar.Field("tint", tint);
        ar.Field("ids", ids);
        ar.Field("clip", clip);
        ar.Field("weight", weight);
        ar.Field("target", target);
        ar.Field("next", next);
    }
};

constexpr int kChildren = 40;

// Every child's target is the root, and next links the components in creation order: the root's
// points to Child0's, that one to Child1's, up to Child39's, whose next stays null. The root's own
// target stays null too, which leaves 40 target and 40 next references inside the tree.
engine::ObjectPtr<engine::GameObject> MakeTree() {
    engine::ObjectPtr<engine::GameObject> root = engine::GameObject::Create("Window");
    engine::ObjectPtr<Widget> previous = root->AddComponent<Widget>();
    for (int i = 0; i < kChildren; ++i) {
        engine::ObjectPtr<engine::GameObject> child =
            engine::GameObject::Create("Child" + std::to_string(i));
        child->GetTransform().SetParent(engine::ObjectPtr<engine::Transform>(&root->GetTransform()),
                                        false);
        engine::ObjectPtr<Widget> widget = child->AddComponent<Widget>();
        widget->target = root;
        previous->next = widget;
        previous = widget;
    }
    return root;
}

void SetUpOnce() {
    // The library may call a benchmark function several times while it settles on an iteration
    // count; the static initialiser keeps the registration to one run per process.
    static const bool done = [] {
        engine::Log::SetEchoToStderr(false);
        engine::TypeRegistry::RegisterComponent<Widget>("Bench.Widget");
        return true;
    }();
    (void)done;
}

void BM_InstantiateTemplateAsset(benchmark::State& state) {
    SetUpOnce();
    engine::Player player;
    engine::ObjectPtr<engine::GameObject> original = MakeTree();
    engine::SerialContext context(engine::ReferenceScope::File, "bench");
    const nlohmann::json document = engine::ObjectTree::Write({original.Get()}, context);
    engine::ObjectPtr<engine::Prefab> prefab = engine::Prefab::FromText("Window", document.dump());
    for (auto _ : state) {
        engine::ObjectPtr<engine::GameObject> copy = engine::Instantiate(prefab);
        benchmark::DoNotOptimize(copy);
        // Clears away this pass's copy, so the world does not gain 41 objects per iteration and
        // slow down or grow as the run goes on.
        engine::Object::DestroyImmediate(copy);
        player.GetWorld().FreeDestroyed();
    }
    // Counts objects, not copies: 1,000 iterations report 41,000 items.
    state.SetItemsProcessed(state.iterations() * (kChildren + 1));
}
BENCHMARK(BM_InstantiateTemplateAsset);

void BM_InstantiateLiveObject(benchmark::State& state) {
    SetUpOnce();
    engine::Player player;
    engine::ObjectPtr<engine::GameObject> original = MakeTree();
    for (auto _ : state) {
        engine::ObjectPtr<engine::GameObject> copy = engine::Instantiate(original);
        benchmark::DoNotOptimize(copy);
        engine::Object::DestroyImmediate(copy);
        player.GetWorld().FreeDestroyed();
    }
    state.SetItemsProcessed(state.iterations() * (kChildren + 1));
}
BENCHMARK(BM_InstantiateLiveObject);

struct Row {
    int package = 2;
    std::string server = "http://127.0.0.1:8080/res";
    std::vector<float> values{1, 2, 3, 4, 5, 6, 7, 8};
    engine::Vector3 position{1, 2, 3};
    void Serialize(engine::Archive& ar) {
        ar.Field("package", package);
        ar.Field("server", server);
        ar.Field("values", values);
        ar.Field("position", position);
    }
};

void BM_RecordWriteRead(benchmark::State& state) {
    Row row;
    for (auto _ : state) {
        const nlohmann::json data = engine::JsonArchive::Write(row);
        // A fresh Row is built in each pass, so the timing includes constructing its default
        // string and vector.
        Row back;
        engine::JsonArchive::Read(data, back);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_RecordWriteRead);

} // namespace

BENCHMARK_MAIN();
