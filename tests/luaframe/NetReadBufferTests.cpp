/*
 * Exercises the binary reader against literal byte arrays and against the output of
 * NetWriteBuffer. Most tests build a reader through one helper, make a read, then compare the
 * answer, the cursor and the traces recorded on the way. Two limits run through the expectations:
 * the end of the storage, which number and text reads are held to, and the data end, which can lie
 * before or behind it and governs blocks, clamping and Settle. The trace queue is shared between
 * tests, so it has to be empty before a test starts and is drained again to see what that test
 * recorded.
 */
#include "platform/base/Errors.h"
#include "src/luaframe/NetReadBuffer.h"
#include "src/luaframe/NetWriteBuffer.h"
#include "tests/luaframe/TraceCapture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace UnityGMClient::Network::Utility;
using luaframe::test::Contents;
using luaframe::test::DrainTraces;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Common tail of the traces for reads that leave the storage; the operation name goes in front of
// it.
const std::string kBounds = " exception = Index was outside the bounds of the array.";

std::shared_ptr<ByteArray> Array(Bytes bytes) {
    return std::make_shared<ByteArray>(bytes);
}

// A reader around `bytes` with the data end at `dataEnd` and the cursor at `cursor`.
std::unique_ptr<NetReadBuffer> Reader(const Bytes& bytes, std::int32_t dataEnd,
                                      std::int32_t cursor = 0) {
    auto r = std::make_unique<NetReadBuffer>(Array(bytes));
    // The data end has to be set before the cursor: setPostion clamps to it, and a new reader has
    // a data end of 0, so in the other order the cursor would stay at 0.
    r->setMaxDataPostion(dataEnd);
    r->setPostion(cursor);
    return r;
}

class NetReadBufferTests : public ::testing::Test {
protected:
    // Drops traces left by an earlier test, which would otherwise turn up in the first comparison
    // made here.
    void SetUp() override { DrainTraces(); }
};

} // namespace

// The bytes carry no type tags, so the reads must follow the writes in exact order and width.
// Values such as 54321 and 4000000000 lie above the signed range of their width, so a mix-up of
// signed and unsigned reads would show.
TEST_F(NetReadBufferTests, ReadsBackEveryValueTheWriterWrote) {
    NetWriteBuffer w(64);
    w.PutByte(0xFE);
    w.PutBool(true);
    w.PutShort(-12345);
    w.PutUShort(54321);
    w.PutInt(-123456789);
    w.PutUInt(4000000000u);
    w.PutInt64(-1234567890123456789LL);
    w.PutUInt64(18000000000000000000ull);
    w.PutFloat(-2.5f);
    // The text mixes UTF-8 sequences of one, two, three and four bytes, 15 bytes in all.
    w.PutString("h\xC3\xA9llo \xE4\xB8\xAD \xF0\x9F\x98\x80");
    w.PutString("");
    // Fixed widths take 34 bytes, the text 2 + 15 and the empty string 2, so 53 of the 64 bytes
    // are used. An overflow would make the reads below meaningless, hence the assertion.
    ASSERT_FALSE(w.IsOverFlow());

    auto r = std::make_unique<NetReadBuffer>(64);
    const ByteArray& written = *w.getWriteBuffer();
    // Copies all 64 bytes, not just the written ones; the reader was made with the same capacity
    // so that they fit.
    std::copy(written.begin(), written.end(), r->getRealBuffer()->begin());
    // The data end is the writer's cursor, 53, and not the capacity. That is what makes
    // hasRemaining false after the last read.
    r->setMaxDataPostion(w.getPostion());
    EXPECT_EQ(r->GetByte(), 0xFE);
    EXPECT_TRUE(r->GetBool());
    EXPECT_EQ(r->GetShort(), -12345);
    EXPECT_EQ(r->GetUShort(), 54321);
    EXPECT_EQ(r->GetInt(), -123456789);
    EXPECT_EQ(r->GetUInt(), 4000000000u);
    EXPECT_EQ(r->GetInt64(), -1234567890123456789LL);
    EXPECT_EQ(r->GetUInt64(), 18000000000000000000ull);
    // -2.5 has an exact binary form, so plain equality is right here.
    EXPECT_EQ(r->GetFloat(), -2.5f);
    // Both string readers take the layout PutString writes, a 16-bit count and then the bytes, so
    // each is tried on one of the two strings.
    EXPECT_EQ(r->GetPerfixString(), "h\xC3\xA9llo \xE4\xB8\xAD \xF0\x9F\x98\x80");
    EXPECT_EQ(r->GetUTF8String(), "");
    EXPECT_FALSE(r->hasRemaining());
    EXPECT_EQ(r->getPostion(), w.getPostion());
    EXPECT_TRUE(DrainTraces().empty());
}

