// The sample Lua bundle, signed with the publisher's key as the Lua manager checks it: the
// modules the Lua stage of the sample game logic runs. Entries "lua/<Module>.lua.bytes", so each
// text asset is named "<Module>.lua", and "bundle.sig". The asset items' address table names this
// bundle for the address "lua/main.lua".
//   main            the first module (logs that Lua runs)
//   DemoSpinner     a component module: every life-cycle function, logging a few frames
//   GameHelper      ShowHotfixError
//   UI_ActivityWnd  OpenActivityById
//   DemoChat        a message type (id 1001: a counter, a text, a float) with its Lua codec
//   XLuaMsgProgresser  the message processor's three functions
#pragma once

#include "sample/content/SigningKey.h"
#include "sample/content/ZipWriter.h"

#include <vector>

namespace sample {

// The bundle's name in the package ("assets/<name>").
inline constexpr const char* kLuaBundle = "sample/lua";

std::vector<ZipEntry> LuaBundleEntries(const SigningKey& key);

} // namespace sample
