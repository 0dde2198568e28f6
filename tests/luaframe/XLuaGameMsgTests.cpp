/*
 * Checks how messages are framed, first with small C++ message classes and then with codecs
 * written in Lua. encodeMessage puts a four-byte header in front of what doEncode writes, and on
 * failure moves the cursor back to the start of the frame. The later tests run a Lua message
 * through encoding, decoding and dispatch by the processor, and then look at errors raised in Lua,
 * at the lifetime of messages shared between the two sides and at what the processor needs from
 * its Lua module.
 */
#include "src/luaframe/XLuaGameMsg.h"
#include "src/luaframe/XLuaMsgProgresser.h"
#include "tests/luaframe/LuaWorld.h"
#include "tests/luaframe/TraceCapture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using luaframe::test::LuaWorld;
using UnityGMClient::XLuaGameMsg;
using UnityGMClient::Network::NetReadBuffer;
using UnityGMClient::Network::NetWriteBuffer;
using UnityGMClient::Network::XLuaGameMsgBase;
using UnityGMClient::Network::XLuaMsgProgresser;

// Copies the half-open range from `from` up to but not including `to`; both are absolute positions
// in the storage.
std::vector<std::uint8_t> Bytes(const NetWriteBuffer& w, std::int32_t from, std::int32_t to) {
    const auto& storage = *w.getWriteBuffer();
    return {storage.begin() + from, storage.begin() + to};
}

// A message whose body is fixed bytes, answering `result`.
class FixedBody : public XLuaGameMsgBase {
public:
    FixedBody(std::uint16_t id, std::vector<std::uint8_t> body, bool result = true)
        : XLuaGameMsgBase(id), m_body(std::move(body)), m_result(result) {}

protected:
    bool doEncode(NetWriteBuffer& out) override {
        if (!m_body.empty()) {
            out.PutBytes(m_body);
        }
        // The body has been written by now even when the answer is false, so the caller has to
        // rewind it.
        return m_result;
    }

private:
    std::vector<std::uint8_t> m_body;
    bool m_result;
};

// A message whose body is written by a function.
class WrittenBody : public XLuaGameMsgBase {
public:
    WrittenBody(std::uint16_t id, std::function<void(NetWriteBuffer&)> write)
        : XLuaGameMsgBase(id), m_write(std::move(write)) {}

protected:
    bool doEncode(NetWriteBuffer& out) override {
        m_write(out);
        // Answers true whatever was written, so a failed frame in tests using this class comes
        // from the checks in encodeMessage.
        return true;
    }

private:
    std::function<void(NetWriteBuffer&)> m_write;
};