// The reader shares the given array instead of copying it. Its data end starts at 0 whatever the
// array's length, so nothing counts as readable until setMaxDataPostion is called.
TEST_F(NetReadBufferTests, ReaderWorksOnTheCallersArrayAndStartsEmpty) {
    auto bytes = Array({2, 0, 0, 0, 0, 0});
    auto r = std::make_unique<NetReadBuffer>(bytes);
    EXPECT_EQ(r->getRealBuffer(), bytes);
    EXPECT_EQ(r->getMaxBufferLen(), 6);
    EXPECT_FALSE(r->hasRemaining());
    EXPECT_EQ(r->remaining(), 0);
    r->setMaxDataPostion(6);
    EXPECT_TRUE(r->hasRemaining());
    EXPECT_EQ(r->remaining(), 6);
    // The cursor is still 0 here, so the answer 0 shows that room is measured behind the data end
    // (6 of 6) and not behind the cursor.
    EXPECT_EQ(r->getCapability(), 0);
    (*bytes)[0] = 9; // placed after creation, seen by the reader
    EXPECT_TRUE(r->GetBool());
    EXPECT_EQ(r->getPostion(), 1);
    (*bytes)[1] = 0x80;
    r->setPostion(1);
    EXPECT_TRUE(r->GetBool()); // any non-zero byte
}

// Number reads are checked against the storage alone. With a data end of 0 the int at bytes 0 to 3
// and the short at bytes 4 and 5 are still read, without a trace.
TEST_F(NetReadBufferTests, ReadsBeyondTheDataEndReturnWhatTheStorageHolds) {
    auto r = Reader({1, 0, 0, 0, 7, 0}, 0);
    EXPECT_EQ(r->GetInt(), 1);
    EXPECT_EQ(r->getPostion(), 4);
    EXPECT_EQ(r->GetUShort(), 7);
    // Data end 0 minus cursor 6: the result goes negative and is not clamped to 0.
    EXPECT_EQ(r->remaining(), -6);
    EXPECT_TRUE(DrainTraces().empty());
}

