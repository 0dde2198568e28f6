/*
 * Checks the binary writer by comparing its whole storage, its cursor, its overflow flag and its
 * traces after short sequences of writes. Failures take three forms that the tests keep apart:
 * lack of room sets a flag that refuses later multi-byte writes until Clear, negative positions
 * and lengths are traced, and some misuse is raised as an exception. PutByte and PutBool stand
 * outside the flag and raise when the cursor is not in the storage.
 */
#include "platform/base/Errors.h"
#include "src/luaframe/NetWriteBuffer.h"
#include "tests/luaframe/TraceCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace UnityGMClient::Network::Utility;
using luaframe::test::Contents;
using luaframe::test::DrainTraces;
using Bytes = std::vector<std::uint8_t>;

namespace {

// One row: a fresh writer of the given capacity, the operations run on it, and the full state
// expected afterwards.
struct WriteCase {
    const char* name;
    std::int32_t capacity;
    std::function<void(NetWriteBuffer&)> ops;
    Bytes storage; // the whole storage afterwards
    std::int32_t cursor;
    bool overflow;
    // Empty by default, so a row that names no traces also asserts that none were recorded.
    std::vector<std::string> traces = {};
};

// Each byte equals its index, so a copied slice shows where it came from.
const Bytes kTen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
const std::string kNegativePos =
    "NetWriteBuffer PutBytes exception = Non-negative number required. (Parameter 'nPos')";
const std::string kNegativeLen =
    "NetWriteBuffer PutBytes exception = Non-negative number required. (Parameter 'nLen')";
// The cursor is reported under its own parameter name, and under PutBytes whichever multi-byte
// write was called.
const std::string kNegativeCursor =
    "NetWriteBuffer PutBytes exception = Non-negative number required. (Parameter 'position')";

class NetWriteBufferTests : public ::testing::Test {
protected:
    void SetUp() override { DrainTraces(); }
};

} // namespace

