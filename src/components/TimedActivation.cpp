/*
 * All four components follow one pattern: Awake registers the timed methods under the names that
 * Invoke later uses, then Start or OnEnable sets the first state and starts the timer. The strings
 * in both places must match. Start runs once per component, OnEnable at every enabling.
 */
#include "src/components/TimedActivation.h"

#include "platform/engine/serial/TypeRegistry.h"

FLOORGLOW_REGISTER_COMPONENT(Delay, "Delay");
FLOORGLOW_REGISTER_COMPONENT(DelayEnable, "DelayEnable");
FLOORGLOW_REGISTER_COMPONENT(DelayDisabled, "DelayDisabled");
FLOORGLOW_REGISTER_COMPONENT(Repeat, "Repeat");

void Delay::Awake() {
    RegisterMethod("DelayFunc", [this] { DelayFunc(); });
}

void Delay::Start() {
    GetGameObject().SetActive(false);
    Invoke("DelayFunc", delayTime);
}

void Delay::DelayFunc() {
    GetGameObject().SetActive(true);
}

void DelayEnable::Awake() {
    RegisterMethod("DelayFunc", [this] { DelayFunc(); });
}

void DelayEnable::OnEnable() {
    target->SetActive(false);
    Invoke("DelayFunc", delayTime);
}

void DelayEnable::DelayFunc() {
    target->SetActive(true);
}

void DelayDisabled::Awake() {
    RegisterMethod("DelayFunc02", [this] { DelayFunc02(); });
}

void DelayDisabled::OnEnable() {
    target02->SetActive(true);
    Invoke("DelayFunc02", delayTime02);
}

void DelayDisabled::DelayFunc02() {
    target02->SetActive(false);
}

void Repeat::Awake() {
    RegisterMethod("OnFxBorn", [this] { OnFxBorn(); });
    RegisterMethod("OnFxDead", [this] { OnFxDead(); });
}

void Repeat::Start() {
    GetGameObject().SetActive(false);
    // With a delay of 1, a repeat of 2 and a deadTime of 0.5, the object shows from 1 to 1.5 and
    // from 3 to 3.5 seconds. A deadTime longer than repeat lets one showing's end cut into a later
    // showing.
    InvokeRepeating("OnFxBorn", delayTime, repeat);
}

void Repeat::OnFxBorn() {
    GetGameObject().SetActive(true);
    Invoke("OnFxDead", deadTime);
}

void Repeat::OnFxDead() {
    GetGameObject().SetActive(false);
}