TEST_F(NetReadBufferTests, ReadsOutsideTheStorageAreTracedAndAnsweredEmpty) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::int32_t dataEnd;
        std::int32_t cursor;
        // Wraps the call together with its comparison to the empty value, so reads with different
        // return types fit in one table.
        std::function<bool(NetReadBuffer&)> readIsEmpty;
        // A failed fixed-width read leaves the cursor where it was. A counted string whose body
        // fails has already consumed its two count bytes, so it stops at 2.
        std::int32_t cursorAfter;
        // The traces expected, in order. The name is that of the read that failed inside, so
        // GetBool shows up as GetByte.
        std::vector<std::string> traces;
    };
    const Bytes six = {1, 2, 3, 4, 5, 6};
    auto T = [](const char* op) {
        return std::string("NetReadBuffer ") + op + kBounds;
    };
    // Each row asks for more than the storage has: GetInt at 4 needs bytes 4 to 7 while the last
    // one is 5, and a count of 5 at the front has only four bytes behind it. A negative length is
    // told apart from a range error by its own message.
    const Case cases[] = {
        {"GetByte at the end",
         six,
         6,
         6,
         [](NetReadBuffer& r) { return r.GetByte() == 0; },
         6,
         {T("GetByte")}},
        {"GetBool at the end",
         six,
         6,
         6,
         [](NetReadBuffer& r) { return !r.GetBool(); },
         6,
         {T("GetByte")}},
        {"GetShort one short",
         six,
         6,
         5,
         [](NetReadBuffer& r) { return r.GetShort() == 0; },
         5,
         {T("GetShort")}},
        {"GetUShort one short",
         six,
         6,
         5,
         [](NetReadBuffer& r) { return r.GetUShort() == 0; },
         5,
         {T("GetUShort")}},
        {"GetInt at 4 of 6",
         six,
         6,
         4,
         [](NetReadBuffer& r) { return r.GetInt() == 0; },
         4,
         {T("GetInt")}},
        {"GetUInt at 3 of 6",
         six,
         6,
         3,
         [](NetReadBuffer& r) { return r.GetUInt() == 0; },
         3,
         {T("GetUInt")}},
        {"GetInt64 in 6 bytes",
         six,
         6,
         0,
         [](NetReadBuffer& r) { return r.GetInt64() == 0; },
         0,
         {T("GetInt64")}},
        {"GetUInt64 in 6 bytes",
         six,
         6,
         0,
         [](NetReadBuffer& r) { return r.GetUInt64() == 0; },
         0,
         {T("GetUInt64")}},
        {"GetFloat at 3 of 6",
         six,
         6,
         3,
         [](NetReadBuffer& r) { return r.GetFloat() == 0.0f; },
         3,
         {T("GetFloat")}},
        {"GetPerfixString count past the storage",
         {5, 0, 'a', 'b', 'c', 'd'},
         6,
         0,
         [](NetReadBuffer& r) { return r.GetPerfixString().empty(); },
         2,
         {T("GetPerfixString")}},
        {"GetUTF8String count past the storage",
         {5, 0, 'a', 'b', 'c', 'd'},
         6,
         0,
         [](NetReadBuffer& r) { return r.GetUTF8String().empty(); },
         2,
         {T("GetUTF8String")}},
        // A data end past the storage lets the cursor leave it: the count read fails, and the
        // prefixed reader still looks at its zero bytes there while GetUTF8String does not.
        {"GetPerfixString with the cursor past the storage",
         six,
         10,
         8,
         [](NetReadBuffer& r) { return r.GetPerfixString().empty(); },
         8,
         {T("GetUShort"), T("GetPerfixString")}},
        {"GetUTF8String with the cursor past the storage",
         six,
         10,
         8,
         [](NetReadBuffer& r) { return r.GetUTF8String().empty(); },
         8,
         {T("GetUShort")}},
        {"FixLenString past the storage",
         six,
         6,
         4,
         [](NetReadBuffer& r) { return r.FixLenString(4).empty(); },
         4,
         {T("FixLenString")}},
        {"FixLenString negative length",
         six,
         6,
         0,
         [](NetReadBuffer& r) { return r.FixLenString(-2).empty(); },
         0,
         {"NetReadBuffer FixLenString exception = Non-negative number required. (Parameter "
          "'nLen')"}},
    };
    for (const Case& c : cases) {
        // A new reader for each row, since the cursor left by one read would change the next.
        auto r = Reader(c.bytes, c.dataEnd, c.cursor);
        EXPECT_TRUE(c.readIsEmpty(*r)) << c.name;
        EXPECT_EQ(r->getPostion(), c.cursorAfter) << c.name;
        // Draining also empties the queue for the next row.
        EXPECT_EQ(DrainTraces(), c.traces) << c.name;
    }
}

TEST_F(NetReadBufferTests, CountedStringsDecodeUtf8AndReplaceWhatIsIllFormed) {
    // Three counted strings in a row: count 3 at byte 0, count 0 at byte 5, count 2 at byte 7. The
    // cursor therefore passes 5, 7 and 11.
    auto r = Reader({3, 0, 'a', 0xC3, 'b', 0, 0, 2, 0, 0xC3, 0xA9}, 11);
    // 0xC3 opens a two-byte sequence that 'b' cannot continue, so it alone is replaced and 'b'
    // survives. The literal is split because 'b' is a hex digit and would be taken into the escape
    // before it.
    EXPECT_EQ(r->GetPerfixString(), "a\xEF\xBF\xBD"
                                    "b");
    EXPECT_EQ(r->GetPerfixString(), "");
    EXPECT_EQ(r->getPostion(), 7);
    EXPECT_EQ(r->GetUTF8String(), "\xC3\xA9");
    EXPECT_EQ(r->getPostion(), 11);
    EXPECT_TRUE(DrainTraces().empty());
}