TEST_F(NetWriteBufferTests, OperationsWriteExactBytesAndCursors) {
    const WriteCase cases[] = {
        {"two ints fill eight bytes",
         8,
         [](NetWriteBuffer& w) {
             w.PutInt(1);
             w.PutInt(2);
         },
         {1, 0, 0, 0, 2, 0, 0, 0},
         8,
         false},
        {"a third int is refused whole",
         8,
         [](NetWriteBuffer& w) {
             w.PutInt(1);
             w.PutInt(2);
             // Needs four bytes with none left: the flag is set while cursor and storage stay as
             // they were, with no partial value.
             w.PutInt(3);
         },
         {1, 0, 0, 0, 2, 0, 0, 0},
         8,
         true},
        {"refusal is sticky even for a value that fits",
         7,
         [](NetWriteBuffer& w) {
             w.PutInt(1);
             w.PutInt(2);          // 3 bytes of room
             w.PutUShort(5);       // would fit
             w.PutBytes(Bytes{9}); // would fit
         },
         {1, 0, 0, 0, 0, 0, 0},
         4,
         true},
        {"every fixed width little-endian",
         32,
         [](NetWriteBuffer& w) {
             // The widths add up to 2 + 2 + 4 + 4 + 8 + 8 + 4 = 32 and fill the storage exactly.
             // Negative values are stored in two's complement, so -2 becomes FE FF, and 1.0f has
             // the bit pattern 3F800000, stored lowest byte first.
             w.PutShort(-2);
             w.PutUShort(0xABCD);
             w.PutInt(-2);
             w.PutUInt(0x01020304u);
             w.PutInt64(0x0102030405060708LL);
             w.PutUInt64(0xFFFFFFFFFFFFFFFEull);
             w.PutFloat(1.0f);
         },
         {0xFE, 0xFF, 0xCD, 0xAB, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02,
          0x01, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF,
          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F},
         32,
         false},
        {"byte and booleans take one byte each",
         3,
         [](NetWriteBuffer& w) {
             w.PutByte(0xAB);
             w.PutBool(true);
             w.PutBool(false);
         },
         {0xAB, 1, 0},
         3,
         false},
        {"empty string is the count alone",
         3,
         [](NetWriteBuffer& w) { w.PutString(""); },
         {0, 0, 0},
         2,
         false},
        {"string is counted UTF-8",
         4,
         [](NetWriteBuffer& w) { w.PutString("\xC3\xA9"); },
         {2, 0, 0xC3, 0xA9},
         4,
         false},
        {"string count accepted, bytes refused",
         4,
         [](NetWriteBuffer& w) { w.PutString(std::string("abc")); },
         {3, 0, 0, 0},
         2,
         true},
        {"PutBool writes even when the flag is set",
         3,
         [](NetWriteBuffer& w) {
             // Four bytes do not fit into three, so the flag is set with the cursor at 0. The
             // single byte that follows is still written.
             w.PutInt(1);
             w.PutBool(true);
         },
         {1, 0, 0},
         1,
         true},
        {"PutBytes copies a slice",
         6,
         [](NetWriteBuffer& w) { w.PutBytes(kTen, 2, 4); },
         {2, 3, 4, 5, 0, 0},
         4,
         false},
        {"PutBytes of a whole array",
         3,
         [](NetWriteBuffer& w) {
             w.PutBytes(Bytes{7, 8, 9});
         },
         {7, 8, 9},
         3,
         false},
        {"zero bytes fit into a full buffer",
         2,
         [](NetWriteBuffer& w) {
             w.PutShort(1);
             // The cursor stands at the capacity, and 2 + 0 does not go beyond 2, so the flag
             // stays clear.
             w.PutBytes(Bytes{}, 0, 0);
         },
         {1, 0},
         2,
         false},
        {"negative offset is traced and changes nothing",
         4,
         [](NetWriteBuffer& w) { w.PutBytes(kTen, -1, 2); },
         {0, 0, 0, 0},
         0,
         false,
         {kNegativePos}},
        {"negative length is traced and changes nothing",
         4,
         [](NetWriteBuffer& w) { w.PutBytes(kTen, 0, -1); },
         {0, 0, 0, 0},
         0,
         false,
         {kNegativeLen}},
        {"negative cursor is traced and changes nothing",
         4,
         [](NetWriteBuffer& w) {
             // setPostion on the writer takes any value; the bad cursor shows only at the next
             // write, and that write does not set the overflow flag.
             w.setPostion(-4);
             w.PutInt(5);
         },
         {0, 0, 0, 0},
         -4,
         false,
         {kNegativeCursor}},
        {"AddCurPos skips bytes",
         4,
         [](NetWriteBuffer& w) {
             // The skipped bytes are not touched and keep the zeros of the new storage.
             w.AddCurPos(2);
             w.PutShort(0x0102);
         },
         {0, 0, 2, 1},
         4,
         false},
        {"a cursor past the capacity refuses even nothing",
         4,
         [](NetWriteBuffer& w) {
             // Here 6 + 0 is already beyond 4, so even an empty write counts as an overflow.
             w.setPostion(6);
             w.PutBytes(Bytes{}, 0, 0);
         },
         {0, 0, 0, 0},
         6,
         true},
    };
    for (const WriteCase& c : cases) {
        // The flag outlasts the write that set it, so rows cannot share a writer.
        NetWriteBuffer w(c.capacity);
        c.ops(w);
        EXPECT_EQ(Contents(*w.getWriteBuffer()), c.storage) << c.name;
        EXPECT_EQ(w.getPostion(), c.cursor) << c.name;
        EXPECT_EQ(w.IsOverFlow(), c.overflow) << c.name;
        EXPECT_EQ(DrainTraces(), c.traces) << c.name;
    }
}

