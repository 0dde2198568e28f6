// The movement component types by the names scene files use.
#include "platform/engine/serial/TypeRegistry.h"
#include "src/movement/CharacterInput.h"
#include "src/movement/CustomController.h"
#include "src/movement/LayersManager.h"
#include "src/movement/MoverDetails.h"
#include "src/movement/PlatformMover.h"
#include "src/movement/TesselPlayerCamera.h"
#include "src/movement/TesselPlayerMachine.h"

// Ties each movement component class to the string that scene files know it by. A class may be
// renamed in code as long as its string stays; a changed string no longer matches scenes saved
// with the old one.
FLOORGLOW_REGISTER_COMPONENT(CustomController, "CustomController")
FLOORGLOW_REGISTER_COMPONENT(TesselPlayerMachine, "TesselPlayerMachine")
FLOORGLOW_REGISTER_COMPONENT(LayersManager, "LayersManager")
FLOORGLOW_REGISTER_COMPONENT(TesselPlayerCamera, "TesselPlayerCamera")
FLOORGLOW_REGISTER_COMPONENT(CharacterInput, "CharacterInput")
FLOORGLOW_REGISTER_COMPONENT(PlatformMover, "PlatformMover")
FLOORGLOW_REGISTER_COMPONENT(MoverDetailsContainer, "MoverDetailsContainer")
