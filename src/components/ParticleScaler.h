// Holds an effect's particle scale. In this build only the trails scale (ScaleTrailRenderers,
// which nothing calls yet); the particle-system steps do nothing.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/serial/Archive.h"

class ParticleScaler : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("particleScale", particleScale);
        ar.Field("alsoScaleGameobject", alsoScaleGameobject);
        ar.Field("prevScale", prevScale);
    }

    float particleScale = 1.0f;
    bool alsoScaleGameobject = true;
    float prevScale = 0.0f;

protected:
    void Start() override;

private:
    friend struct ParticleScalerTestAccess;
    void ScaleShurikenSystems(float /*scaleFactor*/) {}
    void ScaleLegacySystems(float /*scaleFactor*/) {}
    // Multiplies the start and end width of every trail on the object and its active children.
    void ScaleTrailRenderers(float scaleFactor);
};
