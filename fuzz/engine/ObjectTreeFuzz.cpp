// Fuzz target of the object-tree reader behind templates and scenes (template files come from
// downloaded bundles). The first input byte picks a mode:
// - raw: the rest is JSON text; the template reader must accept it or refuse it with a
//   FormatException, and an accepted template must instantiate without anything else failing;
// - model: the input drives a generator of object trees (names, ids that may repeat or dangle,
//   layers, rectangle transforms, components of a registered type and of unknown ones, fields
//   of every JSON kind); whatever is accepted is instantiated, written back and read again: the
//   second write must equal the first (the serialiser is stable after one pass).
// Any mismatch aborts.
#include "fuzz/common/JsonValues.h"
#include "platform/base/Errors.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/ObjectTree.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "object tree fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

struct Inner final : engine::ISerializationCallbackReceiver {
    std::vector<int> keys;
    std::vector<std::string> values;
    int rebuilt = 0;
    void Serialize(engine::Archive& ar) {
        ar.Field("keys", keys);
        ar.Field("values", values);
    }
    void OnBeforeSerialize() override {}
    void OnAfterDeserialize() override {
        if (keys.size() != values.size()) {
            throw engine::InvalidOperationException(
                "The count of keys doesn't match that of values");
        }
        rebuilt = static_cast<int>(keys.size());
    }
};

class FuzzComponent : public engine::Behaviour {
public:
    bool flag = false;
    std::int8_t small = 0;
    std::uint32_t count = 0;
    std::int64_t big = 0;
    float ratio = 0.0f;
    std::string text;
    engine::Vector3 offset;
    engine::Quaternion turn;
    std::vector<float> list;
    std::optional<std::string> maybe;
    Inner inner;
    std::vector<Inner> inners;
    engine::ObjectPtr<engine::GameObject> other;
    engine::ObjectPtr<engine::Transform> place;
    engine::ObjectPtr<FuzzComponent> peer;

    void Serialize(engine::Archive& ar) {
        ar.Field("flag", flag);
        ar.Field("small", small);
        ar.Field("count", count);
        ar.Field("big", big);
        ar.Field("ratio", ratio);
        ar.Field("text", text);
        ar.Field("offset", offset);
        ar.Field("turn", turn);
        ar.Field("list", list);
        ar.Field("maybe", maybe);
        ar.Field("inner", inner);
        ar.Field("inners", inners);
        ar.Field("other", other);
        ar.Field("place", place);
        ar.Field("peer", peer);
    }
};

const char* const kFieldNames[] = {"flag",   "small", "count", "big",    "ratio", "text",
                                   "offset", "turn",  "list",  "maybe",  "inner", "inners",
                                   "other",  "place", "peer",  "unknown"};

json Object(fuzz::Input& in, int depth) {
    json node = json::object();
    node["name"] = std::string(1, static_cast<char>('A' + in.Below(4)));
    if (in.Below(2) == 0) {
        node["id"] = in.Below(24);
    }
    if (in.Below(4) == 0) {
        node["active"] = in.Below(2) == 0;
    }
    if (in.Below(4) == 0) {
        node["layer"] = in.Below(40);
    }
    if (in.Below(2) == 0) {
        json transform = json::object();
        if (in.Below(3) == 0) {
            transform["type"] = "RectTransform";
        }
        if (in.Below(2) == 0) {
            transform["id"] = in.Below(24);
        }
        for (const char* key :
             {"localPosition", "localRotation", "localEulerAngles", "localScale", "pivot",
              "anchorMin", "anchorMax", "sizeDelta", "anchoredPosition"}) {
            if (in.Below(4) == 0) {
                transform[key] = fuzz::Value(in, 1);
            }
        }
        node["transform"] = transform;
    }
    json components = json::array();
    for (int i = in.Below(3); i > 0; --i) {
        json component{{"type", in.Below(4) == 0 ? "Fuzz.Unknown" : "Fuzz.Component"}};
        if (in.Below(2) == 0) {
            component["id"] = in.Below(24);
        }
        if (in.Below(4) == 0) {
            component["enabled"] = in.Below(2) == 0;
        }
        json fields = json::object();
        for (int f = in.Below(6); f > 0; --f) {
            fields[kFieldNames[in.Below(16)]] = fuzz::Value(in, 0);
        }
        component["fields"] = fields;
        components.push_back(component);
    }
    node["components"] = components;
    if (depth < 4) {
        json children = json::array();
        for (int i = in.Below(3); i > 0 && !in.Empty(); --i) {
            children.push_back(Object(in, depth + 1));
        }
        node["children"] = children;
    }
    return node;
}

// The copy's tree as this engine writes it, the root's name left out (each copy adds "(Clone)").
json Written(engine::GameObject& root) {
    engine::SerialContext context(engine::ReferenceScope::File, "fuzz");
    json document = engine::ObjectTree::Write({&root}, context);
    document["objects"][0].erase("name");
    return document;
}

void Check(const std::string& text) {
    engine::ObjectPtr<engine::Prefab> prefab;
    try {
        prefab = engine::Prefab::FromText("Fuzz", text);
    } catch (const engine::FormatException&) {
        return;
    }
    engine::ObjectPtr<engine::GameObject> first = engine::Instantiate(prefab);
    const json once = Written(*first);
    json again = once;
    again["objects"][0]["name"] = "Fuzz";
    engine::ObjectPtr<engine::Prefab> copy = engine::Prefab::FromText("Copy", again.dump());
    engine::ObjectPtr<engine::GameObject> second = engine::Instantiate(copy);
    const json twice = Written(*second);
    if (once != twice) {
        Fail("a written tree does not read back to itself:", once.dump() + "\n" + twice.dump());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        engine::Log::SetEchoToStderr(false);
        engine::TypeRegistry::RegisterComponent<FuzzComponent>("Fuzz.Component");
        return true;
    }();
    (void)registered;
    if (size == 0) {
        return 0;
    }
    engine::Player player;
    if (data[0] % 2 == 0) {
        Check(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        return 0;
    }
    fuzz::Input in(data + 1, size - 1);
    json document{{"objects", json::array({Object(in, 0)})}};
    Check(document.dump());
    return 0;
}