// Every length up to past the longest short run, with a stray continuation byte at every place
// (each one must become U+FFFD wherever it sits among the word-sized tests), and each string
// ending exactly at the end of the storage.
TEST_F(NetReadBufferTests, CountedStringsOfEveryShortLengthDecodeEveryByte) {
    for (std::size_t length = 1; length <= 40; ++length) {
        // The last round, where stray equals length, places no stray byte and checks the plain
        // text.
        for (std::size_t stray = 0; stray <= length; ++stray) {
            std::string text(length, 'a');
            std::string expected = text;
            for (std::size_t i = 0; i < length; ++i) {
                // Letters that change with the position reveal a byte that was moved, skipped or
                // repeated; a run of equal letters would hide it.
                text[i] = expected[i] = static_cast<char>('a' + i % 26);
            }
            if (stray < length) {
                text[stray] = static_cast<char>(0x80);
                // One byte becomes three, so the decoded text is two bytes longer than the count
                // says.
                expected.replace(stray, 1, "\xEF\xBF\xBD");
            }
            // Lengths stay at 40 or below, so the low byte of the count is enough and the high
            // byte is 0.
            Bytes bytes{static_cast<std::uint8_t>(length), 0};
            bytes.insert(bytes.end(), text.begin(), text.end());
            const auto end = static_cast<std::int32_t>(bytes.size());

            auto prefixed = Reader(bytes, end);
            EXPECT_EQ(prefixed->GetPerfixString(), expected) << length << " " << stray;
            EXPECT_EQ(prefixed->getPostion(), end);
            auto utf8 = Reader(bytes, end);
            EXPECT_EQ(utf8->GetUTF8String(), expected) << length << " " << stray;
            EXPECT_EQ(utf8->getPostion(), end);
        }
    }
    EXPECT_TRUE(DrainTraces().empty());
}

TEST_F(NetReadBufferTests, FixLenStringDecodesUtf16KeepingTrailingZeros) {
    // "hi", U+1F600 as a surrogate pair, a zero code unit.
    auto r = Reader({'h', 0, 'i', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 0x00, 0xD8}, 12);
    // The argument counts bytes, not characters: 10 bytes are five code units, of which two form
    // the surrogate pair.
    const std::string text = r->FixLenString(10);
    // Two letters, four bytes for the pair and one zero make 7. The explicit length is needed
    // because a plain literal would stop at the zero.
    EXPECT_EQ(text, std::string("hi\xF0\x9F\x98\x80\0", 7));
    EXPECT_EQ(r->getPostion(), 10);
    EXPECT_EQ(r->FixLenString(2), "\xEF\xBF\xBD"); // unpaired surrogate
    EXPECT_EQ(r->FixLenString(0), "");
    EXPECT_EQ(r->getPostion(), 12);
    EXPECT_TRUE(DrainTraces().empty());
}

TEST_F(NetReadBufferTests, GetFixLenBytesRespectsTheDataEnd) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::int32_t dataEnd;
        std::int32_t cursor;
        // No value means that no block was delivered, which is also the answer to a count of 0.
        std::optional<Bytes> block;
        std::int32_t cursorAfter;
    };
    // The check is against the data end, not the storage: count 3 with the data end at 4 leaves
    // two bytes and is refused, although the storage holds all three. If not even the count fits,
    // the cursor stays; otherwise the two count bytes are consumed even when the block is refused.
    const Case cases[] = {
        {"one byte left", {3, 0, 1, 2, 3, 4}, 5, 4, std::nullopt, 4},
        {"count 5 with 3 left", {5, 0, 1, 2, 3, 9, 9}, 5, 0, std::nullopt, 2},
        {"count 0", {0, 0, 1}, 3, 0, std::nullopt, 2},
        {"complete block", {3, 0, 7, 8, 9, 1}, 6, 0, Bytes{7, 8, 9}, 5},
        {"block exactly up to the data end", {2, 0, 7, 8, 9}, 4, 0, Bytes{7, 8}, 4},
        {"bytes in the storage but past the data end", {3, 0, 7, 8, 9}, 4, 0, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        auto r = Reader(c.bytes, c.dataEnd, c.cursor);
        EXPECT_EQ(r->GetFixLenBytes(), c.block) << c.name;
        EXPECT_EQ(r->getPostion(), c.cursorAfter) << c.name;
    }
    // A block that is refused for want of data is an ordinary answer and leaves no trace.
    EXPECT_TRUE(DrainTraces().empty());
}

