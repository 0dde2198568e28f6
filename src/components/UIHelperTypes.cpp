// The UI helper components, by the names scene and template files use.
#include "platform/engine/serial/TypeRegistry.h"
#include "src/components/BackAndForthWindow.h"
#include "src/components/UIRootAutoScale.h"
#include "src/components/UITextureExAot.h"
#include "src/components/XLuaGoodsItemCtrl.h"

FLOORGLOW_REGISTER_COMPONENT(UIRootAutoScale, "UIRootAutoScale");
FLOORGLOW_REGISTER_COMPONENT(XLuaGoodsItemCtrl, "XLuaGoodsItemCtrl");
FLOORGLOW_REGISTER_COMPONENT(BackAndForthWindow, "BackAndForthWindow");
FLOORGLOW_REGISTER_COMPONENT(UITextureExAot, "UITextureExAot");
