// Registers the toolkit's component types with the engine's type registry under their class
// names ("UILabel", "UISprite", "UITexture", "UIProgressBar", "UISlider", "UIPanel", "UIRoot",
// "UIEventListener"), so that scene and template files can name them. Call once at start-up
// (the player, tests); calling again does nothing. A name already taken by another type throws
// engine::InvalidOperationException.
#pragma once

namespace ui {

void RegisterTypes();

} // namespace ui
