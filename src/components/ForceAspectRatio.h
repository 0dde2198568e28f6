// Holds the camera on the same object at a fixed aspect ratio, horizontal / vertical, every frame,
// whatever the screen's shape. Without a camera, or with a ratio that is not a finite positive
// number, it leaves the aspect as it is and warns once.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/serial/Archive.h"

class ForceAspectRatio : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("horizontal", horizontal);
        ar.Field("vertical", vertical);
    }

    float horizontal = 16.0f; // the ratio's width term (default 16)
    float vertical = 9.0f;    // the ratio's height term (default 9)

protected:
    void Update() override;

private:
    bool m_warned = false;
};