TEST_F(NetReadBufferTests, SetPostionClampsToTheData) {
    // Pairs of requested and resulting cursor for a data end of 6 in 8 bytes of storage; 11
    // becomes 6 and not 8.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{-3, 0}, {4, 4}, {11, 6}, {6, 6}};
    for (const auto& [value, expected] : cases) {
        auto r = Reader(Bytes(8, 0), 6);
        r->setPostion(value);
        EXPECT_EQ(r->getPostion(), expected) << value;
    }
    // With a data end below 0 the lower bound wins and the cursor becomes 0, not -5.
    auto negativeEnd = Reader(Bytes(8, 0), -5);
    negativeEnd->setPostion(2);
    EXPECT_EQ(negativeEnd->getPostion(), 0);
}

TEST_F(NetReadBufferTests, SettleMovesUnreadBytesToTheFront) {
    const Bytes twelve = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

    auto partly = Reader(twelve, 10, 3);
    partly->Settle();
    // Seven unread bytes, 3 to 9, move to the front and the data end becomes 10 - 3 = 7. Bytes
    // from index 7 on keep their old content, so what lies behind the data end is stale and not
    // zero.
    EXPECT_EQ(Contents(*partly->getRealBuffer()), (Bytes{3, 4, 5, 6, 7, 8, 9, 7, 8, 9, 10, 11}));
    EXPECT_EQ(partly->getMaxDataPostion(), 7);
    EXPECT_EQ(partly->getPostion(), 0);
    EXPECT_EQ(partly->GetByte(), 3);

    // With nothing left unread, Settle zeroes the whole storage, including the two bytes behind
    // the old data end.
    auto allRead = Reader(twelve, 10, 10);
    allRead->Settle();
    EXPECT_EQ(Contents(*allRead->getRealBuffer()), Bytes(12, 0));
    EXPECT_EQ(allRead->getMaxDataPostion(), 0);
    EXPECT_EQ(allRead->getPostion(), 0);

    // A data end of 0 makes Settle do nothing at all: storage and cursor stay, even though the
    // cursor stands at 4.
    auto noData = Reader(twelve, 0);
    noData->GetInt(); // the cursor may move past an empty data end
    noData->Settle();
    EXPECT_EQ(Contents(*noData->getRealBuffer()), twelve);
    EXPECT_EQ(noData->getPostion(), 4);
    EXPECT_EQ(noData->getMaxDataPostion(), 0);
}

TEST_F(NetReadBufferTests, ClearZeroesStorageAndBothCursors) {
    // Starts with both positions away from 0, so that resetting each of them is visible.
    auto r = Reader({1, 2, 3, 4}, 4, 2);
    r->Clear();
    EXPECT_EQ(Contents(*r->getRealBuffer()), Bytes(4, 0));
    EXPECT_EQ(r->getPostion(), 0);
    EXPECT_EQ(r->getMaxDataPostion(), 0);
}

TEST_F(NetReadBufferTests, DataEndPastTheStorageIsRaisedWhereBytesMustBeCopied) {
    // Settle would have to move 9 - 1 = 8 bytes out of a storage of 4. Unlike the number reads,
    // this is raised to the caller and not traced.
    auto settle = Reader({1, 2, 3, 4}, 9, 1);
    EXPECT_THROW(settle->Settle(), engine::ArgumentException);
    // Count 5 passes the check against the data end, which leaves 9 - 2 = 7 bytes, but the storage
    // has just two bytes behind the count.
    auto block = Reader({5, 0, 1, 2}, 9, 0);
    EXPECT_THROW(block->GetFixLenBytes(), engine::ArgumentException);
}
