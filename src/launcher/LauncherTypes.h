// The component types of the launcher, registered by name for scenes and object templates:
// "LoadDll", "UI_SystemMessageBoxWnd" and "LogConsole". A program that reads such scenes calls
// LinkLauncherTypes once, so that the linker keeps the registrations.
#pragma once

void LinkLauncherTypes();
