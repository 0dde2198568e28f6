// A Lua error seen from the host: Lua's own message and the traceback of where it was raised.
// Thrown by every bridge operation that runs Lua code (chunks, calls of Lua functions, field reads
// and writes that reach metamethods). what() holds both, message first.
#pragma once

#include "platform/base/Errors.h"

#include <string>

namespace lua {

class LuaException : public engine::Exception {
public:
    LuaException(std::string message, std::string traceback)
        : engine::Exception(traceback.empty() ? message : message + "\n" + traceback),
          m_message(std::move(message)), m_traceback(std::move(traceback)) {}

    // The error value as Lua gave it (its text), without the traceback.
    const std::string& Message() const noexcept { return m_message; }
    // "stack traceback:" and its lines; empty when Lua gave none.
    const std::string& Traceback() const noexcept { return m_traceback; }

private:
    std::string m_message;
    std::string m_traceback;
};

// A host function was called from Lua with an argument it cannot take. The bridge turns it into
// Lua's usual "bad argument #n to 'name' (...)" error.
class ArgumentError : public engine::Exception {
public:
    ArgumentError(int index, const std::string& why) : engine::Exception(why), m_index(index) {}
    int Index() const noexcept { return m_index; }

private:
    int m_index;
};

} // namespace lua
