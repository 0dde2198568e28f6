// A code image for the loader tests: defines a component and a data type and registers both.
// Built as a loadable module that links nothing; its engine symbols come from the test program.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/assets/ScriptableObject.h"
#include "platform/engine/serial/Archive.h"
#include "platform/runtime/ImageEntry.h"

#include <string>

namespace {

// Logs its persisted settings at its first frame and counts its frames in the object's name.
class SampleSpinner : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("speed", m_speed);
        ar.Field("label", m_label);
    }

protected:
    void Start() override {
        engine::Log::Info("SampleSpinner " + m_label + " speed " + std::to_string(m_speed));
    }
    void Update() override {
        GetGameObject().SetName(m_label + " frame " + std::to_string(++m_frames));
    }

private:
    int m_speed = 90;
    std::string m_label = "spinner";
    int m_frames = 0;
};

class SampleSettings : public engine::ScriptableObject {
public:
    void Serialize(engine::Archive& ar) { ar.Field("level", m_level); }

private:
    int m_level = 1;
};

} // namespace

FLOORGLOW_IMAGE_MAIN(context) {
    context.RegisterComponent<SampleSpinner>("SampleSpinner");
    context.RegisterData<SampleSettings>("SampleSettings");
}
