// The settings records of a moving platform (PlatformMover): its two ends, its spin and how it
// starts. Made by the scene data; persisted by these field names.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/serial/Archive.h"

enum class MoverDetailsEasingType { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };

// Declared with the platform; nothing uses it.
enum class PlatformMoverState {
    WaitingAtStart = 0,
    WaitingAtDestination = 1,
    MovingTo = 2,
    MovingFrom = 3
};

struct PlatformMoverLocationDetails {
    bool toggleOnly = false;           // at this end, wait for a toggle instead of a time
    float waitTime = 1.0f;             // seconds to wait at this end (scaled time)
    float timeToNextTargetTime = 1.0f; // seconds the leg leaving this end takes
    MoverDetailsEasingType easingToNextTarget = MoverDetailsEasingType::EaseInOut;
    engine::Vector3 positon;     // the end's world position, filled when enabled
    engine::Quaternion rotation; // the end's world rotation, filled when enabled

    void Serialize(engine::Archive& ar) {
        ar.Field("toggleOnly", toggleOnly);
        ar.Field("waitTime", waitTime);
        ar.Field("timeToNextTargetTime", timeToNextTargetTime);
        ar.Field("easingToNextTarget", easingToNextTarget);
        ar.Field("positon", positon);
        ar.Field("rotation", rotation);
    }
};

struct MoverDetailsSpin {
    bool isSpinToTarget = false;                    // spin while travelling
    float spinRevolutions = 0.0f;                   // turns per start-to-target leg
    engine::Vector3 spinAxis = engine::Vector3::up; // in the platform's own space

    void Serialize(engine::Archive& ar) {
        ar.Field("isSpinToTarget", isSpinToTarget);
        ar.Field("spinRevolutions", spinRevolutions);
        ar.Field("spinAxis", spinAxis);
    }
};

struct MoverDetails {
    bool isWaitFirstTime = false;       // wait at the start before the very first leg
    bool isRandomStartPosition = false; // kept with the settings; nothing reads it
    PlatformMoverLocationDetails start;
    PlatformMoverLocationDetails target;
    MoverDetailsSpin spin;

    void Serialize(engine::Archive& ar) {
        ar.Field("isWaitFirstTime", isWaitFirstTime);
        ar.Field("isRandomStartPosition", isRandomStartPosition);
        ar.Field("start", start);
        ar.Field("target", target);
        ar.Field("spin", spin);
    }
};

// Holds a platform's settings on an object of their own; no behaviour.
class MoverDetailsContainer : public engine::Behaviour {
public:
    MoverDetails details;
    void Serialize(engine::Archive& ar) { ar.Field("details", details); }
};
