// A jagged lightning line between two transforms, redrawn every `updateInterval` seconds: the
// straight line is split at its middle, which is moved at random by up to half the displacement on
// each axis, and both halves again with half the displacement, until it falls below `detail`.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/serial/Archive.h"

#include <vector>

class UVChainLightning : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("detail", detail);
        ar.Field("displacement", displacement);
        ar.Field("target", target);
        ar.Field("start", start);
        ar.Field("yOffset", yOffset);
        ar.Field("_lineRender", _lineRender);
        ar.Field("updateInterval", updateInterval);
    }

    // Halvings at most, whatever detail says (a detail of 0 or less would never end): 4,096
    // segments.
    static constexpr int kMaxHalvings = 12;

    float detail = 1.0f;        // displacement below which a segment stays straight
    float displacement = 15.0f; // largest random offset of the first middle point
    engine::ObjectPtr<engine::Transform> target;
    engine::ObjectPtr<engine::Transform> start;
    float yOffset = 0.0f; // added to both ends' height
    engine::ObjectPtr<engine::LineRenderer> _lineRender;
    std::vector<engine::Vector3> _linePosList;
    float updateInterval = 0.05f; // seconds between redraws
    float lastUpdateTime = 0.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    void CollectLinPos(const engine::Vector3& startPos, const engine::Vector3& destPos,
                       float displace, int halvings = 0);
};
