// Fuzz target of the wire codec buffers. The input drives two phases:
// 1. a writer over a random capacity runs a random sequence of puts (with cursor moves and
//    clears) next to a plain model of the encoding; storage, cursor, flag and trace count must
//    match the model after every step, and the values accepted in one run are read back;
// 2. a reader over random bytes runs a random sequence of reads, cursor and data-end changes,
//    Settle and Clear; every answer is checked against the bytes, every failure must be traced,
//    and every decoded text must be well-formed UTF-8.
// Any mismatch aborts, which both libFuzzer and the smoke driver report.
#include "platform/base/Errors.h"
#include "src/foundation/CTrace.h"
#include "src/luaframe/NetReadBuffer.h"
#include "src/luaframe/NetWriteBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace UnityGMClient::Network::Utility;

namespace {

// The detail is a bare number whose meaning depends on the caller: a step index, the type index of
// a value, or an operation and trace count packed together.
[[noreturn]] void Fail(const char* what, long detail = 0) {
    std::fprintf(stderr, "codec fuzz: %s (%ld)\n", what, detail);
    std::abort();
}

// A function rather than assert, so the condition is evaluated in every build. That matters
// because many conditions call DrainTraceCount(), which has the side effect of emptying the queue.
void Check(bool ok, const char* what, long detail = 0) {
    if (!ok) {
        Fail(what, detail);
    }
}

// Hands out the input bytes; zeros once they run out.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    std::uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | (U8() << 8)); }
    std::uint32_t U32() { return U16() | (static_cast<std::uint32_t>(U16()) << 16); }
    std::uint64_t U64() { return U32() | (static_cast<std::uint64_t>(U32()) << 32); }
    // May return fewer than n bytes: it stops at the end of the input instead of padding with
    // zeros as U8 does, so callers must use the size of the result.
    std::vector<std::uint8_t> Bytes(std::size_t n) {
        std::vector<std::uint8_t> out;
        while (n-- > 0 && !Empty()) {
            out.push_back(U8());
        }
        return out;
    }
    std::vector<std::uint8_t> Rest() { return Bytes(m_size - std::min(m_pos, m_size)); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Takes the traces queued since the last call and counts them. The exact counts expected below
// hold only because each call empties the queue, so every step must drain or be known not to
// trace.
std::size_t DrainTraceCount() {
    std::size_t n = 0;
    CSingleton<CTrace>::Singleton().update([&](const TraceDateTime&, ETracerLevel level,
                                               const std::string&,
                                               const std::optional<std::string>&, std::int32_t) {
        Check(level == ETracerLevel::ERROR, "codec traced below ERROR");
        ++n;
    });
    return n;
}

// Independent of the codec's decoder: accepts exactly the well-formed UTF-8 byte sequences.
bool IsWellFormedUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The sequence length comes from the top bits of the lead byte: 0xC3 >> 5 is 6, so two
        // bytes. A stray continuation byte such as 0x80 matches no row, gets 0 and is refused.
        std::size_t n = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
        if (n == 0 || i + n > s.size()) {
            return false;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. One-byte characters skip it, since 0x7F >> 1 would drop bit 6.
        std::uint32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Smallest code point allowed for each length, indexed by n. It refuses overlong forms: C0
        // 80 decodes to 0, below the 0x80 that two bytes require. The same test refuses surrogates
        // (ED A0 80 is 0xD800) and values past 0x10FFFF.
        const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += n;
    }
    return true;
}

// Expects a scalar value and does not check for surrogates or values past 0x10FFFF; RandomText
// keeps to that. For example, 0x20AC becomes E2 82 AC.
std::string EncodeUtf8(std::uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// A well-formed text of random scalar values.
std::string RandomText(Input& in) {
    std::string s;
    const int count = in.U8() % 40;
    for (int i = 0; i < count; ++i) {
        std::uint32_t cp = 0;
        // Each case covers the code points of one encoded length, so one- to four-byte characters
        // all turn up often. A single draw over the whole range would hardly ever give a short
        // one.
        switch (in.U8() % 4) {
        case 0:
            cp = in.U8() % 0x80;
            break;
        case 1:
            cp = 0x80 + in.U16() % (0x800 - 0x80);
            break;
        case 2:
            cp = 0x800 + in.U16() % (0x10000 - 0x800);
            break;
        default:
            cp = 0x10000 + in.U32() % (0x110000 - 0x10000);
            break;
        }
        // Only the three-byte case can land on a surrogate. Its substitute 0xFFFD also takes three
        // bytes, so the text stays well-formed and of the same length.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        s += EncodeUtf8(cp);
    }
    return s;
}

// Gives the bytes of a value lowest first: the 16-bit 0x1234 becomes 34 12. The memcpy keeps the
// exact bit pattern of a float, NaN payloads included, and relies on a little-endian host to land
// in the low bytes of bits.
template <typename T> std::vector<std::uint8_t> LittleEndianBytes(T value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return out;
}

// What the writer should hold, computed the plain way.
struct WriterModel {
    std::vector<std::uint8_t> storage;
    // Signed and wide because cursor moves are not clamped: it may stand before the storage or
    // past its end.
    std::int64_t cursor = 0;
    // Sticky: once set, every later Admit refuses, and only the Clear operation lowers it.
    bool overflow = false;
    // Traces expected from the current step alone; the loop in FuzzWriter resets it after
    // comparing.
    std::size_t traces = 0;

    // Tests room only. A negative cursor adds room (10 bytes with the cursor at -3 leave 13), so
    // callers check the sign of the cursor themselves. With the cursor past the end even n = 0
    // overflows: 4 - 5 is below 0.
    bool Admit(std::int64_t n) {
        if (overflow || static_cast<std::int64_t>(storage.size()) - cursor < n) {
            overflow = true;
            return false;
        }
        return true;
    }
    // A PutBytes-based append of bytes that are valid to copy from.
    bool Append(const std::vector<std::uint8_t>& bytes) {
        if (!Admit(static_cast<std::int64_t>(bytes.size()))) {
            return false;
        }
        // There was room by the arithmetic, but the target lies before the storage: the writer is
        // expected to trace once, write nothing and leave the overflow flag as it was.
        if (cursor < 0) {
            ++traces;
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), storage.begin() + cursor);
        cursor += static_cast<std::int64_t>(bytes.size());
        return true;
    }
};

using Value = std::variant<std::uint8_t, bool, std::int16_t, std::uint16_t, std::int32_t,
                           std::uint32_t, std::int64_t, std::uint64_t, float, std::string>;

// Replays the accepted values through a reader in the order they were put. Values carry no type
// tag in the stream, so the variant index alone decides which getter to call. Expects an empty
// trace queue on entry, as the last check counts whatever is in it.
void ReadBack(const NetWriteBuffer& writer, const std::vector<Value>& values) {
    auto storage = std::make_shared<ByteArray>(*writer.getWriteBuffer());
    NetReadBuffer reader(storage);
    reader.setMaxDataPostion(writer.getPostion());
    for (const Value& v : values) {
        bool same = false;
        // The case numbers are positions in the alternatives of Value; reordering that list
        // without these cases would call the wrong getters.
        switch (v.index()) {
        case 0:
            same = reader.GetByte() == std::get<0>(v);
            break;
        case 1:
            same = reader.GetBool() == std::get<1>(v);
            break;
        case 2:
            same = reader.GetShort() == std::get<2>(v);
            break;
        case 3:
            same = reader.GetUShort() == std::get<3>(v);
            break;
        case 4:
            same = reader.GetInt() == std::get<4>(v);
            break;
        case 5:
            same = reader.GetUInt() == std::get<5>(v);
            break;
        case 6:
            same = reader.GetInt64() == std::get<6>(v);
            break;
        case 7:
            same = reader.GetUInt64() == std::get<7>(v);
            break;
        case 8: {
            const float got = reader.GetFloat();
            // Compared as bits, because a NaN never equals itself and random bits do produce NaNs.
            same = std::memcmp(&got, &std::get<8>(v), sizeof(float)) == 0;
            break;
        }
        default:
            // Both string getters must read what PutString writes. The parity of the value count
            // picks one for the whole replay, so different inputs exercise both.
            same = ((values.size() & 1) ? reader.GetPerfixString() : reader.GetUTF8String()) ==
                   std::get<9>(v);
            break;
        }
        Check(same, "value read back differs", static_cast<long>(v.index()));
    }
    // Ending at the cursor of the writer shows that the getters consumed exactly the bytes that
    // were put, with none left over.
    Check(reader.getPostion() == writer.getPostion(), "read back stopped elsewhere");
    Check(DrainTraceCount() == 0, "read back traced");
}

void FuzzWriter(Input& in) {
    // Gives 0 to 255 or 0 to 1023 bytes. Small capacities, zero among them, make overflow common.
    const std::int32_t capacity = in.U8() % 2 == 0 ? in.U8() : in.U16() % 1024;
    NetWriteBuffer writer(capacity);
    WriterModel model;
    model.storage.assign(static_cast<std::size_t>(capacity), 0);
    // Values accepted since the last Clear, while the stream is still readable from the start.
    std::vector<Value> accepted;
    // True while the bytes from 0 to the cursor are exactly the accepted values in order. A
    // refused multi-byte put, a cursor move or raw bytes end that, and only Clear restores it.
    bool readable = true;

    const int steps = in.U8();
    // Stopping with the input matters: past its end U8 gives zeros, which would just repeat
    // operation 0 for the remaining steps.
    for (int step = 0; step < steps && !in.Empty(); ++step) {
        const std::uint8_t op = in.U8() % 18;
        // Picks the put method by the exact type of the argument, which is why the calls below
        // cast: an unsigned 16-bit draw without its cast would test PutUShort instead of PutShort.
        auto fixed = [&](auto value) {
            using T = decltype(value);
            if constexpr (std::is_same_v<T, std::int16_t>) {
                writer.PutShort(value);
            } else if constexpr (std::is_same_v<T, std::uint16_t>) {
                writer.PutUShort(value);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                writer.PutInt(value);
            } else if constexpr (std::is_same_v<T, std::uint32_t>) {
                writer.PutUInt(value);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                writer.PutInt64(value);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                writer.PutUInt64(value);
            } else {
                writer.PutFloat(value);
            }
            if (model.Append(LittleEndianBytes(value))) {
                accepted.push_back(value);
            } else {
                readable = false;
            }
        };
        switch (op) {
        case 0:
        case 1: {
            const std::uint8_t b = in.U8();
            const bool asBool = op == 1;
            // Single bytes go by the cursor alone, not by the overflow flag: after a refused
            // PutInt a byte that still fits is stored all the same.
            const bool fits = model.cursor >= 0 && model.cursor < capacity;
            bool threw = false;
            try {
                if (asBool) {
                    writer.PutBool(b & 1);
                } else {
                    writer.PutByte(b);
                }
            } catch (const engine::IndexOutOfRangeException&) {
                threw = true;
            }
            // Exactly one of the two must hold: the byte fits or the put throws. A throw moves
            // nothing, so it leaves readable and the model untouched.
            Check(threw != fits, "PutByte bounds");
            if (fits) {
                const std::uint8_t stored = asBool ? (b & 1) : b;
                model.storage[static_cast<std::size_t>(model.cursor++)] = stored;
                if (readable && !model.overflow) {
                    if (asBool) {
                        accepted.push_back(static_cast<bool>(stored));
                    } else {
                        accepted.push_back(stored);
                    }
                } else {
                    readable = false;
                }
            }
            break;
        }
        case 2:
            fixed(static_cast<std::int16_t>(in.U16()));
            break;
        case 3:
            fixed(in.U16());
            break;
        case 4:
            fixed(static_cast<std::int32_t>(in.U32()));
            break;
        case 5:
            fixed(in.U32());
            break;
        case 6:
            fixed(static_cast<std::int64_t>(in.U64()));
            break;
        case 7:
            fixed(in.U64());
            break;
        case 8: {
            const std::uint32_t bits = in.U32();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            fixed(f);
            break;
        }
        case 9:
        case 10: {
            // Now and then a text just under or over the longest the count can say.
            std::string text = RandomText(in);
            // One draw in 256 picks 65535 or 65536 bytes, the two sides of the limit of a 16-bit
            // count.
            if (in.U8() == 0xFF) {
                text.assign(65535u + in.U8() % 2, 'z');
            }
            writer.PutString(text);
            bool ok = false;
            // At 65536 bytes the flag is set before anything is written. At 65535 the count may
            // still be stored and the cursor moved by 2 before the body fails, since the storage
            // never exceeds 1023 bytes.
            if (text.size() > 0xFFFF) {
                model.overflow = true;
            } else {
                // Two appends whatever the first one did, as the writer makes them.
                ok = model.Append(LittleEndianBytes(static_cast<std::uint16_t>(text.size())));
                // An empty text makes one append only. A second, zero-length one would expect an
                // extra trace when the cursor is negative.
                if (!text.empty()) {
                    // Append stands before ok so that it runs even after a failed count. With the
                    // cursor at -2 and the text "ab", both appends trace and the model must count
                    // two.
                    ok = model.Append(std::vector<std::uint8_t>(text.begin(), text.end())) && ok;
                }
            }
            if (ok) {
                accepted.push_back(text);
            } else {
                readable = false;
            }
            break;
        }
        case 11:
        case 12: {
            const auto source = in.Bytes(in.U8() % 48);
            // Offsets and lengths a little outside the source as well.
            const std::int32_t pos = static_cast<std::int32_t>(in.U8() % 56) - 4;
            const std::int32_t len = static_cast<std::int32_t>(in.U8() % 56) - 4;
            bool threw = false;
            try {
                writer.PutBytes(source, pos, len);
            } catch (const engine::ArgumentException&) {
                threw = true;
            }
            bool expectThrow = false;
            // The order of the tests is part of what is checked: room first, then negative
            // arguments, which trace, and last the source range, which throws. With a 10-byte
            // source, position 6 and length 5, only 4 bytes are left, so a throw is expected with
            // cursor and flag unchanged.
            if (model.Admit(len)) {
                if (pos < 0 || model.cursor < 0 || len < 0) {
                    ++model.traces;
                } else if (static_cast<std::int64_t>(source.size()) - pos < len) {
                    expectThrow = true;
                } else {
                    std::copy(source.begin() + pos, source.begin() + pos + len,
                              model.storage.begin() + model.cursor);
                    model.cursor += len;
                }
            }
            Check(threw == expectThrow, "PutBytes error");
            readable = false; // raw bytes are not a value to read back
            break;
        }
        case 13: {
            // Runs from -8 to capacity + 7, so the cursor also lands outside on both sides. The
            // writer must take the value as it is, unlike the reader, which clamps.
            const std::int32_t to = static_cast<std::int32_t>(in.U16() % (capacity + 16)) - 8;
            writer.setPostion(to);
            model.cursor = to;
            readable = false;
            break;
        }
        case 14: {
            // The signed cast gives steps from -128 to 127: byte 0xFF moves back by one.
            const std::int32_t by = static_cast<std::int8_t>(in.U8());
            writer.AddCurPos(by);
            model.cursor += by;
            readable = false;
            break;
        }
        case 15:
            writer.Clear();
            model.storage.assign(model.storage.size(), 0);
            model.cursor = 0;
            model.overflow = false;
            accepted.clear();
            readable = true;
            break;
        default:
            // Free room is not clamped either: with capacity 10 it is 13 for a cursor at -3 and -2
            // for a cursor at 12.
            Check(writer.getCapability() == capacity - model.cursor, "getCapability");
            break;
        }
        Check(writer.getPostion() == model.cursor, "cursor", step);
        Check(writer.IsOverFlow() == model.overflow, "overflow flag", step);
        // The detail packs the operation and the expected traces: 11002 means operation 11 with
        // two traces expected.
        Check(DrainTraceCount() == model.traces, "trace count",
              op * 1000 + static_cast<long>(model.traces));
        model.traces = 0;
    }
    // The storage is compared once, after the last step, length included. Bytes wiped by an
    // earlier Clear are therefore seen only through the zeros they leave.
    Check(std::equal(writer.getWriteBuffer()->begin(), writer.getWriteBuffer()->end(),
                     model.storage.begin(), model.storage.end()),
          "storage");
    if (readable) {
        ReadBack(writer, accepted);
    }
}

// Inverse of LittleEndianBytes: 34 12 gives 0x1234. It does no bounds check, so the caller must
// know that pos + sizeof(T) lies within the bytes.
template <typename T, typename Bytes> T LittleEndianAt(const Bytes& bytes, std::size_t pos) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bits |= static_cast<std::uint64_t>(bytes[pos + i]) << (8 * i);
    }
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
}

