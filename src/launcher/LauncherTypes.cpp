/*
 * Registers the launcher's components by name; the empty LinkLauncherTypes is there to be called,
 * so that the linker keeps this object file with its registrations.
 */
#include "src/launcher/LauncherTypes.h"

#include "platform/engine/serial/TypeRegistry.h"
#include "src/launcher/ConsoleToSceen.h"
#include "src/launcher/LoadDll.h"
#include "src/launcher/LogConsole.h"
#include "src/launcher/UI_SystemMessageBoxWnd.h"

FLOORGLOW_REGISTER_COMPONENT(LoadDll, "LoadDll")
FLOORGLOW_REGISTER_COMPONENT(UI_SystemMessageBoxWnd, "UI_SystemMessageBoxWnd")
FLOORGLOW_REGISTER_COMPONENT(LogConsole, "LogConsole")
FLOORGLOW_REGISTER_COMPONENT(ConsoleToSceen, "ConsoleToSceen")

void LinkLauncherTypes() {}
