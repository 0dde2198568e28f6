// A sprite widget: a picture from an atlas, sized in whole pixels (UIWidget's width and height).
// Size tweens write its width and height.
#pragma once

#include "platform/ui/UIWidget.h"

namespace ui {

class UISprite : public UIWidget {};

} // namespace ui
