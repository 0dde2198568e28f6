/*
 * Update gathers the line's points afresh at each redraw and hands them to the line renderer in
 * order from start to target. CollectLinPos adds only the first point of each final segment, so
 * Update must append the end point itself.
 */
#include "src/components/UVChainLightning.h"

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/serial/TypeRegistry.h"

FLOORGLOW_REGISTER_COMPONENT(UVChainLightning, "UVChainLightning");

using engine::Vector3;

void UVChainLightning::Awake() {
    _lineRender = GetComponent<engine::LineRenderer>();
    _linePosList.clear();
    lastUpdateTime = updateInterval; // the first frame draws
}

void UVChainLightning::Update() {
    lastUpdateTime += engine::Time::DeltaTime();
    if (lastUpdateTime < updateInterval)
        return;
    lastUpdateTime = 0.0f;
    // The timer is already reset here, so a first frame spent paused draws nothing until a full
    // interval has passed after resuming.
    if (engine::Time::TimeScale() == 0.0f)
        return; // frozen while paused
    _linePosList.clear();
    const Vector3 lift(0.0f, yOffset, 0.0f);
    // A transform that is not set puts its end at the origin, without the lift.
    const Vector3 startPos = start ? start->GetPosition() + lift : Vector3();
    const Vector3 destPos = target ? target->GetPosition() + lift : Vector3();
    CollectLinPos(startPos, destPos, displacement);
    _linePosList.push_back(destPos);
    _lineRender->SetPositionCount(static_cast<int>(_linePosList.size()));
    for (std::size_t i = 0; i < _linePosList.size(); ++i)
        _lineRender->SetPosition(static_cast<int>(i), _linePosList[i]);
}

void UVChainLightning::CollectLinPos(const Vector3& startPos, const Vector3& destPos,
                                     float displace, int halvings) {
    // With displacement 15 and detail 1 the values run 15, 7.5, 3.75, 1.875, 0.9375: four
    // halvings, 16 segments and 17 points.
    if (displace < detail || halvings >= kMaxHalvings) {
        _linePosList.push_back(startPos);
        return;
    }
    Vector3 mid = (startPos + destPos) / 2.0f;
    mid.x += (engine::Random::Value() - 0.5f) * displace;
    mid.y += (engine::Random::Value() - 0.5f) * displace;
    mid.z += (engine::Random::Value() - 0.5f) * displace;
    displace /= 2.0f;
    // The first half must be collected before the second to keep the points in order along the
    // line.
    CollectLinPos(startPos, mid, displace, halvings + 1);
    CollectLinPos(mid, destPos, displace, halvings + 1);
}
