// The component types of the UI animation library, by the names scene and template files use.
#include "platform/engine/serial/TypeRegistry.h"
#include "src/uianimation/actions/ActionRunner.h"

FLOORGLOW_REGISTER_COMPONENT(UIAnimation::Actions::ActionRunner, "ActionRunner")
