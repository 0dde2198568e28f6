// Effect components that show and hide objects on a timer, through delayed calls of their own
// methods by name (which fire also while their object is inactive): `Delay` shows its own object
// after a delay, `DelayEnable` shows a target some time after each enabling, `DelayDisabled`
// hides one, and `Repeat` shows its object every `repeat` seconds for `deadTime`.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/serial/Archive.h"

class Delay : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) { ar.Field("delayTime", delayTime); }
    float delayTime = 1.0f; // seconds (scaled) until the object shows (default 1)

protected:
    void Awake() override;
    void Start() override;

private:
    void DelayFunc();
};

class DelayEnable : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("target", target);
        ar.Field("delayTime", delayTime);
    }
    engine::ObjectPtr<engine::GameObject> target; // hidden at each enabling, shown later
    float delayTime = 1.0f;                       // seconds (scaled) until it shows (default 1)

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void DelayFunc();
};

class DelayDisabled : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("target02", target02);
        ar.Field("delayTime02", delayTime02);
    }
    engine::ObjectPtr<engine::GameObject> target02; // shown at each enabling, hidden later
    float delayTime02 = 1.0f;                       // seconds (scaled) until it hides (default 1)

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void DelayFunc02();
};

class Repeat : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("delayTime", delayTime);
        ar.Field("deadTime", deadTime);
        ar.Field("repeat", repeat);
    }
    float delayTime = 0.0f; // seconds (scaled) until the first showing
    float deadTime = 0.0f;  // seconds each showing lasts
    // Seconds between showings; must be above 0 (the default 0 is refused with an error and the
    // object stays hidden).
    float repeat = 0.0f;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnFxBorn();
    void OnFxDead();
};
