// Encoding and decoding one message record (16 fixed-width values and two short strings) with
// NetWriteBuffer / NetReadBuffer, next to a hand-written little-endian codec that does the same
// bounds checks and string copies (but no UTF-8 checking). The target: the buffers at no less
// than 0.8x the speed of the hand-written code.
#include "src/luaframe/NetReadBuffer.h"
#include "src/luaframe/NetWriteBuffer.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

using namespace UnityGMClient::Network::Utility;

namespace {

struct Record {
    std::uint8_t kind = 7;
    bool online = true;
    std::int16_t level = -12;
    std::uint16_t rank = 60000;
    std::int32_t score[4] = {123456, -5, 99999999, 42};
    std::uint32_t flags[2] = {0xDEADBEEF, 17};
    std::int64_t ids[2] = {-1234567890123LL, 987654321098LL};
    std::uint64_t stamp = 1717171717171717ull;
    float position[3] = {1.5f, -2.25f, 300.125f};
    std::string name = "player_0042";
    std::string greeting = "hello, floor!";
};

constexpr std::int32_t kCapacity = 256;

// The message's encoder and decoder, out of line like the hand-written ones below.
[[gnu::noinline]] void Write(NetWriteBuffer& w, const Record& r) {
    w.PutByte(r.kind);
    w.PutBool(r.online);
    w.PutShort(r.level);
    w.PutUShort(r.rank);
    for (std::int32_t v : r.score) {
        w.PutInt(v);
    }
    for (std::uint32_t v : r.flags) {
        w.PutUInt(v);
    }
    for (std::int64_t v : r.ids) {
        w.PutInt64(v);
    }
    w.PutUInt64(r.stamp);
    for (float v : r.position) {
        w.PutFloat(v);
    }
    w.PutString(r.name);
    w.PutString(r.greeting);
}

[[gnu::noinline]] void Read(NetReadBuffer& b, Record& r) {
    r.kind = b.GetByte();
    r.online = b.GetBool();
    r.level = b.GetShort();
    r.rank = b.GetUShort();
    for (std::int32_t& v : r.score) {
        v = b.GetInt();
    }
    for (std::uint32_t& v : r.flags) {
        v = b.GetUInt();
    }
    for (std::int64_t& v : r.ids) {
        v = b.GetInt64();
    }
    r.stamp = b.GetUInt64();
    for (float& v : r.position) {
        v = b.GetFloat();
    }
    r.name = b.GetPerfixString();
    r.greeting = b.GetPerfixString();
}

// The hand-written codec: a cursor pointer in a local variable, bounds checks against the end of
// a buffer whose capacity is known only at run time (as a message buffer's is), memcpy of native
// values on a little-endian host.
struct RawWriter {
    std::uint8_t* pos;
    std::uint8_t* end;
    bool overflow = false;

    template <typename T> void Put(T value) {
        if (overflow || static_cast<std::size_t>(end - pos) < sizeof(T)) {
            overflow = true;
            return;
        }
        std::memcpy(pos, &value, sizeof(T));
        pos += sizeof(T);
    }
    void PutString(const std::string& s) {
        Put(static_cast<std::uint16_t>(s.size()));
        if (overflow || static_cast<std::size_t>(end - pos) < s.size()) {
            overflow = true;
            return;
        }
        std::memcpy(pos, s.data(), s.size());
        pos += s.size();
    }
};

struct RawReader {
    const std::uint8_t* pos;
    const std::uint8_t* end;

