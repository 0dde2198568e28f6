// Picks the UI root's fit rule from the screen's aspect at the first frame: a screen at least as
// wide as the design fits the height, a narrower one the width. Runs once; later screen changes
// are not followed. Placed next to the UI root; nothing calls it.
#pragma once

#include "platform/engine/Behaviour.h"

class UIRootAutoScale : public engine::Behaviour {
protected:
    void Start() override;
};
