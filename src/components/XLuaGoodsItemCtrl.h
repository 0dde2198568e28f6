// An empty hook base for scripted item views: the game logic and its Lua scripts derive their
// own item views and override Show and SetScale. Both do nothing here.
#pragma once

#include "platform/engine/Behaviour.h"

#include <any>

class XLuaGoodsItemCtrl : public engine::Behaviour {
public:
    virtual void Show(std::any data) { (void)data; }
    virtual void SetScale(float scale) { (void)scale; }
};
