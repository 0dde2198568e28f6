// Registered components for the template and scene tests: a dancer with persisted fields of many
// kinds, references inside and outside its tree and a dictionary-like record rebuilt by hooks;
// every moment and hook writes a line to the journal.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/serial/Archive.h"

#include <map>
#include <string>
#include <vector>

namespace enginetest {

std::vector<std::string>& Journal();

// Persisted as two parallel lists, live as a map: the shape of a serialisable dictionary.
struct Tally : engine::ISerializationCallbackReceiver {
    std::map<int, std::string> live;
    std::vector<int> keys;
    std::vector<std::string> values;

    void Serialize(engine::Archive& ar) {
        ar.Field("keys", keys);
        ar.Field("values", values);
    }
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;
};

enum class Step : std::int32_t { Walk = 0, Spin = 1, Jump = 7 };

class Dancer : public engine::Behaviour, public engine::ISerializationCallbackReceiver {
public:
    std::string title;
    int count = 0;
    float speed = 1.0f;
    Step step = Step::Walk;
    engine::Vector3 offset;
    engine::Color tint = engine::Color::white;
    std::vector<float> beats;
    engine::ObjectPtr<engine::GameObject> partner;
    engine::ObjectPtr<engine::Transform> anchor;
    engine::ObjectPtr<Dancer> lead;
    engine::ObjectPtr<engine::GameObject> stage;
    std::vector<engine::ObjectPtr<Dancer>> troupe;
    Tally tally;
    std::string cache; // not persisted

    void Serialize(engine::Archive& ar) {
        ar.Field("title", title);
        ar.Field("count", count);
        ar.Field("speed", speed);
        ar.Field("step", step);
        ar.Field("offset", offset);
        ar.Field("tint", tint);
        ar.Field("beats", beats);
        ar.Field("partner", partner);
        ar.Field("anchor", anchor);
        ar.Field("lead", lead);
        ar.Field("stage", stage);
        ar.Field("troupe", troupe);
        ar.Field("tally", tally);
    }
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
};

// Refuses to be made: a template that carries one fails halfway through its build.
class Exploding : public engine::Behaviour {
public:
    Exploding();
};

} // namespace enginetest