// Checks one fixed-width read against the storage: the value there or 0 with one trace.
template <typename T, typename Read>
void CheckFixedRead(NetReadBuffer& reader, const ByteArray& storage, Read read) {
    const std::int64_t pos = reader.getPostion();
    // The limit is the storage size, not the data end: a fixed-width read may go past the data end
    // as long as the storage has the bytes.
    const bool inside = pos >= 0 && pos + static_cast<std::int64_t>(sizeof(T)) <=
                                        static_cast<std::int64_t>(storage.size());
    const T got = read();
    if (inside) {
        const T expected = LittleEndianAt<T>(storage, static_cast<std::size_t>(pos));
        Check(std::memcmp(&got, &expected, sizeof(T)) == 0, "fixed read value");
        Check(reader.getPostion() == pos + static_cast<std::int64_t>(sizeof(T)),
              "fixed read moved");
        Check(DrainTraceCount() == 0, "fixed read traced");
    } else {
        Check(got == T{}, "failed fixed read not zero");
        Check(reader.getPostion() == pos, "failed fixed read moved");
        Check(DrainTraceCount() == 1, "failed fixed read not traced once");
    }
}

void FuzzReader(Input& in) {
    const std::uint8_t steps = in.U8();
    // The steps are cut off the front, two bytes each for operation and argument, before the rest
    // becomes the storage. A short input may leave the storage empty, which the reads must handle
    // too.
    std::vector<std::uint8_t> opcodes = in.Bytes(static_cast<std::size_t>(steps) * 2);
    auto storage = std::make_shared<ByteArray>(in.Rest());
    NetReadBuffer reader(storage);
    // Taken once for the whole run, so the checks rely on Settle and Clear keeping the length of
    // the storage.
    const auto size = static_cast<std::int64_t>(storage->size());

    // Positions spread over the whole storage and a little outside it.
    auto position = [size](std::uint8_t arg) {
        // Argument 0 gives -4 and 255 gives size + 8. For 100 bytes, argument 128 gives 128 * 112
        // / 255 = 56, less 4, so 52.
        return static_cast<std::int32_t>(arg * (size + 12) / 255) - 4;
    };
    for (std::size_t k = 0; k + 1 < opcodes.size(); k += 2) {
        const std::uint8_t op = opcodes[k] % 16;
        const std::uint8_t arg = opcodes[k + 1];
        const std::int64_t pos = reader.getPostion();
        switch (op) {
        case 0:
            // Not clamped here, so the data end may be negative or past the storage; the
            // ArgumentException cases below depend on the latter.
            reader.setMaxDataPostion(position(arg));
            break;
        case 1: {
            const std::int32_t to = position(arg);
            reader.setPostion(to);
            const std::int32_t end = reader.getMaxDataPostion();
            // The lower bound is applied last, so a negative data end still gives cursor 0: with
            // an end of -4, every target becomes 0.
            Check(reader.getPostion() == std::max(0, std::min(to, end)), "setPostion clamp");
            break;
        }
        case 2:
            CheckFixedRead<std::uint8_t>(reader, *storage, [&] { return reader.GetByte(); });
            break;
        case 3:
            CheckFixedRead<std::int16_t>(reader, *storage, [&] { return reader.GetShort(); });
            break;
        case 4:
            CheckFixedRead<std::uint16_t>(reader, *storage, [&] { return reader.GetUShort(); });
            break;
        case 5:
            CheckFixedRead<std::int32_t>(reader, *storage, [&] { return reader.GetInt(); });
            break;
        case 6:
            CheckFixedRead<std::uint32_t>(reader, *storage, [&] { return reader.GetUInt(); });
            break;
        case 7:
            CheckFixedRead<std::int64_t>(reader, *storage, [&] { return reader.GetInt64(); });
            break;
        case 8:
            CheckFixedRead<std::uint64_t>(reader, *storage, [&] { return reader.GetUInt64(); });
            break;
        case 9:
            CheckFixedRead<float>(reader, *storage, [&] { return reader.GetFloat(); });
            break;
        case 10:
        case 11: {
            const std::string text = op == 10 ? reader.GetPerfixString() : reader.GetUTF8String();
            Check(IsWellFormedUtf8(text), "counted string not well-formed");
            // The value -1 says that the two count bytes themselves did not fit, which keeps that
            // case apart from a count of zero.
            const std::int64_t count =
                pos >= 0 && pos + 2 <= size ? LittleEndianAt<std::uint16_t>(*storage, pos) : -1;
            if (count >= 0 && pos + 2 + count <= size) {
                Check(reader.getPostion() == pos + 2 + count, "counted string end");
                // Not an equality: malformed bytes cannot stay as they are in well-formed text, so
                // decoding may lengthen it, but it must not shorten it.
                Check(text.size() >= static_cast<std::size_t>(count), "counted string lost bytes");
                Check(DrainTraceCount() == 0, "counted string traced");
            } else {
                Check(text.empty(), "failed counted string not empty");
                // A count that was read stays consumed even if its text is missing. In 10 bytes of
                // storage, a count of 9 at position 4 fails and leaves the cursor at 6.
                Check(reader.getPostion() == (count >= 0 ? pos + 2 : pos),
                      "failed counted string cursor");
                Check(DrainTraceCount() >= 1, "failed counted string not traced");
            }
            break;
        }
        case 12: {
            const std::int32_t len = static_cast<std::int32_t>(arg % 72) - 4;
            const std::string text = reader.FixLenString(len);
            Check(IsWellFormedUtf8(text), "fixed-length text not well-formed");
            // Length 0 is a success that moves nothing, while lengths -4 to -1 must fail with one
            // trace. The bound is again the storage, not the data end.
            const bool inside = len >= 0 && pos + len <= size;
            Check(reader.getPostion() == (inside ? pos + len : pos), "fixed-length text cursor");
            Check(DrainTraceCount() == (inside ? 0u : 1u), "fixed-length text trace");
            break;
        }
        case 13: {
            const std::int64_t end = reader.getMaxDataPostion();
            std::optional<std::vector<std::uint8_t>> block;
            bool threw = false;
            try {
                block = reader.GetFixLenBytes();
            } catch (const engine::ArgumentException&) {
                threw = true;
                // The exception is accepted only when the data end was set beyond the storage;
                // with the end inside, the method must answer without throwing.
                Check(end > size, "GetFixLenBytes raised inside the storage");
            }
            if (block) {
                const std::int64_t count = LittleEndianAt<std::uint16_t>(*storage, pos);
                // A zero count must give no block rather than an empty one.
                Check(static_cast<std::int64_t>(block->size()) == count && count > 0, "block size");
                Check(pos + 2 + count <= end, "block past the data end");
                Check(std::equal(block->begin(), block->end(), storage->begin() + pos + 2),
                      "block bytes");
                Check(reader.getPostion() == pos + 2 + count, "block cursor");
            } else if (!threw) {
                const std::int64_t p = reader.getPostion();
                // Without a block, two outcomes are accepted: nothing was read, or only the two
                // count bytes were.
                Check(p == pos || p == pos + 2, "no block cursor");
            }
            // The number of traces is left open here; the queue is emptied so that the exact count
            // of the next read starts from zero.
            DrainTraceCount();
            break;
        }
        case 14: {
            const std::int64_t end = reader.getMaxDataPostion();
            // A copy, because Settle moves bytes within the shared storage and the originals are
            // needed for comparison.
            const ByteArray before = *storage;
            try {
                reader.Settle();
            } catch (const engine::ArgumentException&) {
                Check(end > size, "Settle raised inside the storage");
                // Leaves the switch, not the loop: the checks of cursor and remaining below still
                // run after a throw.
                break;
            }
            // Unread bytes move to the front: with end 10 and cursor 4, bytes 4 to 9 become 0 to
            // 5, the end 6 and the cursor 0. Only those bytes are compared; what lies behind them
            // is left open.
            if (end > 0 && pos < end) {
                Check(reader.getMaxDataPostion() == end - pos, "Settle data end");
                Check(reader.getPostion() == 0, "Settle cursor");
                Check(std::equal(storage->begin(), storage->begin() + (end - pos),
                                 before.begin() + pos),
                      "Settle bytes");
            } else if (end > 0) {
                Check(reader.getMaxDataPostion() == 0 && reader.getPostion() == 0,
                      "Settle of everything read");
            }
            break;
        }
        default:
            reader.Clear();
            // With the data end at 0, every later setPostion clamps to 0 until operation 0 raises
            // the end again.
            Check(reader.getPostion() == 0 && reader.getMaxDataPostion() == 0, "Clear");
            break;
        }
        Check(reader.getPostion() >= 0, "negative read cursor");
        // May be negative, because fixed-width reads are not held to the data end: after Clear, a
        // successful GetInt leaves the cursor at 4 and -4 remaining.
        Check(reader.remaining() ==
                  static_cast<std::int64_t>(reader.getMaxDataPostion()) - reader.getPostion(),
              "remaining");
    }
    DrainTraceCount();
}

} // namespace

// The writer phase runs only when the low bit of the first byte is set and takes its bytes first;
// the reader phase runs for every input on what is left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    // The trace queue belongs to a singleton and outlives a call, so leftovers from before this
    // input would upset the first exact count.
    DrainTraceCount();
    if (in.U8() & 1) {
        FuzzWriter(in);
    }
    FuzzReader(in);
    return 0;
}