TEST_F(NetWriteBufferTests, ClearEmptiesTheBufferAndTheFlag) {
    NetWriteBuffer w(8);
    w.PutInt64(-1);
    // The eight bytes are used up by the line before, so this write just raises the flag for Clear
    // to reset.
    w.PutInt(3);
    ASSERT_TRUE(w.IsOverFlow());
    EXPECT_EQ(w.getCapability(), 0);
    w.Clear();
    EXPECT_FALSE(w.IsOverFlow());
    EXPECT_EQ(w.getPostion(), 0);
    EXPECT_EQ(Contents(*w.getWriteBuffer()), Bytes(8, 0));
    w.PutInt(7);
    // Room is the capacity minus the cursor: 8 - 4.
    EXPECT_EQ(w.getCapability(), 4);
    EXPECT_EQ(Contents(*w.getWriteBuffer()), (Bytes{7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w.getMaxBufferLen(), 8);
}

TEST_F(NetWriteBufferTests, PutByteOutsideTheStorageRaisesAndWritesNothing) {
    NetWriteBuffer w(2);
    w.PutShort(0x0304);
    // The storage is full, yet a single byte is answered with an exception where a wider value
    // would set the flag. The last check below confirms that the flag stays clear.
    EXPECT_THROW(w.PutBool(true), engine::IndexOutOfRangeException);
    EXPECT_THROW(w.PutByte(1), engine::IndexOutOfRangeException);
    EXPECT_EQ(w.getPostion(), 2);
    w.setPostion(-1);
    EXPECT_THROW(w.PutByte(1), engine::IndexOutOfRangeException);
    EXPECT_EQ(w.getPostion(), -1);
    // 0x0304 was stored low byte first, and none of the failed writes changed it.
    EXPECT_EQ(Contents(*w.getWriteBuffer()), (Bytes{4, 3}));
    EXPECT_FALSE(w.IsOverFlow());
}

TEST_F(NetWriteBufferTests, ErrorsRaisedToTheCaller) {
    NetWriteBuffer w(16);
    // Offset 8 plus 4 bytes asks for 12 of a 10-byte source. The target has room, so the source
    // alone is at fault.
    EXPECT_THROW(w.PutBytes(kTen, 8, 4), engine::ArgumentException); // source too short
    // The cast gives the null a character pointer type, so that this form of PutString is the one
    // called.
    EXPECT_THROW(w.PutString(static_cast<const char*>(nullptr)), engine::ArgumentNullException);
    EXPECT_EQ(w.getPostion(), 0);
    EXPECT_FALSE(w.IsOverFlow());
    EXPECT_THROW(NetWriteBuffer(-1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(MemoryBuffer(std::shared_ptr<ByteArray>()), engine::ArgumentNullException);
    // Errors that are raised are not recorded as traces as well.
    EXPECT_TRUE(DrainTraces().empty());
}

// The count is 16 bits wide: a longer text is refused through the flag rather than written with
// a count that would make the reader split it.
TEST_F(NetWriteBufferTests, StringLongerThanItsCountIsRefusedWhole) {
    // Large enough for either text, so a refusal can come only from the count.
    NetWriteBuffer w(70000);
    // 65536 is 0x10000 and would be cut to 0 in 16 bits. It is refused before the count is
    // written, so the cursor stays at 0; a text that merely lacks room leaves its count behind.
    w.PutString(std::string(65536, 'x'));
    EXPECT_TRUE(w.IsOverFlow());
    EXPECT_EQ(w.getPostion(), 0);
    EXPECT_EQ(Contents(*w.getWriteBuffer()), Bytes(70000, 0));

    w.Clear();
    // The longest length a 16-bit count can hold: 2 + 65535 puts the cursor at 65537, and both
    // count bytes are FF.
    const std::string longest(65535, 'y');
    w.PutString(longest);
    EXPECT_FALSE(w.IsOverFlow());
    ASSERT_EQ(w.getPostion(), 65537);
    const Bytes out = Contents(*w.getWriteBuffer());
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(std::string(out.begin() + 2, out.begin() + 65537), longest);
    EXPECT_TRUE(DrainTraces().empty());
}

// A cursor moved far past the storage (AddCurPos and setPostion are unchecked): every later
// write is refused through the flag, and nothing near the top of the 32-bit range wraps.
TEST_F(NetWriteBufferTests, WritesAtACursorNearTheTopOfTheRangeAreRefused) {
    // Single-byte writes are left out, because they raise at such a cursor and do not set the
    // flag.
    const std::function<void(NetWriteBuffer&)> puts[] = {
        [](NetWriteBuffer& w) { w.PutShort(1); },
        [](NetWriteBuffer& w) { w.PutUShort(1); },
        [](NetWriteBuffer& w) { w.PutInt(1); },
        [](NetWriteBuffer& w) { w.PutUInt(1); },
        [](NetWriteBuffer& w) { w.PutInt64(1); },
        [](NetWriteBuffer& w) { w.PutUInt64(1); },
        [](NetWriteBuffer& w) { w.PutFloat(1); },
        [](NetWriteBuffer& w) { w.PutString("ab"); },
        [](NetWriteBuffer& w) {
            w.PutBytes(kTen);
        }};
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    // The distances match the widths: kTop - 1 plus 2, kTop - 3 plus 4 and kTop - 7 plus 8 each
    // land one above the largest 32-bit value. A sum that wrapped would be negative and look as if
    // there were room.
    for (const std::int32_t cursor : {kTop, kTop - 1, kTop - 3, kTop - 7}) {
        for (std::size_t i = 0; i < std::size(puts); ++i) {
            SCOPED_TRACE(testing::Message() << "cursor " << cursor << ", put " << i);
            NetWriteBuffer w(16);
            w.setPostion(cursor);
            puts[i](w);
            EXPECT_TRUE(w.IsOverFlow());
            EXPECT_EQ(w.getPostion(), cursor);
        }
    }
    NetWriteBuffer w(16);
    // AddCurPos reaches the same place from 0, since it adds without a check.
    w.AddCurPos(kTop);
    w.PutInt(1);
    EXPECT_TRUE(w.IsOverFlow());
    EXPECT_EQ(Contents(*w.getWriteBuffer()), Bytes(16, 0));
    EXPECT_TRUE(DrainTraces().empty());
}
