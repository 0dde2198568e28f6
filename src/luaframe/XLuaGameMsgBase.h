// A game-server message and its frame: a 4-byte header (16-bit total length, header included,
// then the 16-bit message id, both little-endian) followed by the body, which the overridable
// body codec writes and reads with the wire buffers. A hook class for the game logic and its Lua
// scripts (XLuaGameMsg is the one whose codec is Lua); the connection and the reading of frame
// headers belong to the game logic.
#pragma once

#include "src/luaframe/NetReadBuffer.h"
#include "src/luaframe/NetWriteBuffer.h"

#include <cstdint>
#include <string>

namespace UnityGMClient::Network {

using Utility::NetReadBuffer;
using Utility::NetWriteBuffer;

class XLuaGameMsgBase {
public:
    // Longest frame the 16-bit length can say, in bytes, header included.
    static constexpr std::int32_t kMaxFrameBytes = 0xFFFF;
    static constexpr std::int32_t kHeaderBytes = 4;

    explicit XLuaGameMsgBase(std::uint16_t msgId) : m_msgId(msgId) {}
    virtual ~XLuaGameMsgBase() = default;

    std::uint16_t MsgId() const noexcept { return m_msgId; }
    // Records the body length of a frame of `size` bytes (its header's length field).
    void SetSize(std::int32_t size) noexcept { m_nMsgSize = size - kHeaderBytes; }

    // Appends one frame at the writer's cursor and returns true. The frame fails (false, the
    // cursor back at the frame start, nothing of it counted as written) when the writer
    // overflows, already had its overflow flag set, the body encoder answers false, the frame
    // would be longer than kMaxFrameBytes, its end lies past the storage (a body that moved the
    // cursor without writing) or the body wrote over its header. An error of the body encoder
    // also puts the cursor back before it passes on.
    bool encodeMessage(NetWriteBuffer& DataOut);
    // Decodes the body at the reader's cursor (its caller has read the header): doDecode's answer.
    bool decodeMessage(NetReadBuffer& DataIn) { return doDecode(DataIn); }

    // A key for the game logic and its scripts; the system neither sets nor reads it.
    std::string luaKey;

private:
    // Whether the frame's header at `start` still holds the placeholder length and the id.
    bool HeaderIntact(const NetWriteBuffer& DataOut, std::int32_t start) const;

protected:
    // The body codec; these versions do nothing and answer false.
    virtual bool doDecode(NetReadBuffer& DataIn);
    virtual bool doEncode(NetWriteBuffer& DataOut);

    std::int32_t m_nMsgSize = 0; // body length in bytes recorded by SetSize; read by no one here
    std::uint16_t m_msgId;       // the message id, given at creation
};

} // namespace UnityGMClient::Network