TEST(XLuaGameMsgTests, FramesAsBytes) {
    struct Case {
        const char* name;
        std::uint16_t id;
        std::function<void(NetWriteBuffer&)> body;
        // Where the frame starts; some rows use a start other than 0 to show that the length
        // counts from there and not from the front of the buffer.
        std::int32_t at;
        std::vector<std::uint8_t> frame;
    };
    // A frame is a 16-bit total length, a 16-bit id and the body, low byte first. In the first row
    // three body bytes and four header bytes give 7, and id 300 is 0x012C, stored as 2C 01.
    const Case cases[] = {
        {"three body bytes at cursor 10",
         300,
         [](NetWriteBuffer& w) {
             w.PutBytes(std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC});
         },
         10,
         {0x07, 0x00, 0x2C, 0x01, 0xAA, 0xBB, 0xCC}},
        {"empty body", 0xFFFF, [](NetWriteBuffer&) {}, 0, {0x04, 0x00, 0xFF, 0xFF}},
        {"strings",
         2,
         [](NetWriteBuffer& w) {
             // Two counts, two bytes of text and the header make 2 + 2 + 2 + 4 = 10, the 0x0A in
             // the length field.
             w.PutString("é");
             w.PutString("");
         },
         0,
         {0x0A, 0x00, 0x02, 0x00, 0x02, 0x00, 0xC3, 0xA9, 0x00, 0x00}},
        {"mixed widths",
         1,
         [](NetWriteBuffer& w) {
             // The body takes 1 + 2 + 8 = 11 bytes, which the header brings to 15, or 0x0F.
             w.PutBool(true);
             w.PutShort(-2);
             w.PutInt64(1);
         },
         3,
         {0x0F, 0x00, 0x01, 0x00, 0x01, 0xFE, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetWriteBuffer w(64);
        w.setPostion(c.at);
        WrittenBody msg(c.id, c.body);
        EXPECT_TRUE(msg.encodeMessage(w));
        EXPECT_EQ(w.getPostion(), c.at + static_cast<std::int32_t>(c.frame.size()));
        EXPECT_EQ(Bytes(w, c.at, w.getPostion()), c.frame);
    }
}

TEST(XLuaGameMsgTests, TheLargestFrameFitsAndOneByteMoreIsRefused) {
    NetWriteBuffer w(70000);
    // 65531 body bytes plus the header give 65535, the largest value the length field holds.
    FixedBody largest(1, std::vector<std::uint8_t>(0xFFFF - 4, 0x11));
    ASSERT_TRUE(largest.encodeMessage(w));
    EXPECT_EQ(Bytes(w, 0, 4), (std::vector<std::uint8_t>{0xFF, 0xFF, 0x01, 0x00}));
    EXPECT_EQ(w.getPostion(), 0xFFFF);

    w.Clear();
    // A start other than 0 distinguishes a rewind to the frame from a reset of the buffer.
    w.setPostion(5);
    // One byte more makes 65536. The buffer would have room for it from 5 to 65541, so the length
    // field is the only obstacle.
    FixedBody tooLong(1, std::vector<std::uint8_t>(0xFFFF - 3, 0x11));
    EXPECT_FALSE(tooLong.encodeMessage(w)); // its length cannot be said in 16 bits
    EXPECT_EQ(w.getPostion(), 5);
    EXPECT_FALSE(w.IsOverFlow()); // the writer itself had room: later frames go on
    EXPECT_TRUE(largest.encodeMessage(w));
}

TEST(XLuaGameMsgTests, FailedFramesRewindToTheirStart) {
    {
        // The header takes four of the eight bytes, leaving four for a body of five.
        NetWriteBuffer w(8); // the body overflows halfway
        FixedBody msg(2, {1, 2, 3, 4, 5});
        EXPECT_FALSE(msg.encodeMessage(w));
        EXPECT_EQ(w.getPostion(), 0);
        EXPECT_TRUE(w.IsOverFlow());
        FixedBody small(3, {});
        // Four bytes would fit at cursor 0, but the overflow flag outlives the rewind and fails
        // this frame as well.
        EXPECT_FALSE(small.encodeMessage(w)); // until Clear
        w.Clear();
        EXPECT_TRUE(small.encodeMessage(w));
    }
    {
        NetWriteBuffer w(16);
        // Puts the frame start at 4, behind bytes that the rewind must leave alone.
        w.PutInt(7);
        FixedBody refused(4, {9, 9}, false); // the encoder answers false
        EXPECT_FALSE(refused.encodeMessage(w));
        EXPECT_EQ(w.getPostion(), 4);
        EXPECT_FALSE(w.IsOverFlow());
        // Without overrides the base class refuses both directions, so a derived message must
        // supply its own codec to be sent or read.
        XLuaGameMsgBase plain(5); // the base codec answers false
        EXPECT_FALSE(plain.encodeMessage(w));
        EXPECT_FALSE(plain.decodeMessage(*std::make_unique<NetReadBuffer>(4)));
    }
}

// A body may move the cursor without writing (AddCurPos, setPostion): a frame that does not lie
// in the storage, or whose header the body wrote over, is no frame.
TEST(XLuaGameMsgTests, FramesOutsideTheStorageOrWithoutTheirHeaderFail) {
    struct Case {
        const char* name;
        std::int32_t at;
        std::function<void(NetWriteBuffer&)> body;
    };
    const Case cases[] = {
        {"cursor moved past the capacity", 0,
         [](NetWriteBuffer& w) {
             // Leaves the cursor more than 80 bytes behind a storage of 16 without a write that
             // could set the overflow flag.
             w.AddCurPos(100);
         }},
        {"cursor set one past the capacity", 2,
         [](NetWriteBuffer& w) {
             w.setPostion(17);
         }},
        {"id overwritten", 2,
         [](NetWriteBuffer& w) {
             // Header bytes lie at 2 to 5, so this steps back onto the id and replaces it. The
             // cursor ends at 6, just where an empty frame would end, so the position alone cannot
             // reveal the damage.
             w.setPostion(w.getPostion() - 2);
             w.PutUShort(0xBEEF);
         }},
        {"length field overwritten", 0,
         [](NetWriteBuffer& w) {
             // The four bytes cover length and id together, and again the cursor ends where an
             // empty frame would.
             w.setPostion(0);
             w.PutInt(0x01020304);
         }},
        {"frame started before the storage", -4,
         [](NetWriteBuffer& w) {
             // Brings the cursor back inside the storage although the frame began before it, so
             // checking only the end would not be enough.
             w.AddCurPos(12);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetWriteBuffer w(16);
        w.setPostion(c.at);
        WrittenBody msg(300, c.body);
        EXPECT_FALSE(msg.encodeMessage(w));
        // The rewind goes to the exact start, even when that is -4.
        EXPECT_EQ(w.getPostion(), c.at);
    }
}

TEST(XLuaGameMsgTests, SetSizeRecordsTheBodyLength) {
    // Opens the protected size field to the test.
    struct Probe : XLuaGameMsgBase {
        using XLuaGameMsgBase::XLuaGameMsgBase;
        std::int32_t Size() const { return m_nMsgSize; }
    } probe(1);
    probe.SetSize(10);
    // SetSize takes the length of the whole frame and keeps the body's share: 10 - 4 = 6.
    EXPECT_EQ(probe.Size(), 6);
    EXPECT_EQ(probe.MsgId(), 1);
}

class LuaMessageTests : public ::testing::Test {
protected:
    lua::LuaEnv& env() { return *manager->LuaEnv(); }
    LuaWorld world;
    // Chat.Encode and Chat.Decode must handle the fields in the same order, since the frame does
    // not name them. Chat.New stores the message in the table that the message's own functions
    // capture, a cycle the collection test below depends on. The processor module provides three
    // functions: RegMsgConstruct fills the constructor table, ContainsMsgProcesser looks an id up
    // in it, and DispatchMsg records what arrives.
    std::shared_ptr<XLuaManager> manager = world.Manager(luaframe::test::Modules{
        {"Chat.lua", R"(
            Chat = { received = {} }
            function Chat.Encode(self, w)
                w:PutInt(self.seq) w:PutString(self.text) w:PutBool(self.urgent)
                w:PutUInt64(self.stamp) w:PutFloat(self.x)
                return true
            end
            function Chat.Decode(self, r)
                self.seq = r:GetInt() self.text = r:GetPerfixString() self.urgent = r:GetBool()
                self.stamp = r:GetUInt64() self.x = r:GetFloat()
                return true
            end
            function Chat.New(fields)
                local self = fields or {}
                self.msg = UnityGMClient.XLuaGameMsg(self, 300,
                    function(w) return Chat.Encode(self, w) end,
                    function(r) return Chat.Decode(self, r) end)
                return self.msg
            end
        )"},
        {"XLuaMsgProgresser.lua", R"(
            XLuaMsgProgresser = { constructors = {} }
            function XLuaMsgProgresser.RegMsgConstruct(...)
                assert(select('#', ...) == 0)
                XLuaMsgProgresser.constructors[300] = Chat.New
            end
            function XLuaMsgProgresser.ContainsMsgProcesser(id)
                return XLuaMsgProgresser.constructors[id] ~= nil
            end
            function XLuaMsgProgresser.DispatchMsg(msg)
                local self = msg:SelfTable()
                table.insert(Chat.received, { id = msg:MsgId(), text = self.text, seq = self.seq })
            end
            require 'Chat'
        )"},
        {"NoDispatch.lua", "NoDispatch = {}"},
    });
};

TEST_F(LuaMessageTests, LuaCodecRoundTripThroughAFrameAndTheProcessor) {
    XLuaMsgProgresser processor;
    // Must come before the lookups and before Make is taken: until then the constructor table is
    // empty.
    processor.RegMsgConstruct();
    EXPECT_TRUE(processor.ContainsMsgProcesser(300));
    EXPECT_FALSE(processor.ContainsMsgProcesser(301));

    env().DoString(
        "Sent = Chat.New({ seq = 7, text = '舞步 ok', urgent = true, stamp = -1, x = 1.5 })");
    auto sent = env().Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("Sent");
    ASSERT_TRUE(sent);
    NetWriteBuffer w(128);
    ASSERT_TRUE(sent->encodeMessage(w));
    const std::int32_t frameLength = w.getPostion();
    // The frame has 4 header bytes, 4 for seq, 2 + 9 for the text, 1 for the flag, 8 for the stamp
    // and 4 for the float, 32 in all. One byte holds that, so the high byte is 0.
    EXPECT_EQ(Bytes(w, 0, 4), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(frameLength),
                                                         0x00, 0x2C, 0x01}));

    // The game logic reads the header, makes the message for the id and decodes the body.
    NetReadBuffer r(128);
    std::copy(w.getWriteBuffer()->begin(), w.getWriteBuffer()->end(), r.getRealBuffer()->begin());
    // The copy above brought all 128 bytes, so the data end is what marks the end of the frame.
    r.setMaxDataPostion(frameLength);
    const std::uint16_t length = r.GetUShort();
    const std::uint16_t id = r.GetUShort();
    env().DoString("Make = XLuaMsgProgresser.constructors[300]");
    auto received = env().Globals().GetFunction<std::shared_ptr<XLuaGameMsgBase>()>("Make")();
    ASSERT_TRUE(received);
    // The length comes straight from the header and still includes it; SetSize takes the four
    // bytes off.
    received->SetSize(length);
    EXPECT_EQ(id, 300);
    EXPECT_TRUE(received->decodeMessage(r));
    // Nothing remains, so the decoder consumed exactly what the encoder wrote.
    EXPECT_FALSE(r.hasRemaining());
    processor.DispatchMsg(received);
    env().DoString(R"(
        local got = Chat.received[1]
        assert(got.id == 300 and got.seq == 7 and got.text == '舞步 ok', got.text)
    )");
}

// A nil codec means an empty body: encoding yields the header alone, and decoding succeeds without
// moving the cursor. The plain base class, by contrast, answers false.
TEST_F(LuaMessageTests, MessagesWithoutACodecAnswerTrue) {
    env().DoString("Bare = UnityGMClient.XLuaGameMsg({}, 9, nil, nil)");
    auto bare = env().Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("Bare");
    NetWriteBuffer w(8);
    EXPECT_TRUE(bare->encodeMessage(w));
    EXPECT_EQ(Bytes(w, 0, w.getPostion()), (std::vector<std::uint8_t>{0x04, 0x00, 0x09, 0x00}));
    NetReadBuffer r(8);
    EXPECT_TRUE(bare->decodeMessage(r));
    EXPECT_EQ(r.getPostion(), 0);
}

TEST_F(LuaMessageTests, LuaCodecErrorsAreReportedAndNothingIsCorrupted) {
    env().DoString(R"(
        Bad = UnityGMClient.XLuaGameMsg({}, 1,
            function(w) w:PutInt(1) w:PutInt(2^40) return true end,
            function(r) r:GetInt() error('cannot decode') end)
        Kept = nil
        Keeper = UnityGMClient.XLuaGameMsg({}, 2,
            function(w) Kept = w return true end, nil)
        NoAnswer = UnityGMClient.XLuaGameMsg({}, 3, function(w) w:PutByte(1) end, nil)
    )");
    NetWriteBuffer w(32);
    // Moves the frame start to 2, so that the rewind checked below is not simply a return to 0.
    w.PutShort(5);
    auto bad = env().Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("Bad");
    try {
        // The first PutInt has gone through when the second gets a value too large for 32 bits.
        // The Lua error must pass out of encodeMessage, but only after the cursor has been put
        // back.
        bad->encodeMessage(w);
        // Reached only if nothing was raised.
        FAIL();
    } catch (const lua::LuaException& e) {
        EXPECT_NE(e.Message().find("number out of range for 32-bit integer"), std::string::npos)
            << e.Message();
    }
    EXPECT_EQ(w.getPostion(), 2); // rewound to the frame start

    NetReadBuffer r(8);
    r.setMaxDataPostion(8);
    EXPECT_THROW(bad->decodeMessage(r), lua::LuaException);

    // A buffer kept by Lua after its call cannot reach the writer any more.
    env().Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("Keeper")->encodeMessage(w);
    // Kept still exists as a Lua value after the encoder has returned, but using it raises an
    // error and leaves the writer alone.
    EXPECT_THROW(env().DoString("Kept:PutInt(1)"), lua::LuaException);

    // The Keeper's frame is a bare header: 2 + 4 = 6.
    EXPECT_EQ(w.getPostion(), 6);

    // An encoder that answers nothing (nil) fails its frame.
    EXPECT_FALSE(
        env().Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("NoAnswer")->encodeMessage(w));
    // The header and the one byte written are both taken back.
    EXPECT_EQ(w.getPostion(), 6);
}

TEST_F(LuaMessageTests, DispatchKeepsOneLuaValuePerMessageAndReportsLuaErrors) {
    // Brings the module in first, because loading it later would put its own DispatchMsg back over
    // the one defined below. The processor is made after the replacement for the same reason.
    manager->GetLuaTable("XLuaMsgProgresser");
    env().DoString(R"(
        Seen = {}
        function XLuaMsgProgresser.DispatchMsg(msg)
            table.insert(Seen, msg)
            if #Seen == 3 then error('handler failed') end
        end
    )");
    XLuaMsgProgresser processor;
    env().DoString("Sent = Chat.New({ seq = 1, text = 'a', urgent = false, stamp = 0, x = 0 })");
    auto message = env().Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("Sent");
    processor.DispatchMsg(message);
    processor.DispatchMsg(message);
    // Repeated dispatch of one message must hand Lua the same value it already has, or tables
    // keyed by messages would miss.
    env().DoString("assert(Seen[1] == Seen[2] and Seen[1] == Sent)");
    try {
        // The third entry in Seen makes the handler raise.
        processor.DispatchMsg(message);
        FAIL();
    } catch (const lua::LuaException& e) {
        EXPECT_NE(e.Message().find("handler failed"), std::string::npos);
        EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
    }
    // Nothing may stay on the Lua stack after the error, or repeated failures would fill it.
    EXPECT_EQ(lua_gettop(env().State()), 0);
}

TEST_F(LuaMessageTests, AMessageHeldByItsOwnTableIsCollectedWithIt) {
    manager->GetLuaTable("Chat");
    // The first batch lets the Lua state grow to its working size, so that the second batch can be
    // compared with a settled figure.
    env().DoString(R"(
        for i = 1, 20000 do Chat.New({ seq = i, text = 'x', urgent = false, stamp = 0, x = 0 }) end
        Watched = Chat.New({ seq = 1, text = 'watched', urgent = false, stamp = 0, x = 0 })
    )");
    // Weak, and taken from a temporary, so the test itself does not keep the message alive.
    const std::weak_ptr<XLuaGameMsgBase> watched =
        env().Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("Watched");
    env().FullGc();
    const std::size_t before = env().MemoryInUse();
    env().DoString(R"(
        for i = 1, 20000 do Chat.New({ seq = i, text = 'x', urgent = false, stamp = 0, x = 0 }) end
        Watched = nil
    )");
    // Run twice because Lua frees an object with a finaliser only in a collection after the one
    // that finalised it.
    env().FullGc();
    env().FullGc();
    EXPECT_TRUE(watched.expired());
    // The 20,000 pairs are gone: what is left is noise, far below their size.
    EXPECT_LT(env().MemoryInUse(), before + 256 * 1024) << before;
}

TEST_F(LuaMessageTests, AMessageTheHostHoldsKeepsItsLuaObjectAndCodec) {
    manager->GetLuaTable("Chat");
    env().DoString("Held = Chat.New({ seq = 9, text = 'kept', urgent = true, stamp = 3, x = 2 })");
    auto held = env().Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("Held");
    // From here the C++ pointer is the only holder outside the cycle of table and message.
    env().DoString("Held = nil");
    env().FullGc();
    env().FullGc();
    NetWriteBuffer w(64);
    ASSERT_TRUE(held->encodeMessage(w));
    // More than the header was written, so the Lua encoder was still there to run.
    EXPECT_GT(w.getPostion(), 4);
    const auto& message = dynamic_cast<XLuaGameMsg&>(*held);
    EXPECT_EQ(message.SelfTable().Get<std::string>("text"), "kept");
    // Given back to Lua, it is the same Lua value its table holds.
    env().SetGlobal("Back", held);
    // Equality shows that no second Lua value was made for the returned message.
    env().DoString("assert(Back:SelfTable().msg == Back)");
}

TEST_F(LuaMessageTests, MessageAndWaitBoxesAreProtectedAndReadAsGoneOnceFinalised) {
    struct Case {
        const char* make;
        // A message raises an error when used after finalisation, while a wait says so in its text
        // form; hence a check for each kind.
        const char* checkGone; // holds once the box was finalised
    };
    const Case cases[] = {
        {"UnityGMClient.XLuaGameMsg({}, 5, nil, nil)",
         "local ok, e = pcall(Late.MsgId, Late) assert(not ok and e:find('was finalised'), e)"},
        {"WaitForSeconds(1)", "assert(tostring(Late):find('no longer valid'), tostring(Late))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make);
        // The metatable shows as a string, and calling __gc by hand must fail. Lua runs finalisers
        // in the reverse order of their marking, so the holder, marked after V was made, goes
        // first and stores V in Late. V's own finaliser follows, which leaves Late pointing at a
        // box that has been finalised.
        env().DoString(std::string("V = ") + c.make + R"(
            assert(type(getmetatable(V)) == 'string')
            assert(not pcall(debug.getmetatable(V).__gc, V))
            local holder = setmetatable({ v = V }, { __gc = function(h) Late = h.v end })
            V = nil
            holder = nil
            collectgarbage()
            collectgarbage()
            assert(Late)
        )");
        env().DoString(c.checkGone);
        // Releases the revived box before the next row uses the name again.
        env().DoString("Late = nil");
    }
}

TEST_F(LuaMessageTests, ProcessorNeedsAllThreeLuaFunctions) {
    const std::string reason =
        "Xlua Network 模块运行失败...\n原因：m_funcContainsPro == null || m_funcRegMsgConstruct "
        "== null || m_funcDispatchMsg == null";
    // Each round removes a single function from a complete module, so each of the three is shown
    // to be required by itself.
    for (const char* removed : {"ContainsMsgProcesser", "RegMsgConstruct", "DispatchMsg"}) {
        SCOPED_TRACE(removed);
        manager->GetLuaTable("XLuaMsgProgresser").SetNil(removed);
        try {
            XLuaMsgProgresser processor;
            ADD_FAILURE() << "made";
        } catch (const engine::ArgumentNullException& e) {
            // The whole explanation travels as the parameter name, and it is the same text
            // whichever function is absent.
            EXPECT_EQ(e.ParamName(), reason);
        }
        // The removal changed the loaded module, so the next round needs a new manager with all
        // three functions back. print serves as a callable; the processor is not expected to get
        // as far as calling it.
        manager->Dispose();
        manager = world.Manager(
            world.Bundle({{"XLuaMsgProgresser.lua", "XLuaMsgProgresser = { ContainsMsgProcesser = "
                                                    "print, RegMsgConstruct = print, DispatchMsg = "
                                                    "print }"}}));
    }
    manager->Dispose();
    manager = world.Manager(luaframe::test::Modules{});
    // Without the module the failure comes from Lua, ahead of the check for the three functions,
    // and so has a different exception type.
    EXPECT_THROW(XLuaMsgProgresser(), lua::LuaException); // the module is not there at all
}

} // namespace