    template <typename T> T Get() {
        if (static_cast<std::size_t>(end - pos) < sizeof(T)) {
            return T{};
        }
        T value;
        std::memcpy(&value, pos, sizeof(T));
        pos += sizeof(T);
        return value;
    }
    // One named result on every path, so that it is built in place (a `return {}` beside a named
    // local would make the compiler copy the text once more on the way out).
    std::string GetString() {
        const auto count = Get<std::uint16_t>();
        std::string s;
        if (static_cast<std::size_t>(end - pos) >= count) {
            s.assign(reinterpret_cast<const char*>(pos), count);
            pos += count;
        }
        return s;
    }
};

// Kept out of line, as a message's encoder is: the buffer and its capacity arrive at run time.
// LocalCursor: the cursor lives in a local copy for the whole record, so that the compiler keeps
// it in registers: the fastest form of the hand-written code, and the reference of the target.
// Without it the cursor stays in the writer object, as in any codec class (shown for context).
template <bool LocalCursor> [[gnu::noinline]] void RawWrite(RawWriter& out, const Record& r) {
    RawWriter local = out;
    RawWriter& w = LocalCursor ? local : out;
    w.Put(r.kind);
    w.Put(static_cast<std::uint8_t>(r.online ? 1 : 0));
    w.Put(r.level);
    w.Put(r.rank);
    for (std::int32_t v : r.score) {
        w.Put(v);
    }
    for (std::uint32_t v : r.flags) {
        w.Put(v);
    }
    for (std::int64_t v : r.ids) {
        w.Put(v);
    }
    w.Put(r.stamp);
    for (float v : r.position) {
        w.Put(v);
    }
    w.PutString(r.name);
    w.PutString(r.greeting);
    if constexpr (LocalCursor) {
        out = local;
    }
}

template <bool LocalCursor> [[gnu::noinline]] void RawRead(RawReader& in, Record& r) {
    RawReader local = in;
    RawReader& b = LocalCursor ? local : in;
    r.kind = b.Get<std::uint8_t>();
    r.online = b.Get<std::uint8_t>() != 0;
    r.level = b.Get<std::int16_t>();
    r.rank = b.Get<std::uint16_t>();
    for (std::int32_t& v : r.score) {
        v = b.Get<std::int32_t>();
    }
    for (std::uint32_t& v : r.flags) {
        v = b.Get<std::uint32_t>();
    }
    for (std::int64_t& v : r.ids) {
        v = b.Get<std::int64_t>();
    }
    r.stamp = b.Get<std::uint64_t>();
    for (float& v : r.position) {
        v = b.Get<float>();
    }
    r.name = b.GetString();
    r.greeting = b.GetString();
    if constexpr (LocalCursor) {
        in = local;
    }
}

void BM_WriteRecord_NetWriteBuffer(benchmark::State& state) {
    const Record record;
    NetWriteBuffer w(kCapacity);
    for (auto _ : state) {
        w.setPostion(0);
        Write(w, record);
        benchmark::DoNotOptimize(w.getPostion());
        benchmark::ClobberMemory();
    }
    if (w.IsOverFlow()) {
        state.SkipWithError("record did not fit");
    }
}
BENCHMARK(BM_WriteRecord_NetWriteBuffer);

template <bool LocalCursor> void BM_WriteRecord_HandWritten(benchmark::State& state) {
    const Record record;
    std::vector<std::uint8_t> storage(kCapacity);
    RawWriter w{};
    for (auto _ : state) {
        w.pos = storage.data();
        w.end = storage.data() + storage.size();
        RawWrite<LocalCursor>(w, record);
        benchmark::DoNotOptimize(w.pos);
        benchmark::ClobberMemory();
    }
    if (w.overflow) {
        state.SkipWithError("record did not fit");
    }
}
BENCHMARK(BM_WriteRecord_HandWritten<true>)->Name("BM_WriteRecord_HandWritten");
BENCHMARK(BM_WriteRecord_HandWritten<false>)->Name("BM_WriteRecord_HandWrittenMemberCursor");

void BM_ReadRecord_NetReadBuffer(benchmark::State& state) {
    NetWriteBuffer w(kCapacity);
    Write(w, Record{});
    NetReadBuffer b(std::make_shared<ByteArray>(*w.getWriteBuffer()));
    b.setMaxDataPostion(w.getPostion());
    Record out;
    for (auto _ : state) {
        b.setPostion(0);
        Read(b, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    if (out.greeting != Record{}.greeting) {
        state.SkipWithError("record read back wrong");
    }
}
BENCHMARK(BM_ReadRecord_NetReadBuffer);

template <bool LocalCursor> void BM_ReadRecord_HandWritten(benchmark::State& state) {
    std::vector<std::uint8_t> storage(kCapacity);
    RawWriter w{storage.data(), storage.data() + storage.size()};
    RawWrite<true>(w, Record{});
    const std::uint8_t* written = w.pos;
    Record out;
    for (auto _ : state) {
        RawReader b{storage.data(), written};
        RawRead<LocalCursor>(b, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    if (out.greeting != Record{}.greeting) {
        state.SkipWithError("record read back wrong");
    }
}
BENCHMARK(BM_ReadRecord_HandWritten<true>)->Name("BM_ReadRecord_HandWritten");
BENCHMARK(BM_ReadRecord_HandWritten<false>)->Name("BM_ReadRecord_HandWrittenMemberCursor");

} // namespace
