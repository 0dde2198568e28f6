#include "src/foundation/GameDefineAot.h"

#include "platform/engine/assets/Resources.h"

void GameDefineAot::Initial() {
    if (!commonUIBg) {
        commonUIBg = engine::Resources::Load<engine::Texture2D>("CommonBg/needLoadCommonBg");
    }
}
