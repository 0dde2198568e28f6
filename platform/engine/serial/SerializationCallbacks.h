// The two serialisation hooks. A component or a plain serialisable record that keeps data the
// serialiser cannot store (a hash dictionary, a cache) derives from this and converts between its
// live form and its persisted fields. The serialiser calls the hooks; nothing else should.
#pragma once

namespace engine {

class ISerializationCallbackReceiver {
public:
    // Called right before the serialiser reads this object's persisted fields to write them
    // (saving, and the first half of every copy such as instantiating a template).
    virtual void OnBeforeSerialize() = 0;
    // Called right after the serialiser has filled this object's persisted fields (loading a
    // scene or template, and the second half of every copy). Nested records get theirs first.
    virtual void OnAfterDeserialize() = 0;

protected:
    ~ISerializationCallbackReceiver() = default;
};

} // namespace engine
