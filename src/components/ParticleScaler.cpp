/*
 * Takes the current scale as prevScale at start, replacing any loaded value, and can multiply
 * trail widths.
 */
#include "src/components/ParticleScaler.h"

#include "platform/engine/render/Renderer.h"
#include "platform/engine/serial/TypeRegistry.h"

FLOORGLOW_REGISTER_COMPONENT(ParticleScaler, "ParticleScaler");

void ParticleScaler::Start() {
    prevScale = particleScale;
}

// Works on the current widths, so calls compound: factor 2 applied twice turns 0.5 into 2.
void ParticleScaler::ScaleTrailRenderers(float scaleFactor) {
    for (const auto& trail : GetComponentsInChildren<engine::TrailRenderer>()) {
        trail->startWidth *= scaleFactor;
        trail->endWidth *= scaleFactor;
    }
}
