// Fuzz target of frame decoding with Lua body decoders: the input is a stream of frames (16-bit
// length, 16-bit id, body) placed in a reader. The game logic's loop is played: read a header,
// make a Lua message for the id (its decoder reads the body with the reader's operations, in a
// layout chosen by the id), SetSize, decodeMessage, then step to the next frame by its length.
// Lua errors raised by a decoder (bad widths, its own checks) are expected answers; anything the
// sanitizers see, or a reader cursor outside the data, aborts.
#include "platform/lua/LuaEnv.h"
#include "src/foundation/CTrace.h"
#include "src/luaframe/LuaBindings.h"
#include "src/luaframe/XLuaGameMsg.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using UnityGMClient::XLuaGameMsg;
using UnityGMClient::Network::NetReadBuffer;
using UnityGMClient::Network::XLuaGameMsgBase;

namespace {

constexpr const char* kDecoders = R"(
    Layouts = {
        [0] = function(r, m) m.a = r:GetInt() m.b = r:GetUShort() m.c = r:GetBool() return true end,
        [1] = function(r, m) m.s = r:GetPerfixString() m.t = r:GetUTF8String() return #m.s >= 0 end,
        [2] = function(r, m)
            local block = r:GetFixLenBytes()
            if block then m.n = #block end
            m.f = r:GetFloat() m.q = r:GetUInt64() m.d = r:GetInt64()
            return true
        end,
        [3] = function(r, m)
            local n = r:GetByte()
            m.text = r:FixLenString(n)
            if r:remaining() < 0 then error('read past the data end') end
            return true
        end,
        [4] = function(r, m)
            local count = r:GetByte()
            m.items = {}
            for i = 1, count do m.items[i] = r:GetShort() end
            return count % 2 == 0
        end,
        [5] = function(r, m) r:setPostion(r:GetInt()) m.rest = r:remaining() return true end,
    }
    function Make(id)
        local self = {}
        local layout = Layouts[id % 6]
        return UnityGMClient.XLuaGameMsg(self, id, nil, function(r) return layout(r, self) end)
    end
)";

struct Harness {
    Harness() {
        luaframe::RegisterLuaBindings(env);
        env.DoString(kDecoders, "decoders");
        make = env.Globals().GetFunction<std::shared_ptr<XLuaGameMsgBase>(std::uint16_t)>("Make");
    }
    lua::LuaEnv env;
    lua::LuaFunction<std::shared_ptr<XLuaGameMsgBase>(std::uint16_t)> make;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* harness = new Harness();
    if (size > 0xFFFF) {
        return 0;
    }
    NetReadBuffer reader(static_cast<std::int32_t>(size));
    if (size > 0) {
        std::memcpy(reader.getRealBuffer()->data(), data, size);
    }
    reader.setMaxDataPostion(static_cast<std::int32_t>(size));
    while (reader.remaining() >= XLuaGameMsgBase::kHeaderBytes) {
        const std::int32_t start = reader.getPostion();
        const std::uint16_t length = reader.GetUShort();
        const std::uint16_t id = reader.GetUShort();
        if (length < XLuaGameMsgBase::kHeaderBytes || start + length > reader.getMaxDataPostion()) {
            break; // not a whole frame: the game logic waits for more bytes
        }
        std::shared_ptr<XLuaGameMsgBase> msg = harness->make(id);
        msg->SetSize(length);
        try {
            (void)msg->decodeMessage(reader);
        } catch (const lua::LuaException&) {
            // A decoder's own error: the frame is dropped.
        }
        if (reader.getPostion() < 0 || reader.getPostion() > reader.getMaxDataPostion()) {
            std::fprintf(stderr, "frame fuzz: cursor %d outside the data\n", reader.getPostion());
            std::abort();
        }
        reader.setPostion(start + length);
    }
    // Keep the trace queue and Lua's heap from growing over a long run.
    UnityGMClient::Network::Utility::CSingleton<
        UnityGMClient::Network::Utility::CTrace>::Singleton()
        .update([](auto&&...) {});
    harness->env.Tick();
    return 0;
}
