// The Lua bridge against the raw Lua C API, each pair measured in one run, interleaved in blocks
// (bridge block, raw block, ...) so that both sides see the same machine state:
// - a cached parameterless Lua function called from the host (target: within 1.5x of raw);
// - the Lua processor's dispatch of a decoded message (target: within 1.5x of a raw call of the
//   same Lua function with the same message value);
// and the Lua body codec of one message record (16 fixed-width values and two short strings)
// next to the same record through the C++ buffers directly (both rates reported).
#include "platform/lua/LuaEnv.h"
#include "src/luaframe/LuaBindings.h"
#include "src/luaframe/XLuaGameMsg.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using UnityGMClient::XLuaGameMsg;
using UnityGMClient::Network::NetReadBuffer;
using UnityGMClient::Network::NetWriteBuffer;
using UnityGMClient::Network::XLuaGameMsgBase;

constexpr int kBlock = 1000;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs `bridge` and `raw` kBlock times each per iteration, interleaved; reports ns per call of
// each and their ratio.
template <class Bridge, class Raw> void Paired(benchmark::State& state, Bridge bridge, Raw raw) {
    Clock::duration bridgeTime{};
    Clock::duration rawTime{};
    std::int64_t calls = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            bridge();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            raw();
        }
        const auto t2 = Clock::now();
        bridgeTime += t1 - t0;
        rawTime += t2 - t1;
        calls += kBlock;
    }
    const double bridgeNs = Seconds(bridgeTime) * 1e9 / static_cast<double>(calls);
    const double rawNs = Seconds(rawTime) * 1e9 / static_cast<double>(calls);
    state.counters["bridge_ns"] = bridgeNs;
    state.counters["raw_ns"] = rawNs;
    state.counters["ratio"] = bridgeNs / rawNs;
    state.counters["calls"] = static_cast<double>(calls);
}

struct World {
    World() {
        luaframe::RegisterLuaBindings(env);
        env.DoString(R"(
            Count = 0
            function Tick() Count = Count + 1 end
            function Dispatch(msg) Count = Count + 1 end
            Record = { kind = 7, online = true, level = -12, rank = 60000,
                       score = { 123456, -5, 99999999, 42 }, flags = { 3735928559, 17 },
                       ids = { -1234567890123, 987654321098 }, stamp = 1717171717171717,
                       position = { 1.5, -2.25, 300.125 },
                       name = 'player_0042', greeting = 'hello, floor!' }
            function Encode(w)
                local r = Record
                w:PutByte(r.kind) w:PutBool(r.online) w:PutShort(r.level) w:PutUShort(r.rank)
                local s = r.score w:PutInt(s[1]) w:PutInt(s[2]) w:PutInt(s[3]) w:PutInt(s[4])
                w:PutUInt(r.flags[1]) w:PutUInt(r.flags[2])
                w:PutInt64(r.ids[1]) w:PutInt64(r.ids[2]) w:PutUInt64(r.stamp)
                local p = r.position w:PutFloat(p[1]) w:PutFloat(p[2]) w:PutFloat(p[3])
                w:PutString(r.name) w:PutString(r.greeting)
                return true
            end
            Decoded = { score = {}, flags = {}, ids = {}, position = {} }
            function Decode(r)
                local d = Decoded
                d.kind = r:GetByte() d.online = r:GetBool() d.level = r:GetShort()
                d.rank = r:GetUShort()
                local s = d.score s[1] = r:GetInt() s[2] = r:GetInt() s[3] = r:GetInt()
                s[4] = r:GetInt()
                d.flags[1] = r:GetUInt() d.flags[2] = r:GetUInt()
                d.ids[1] = r:GetInt64() d.ids[2] = r:GetInt64() d.stamp = r:GetUInt64()
                local p = d.position p[1] = r:GetFloat() p[2] = r:GetFloat() p[3] = r:GetFloat()
                d.name = r:GetPerfixString() d.greeting = r:GetPerfixString()
                return true
            end
            Message = UnityGMClient.XLuaGameMsg({}, 300, Encode, Decode)
        )");
        L = env.State();
    }
    lua::LuaEnv env;
    lua_State* L;
};

void BM_CachedParameterlessCall(benchmark::State& state) {
    World world;
    const auto tick = world.env.Globals().GetFunction<void()>("Tick");
    lua_State* L = world.L;
    lua_getglobal(L, "Tick");
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    Paired(
        state, [&] { tick(); },
        [&] {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
            if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
                lua_pop(L, 1);
            }
        });
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
}
BENCHMARK(BM_CachedParameterlessCall)->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_DispatchDecodedMessage(benchmark::State& state) {
    World world;
    // The processor's bound dispatch function, called as XLuaMsgProgresser::DispatchMsg does.
    const auto dispatch =
        world.env.Globals().GetFunction<void(const std::shared_ptr<XLuaGameMsgBase>&)>("Dispatch");
    const auto message = world.env.Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("Message");
    lua_State* L = world.L;
    lua_getglobal(L, "Dispatch");
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_getglobal(L, "Message");
    const int value = luaL_ref(L, LUA_REGISTRYINDEX);
    Paired(
        state, [&] { dispatch(message); },
        [&] {
            lua_rawgeti(L, LUA_REGISTRYINDEX, function);
            lua_rawgeti(L, LUA_REGISTRYINDEX, value);
            if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
                lua_pop(L, 1);
            }
        });
    luaL_unref(L, LUA_REGISTRYINDEX, function);
    luaL_unref(L, LUA_REGISTRYINDEX, value);
}
BENCHMARK(BM_DispatchDecodedMessage)->Unit(benchmark::kMillisecond)->Iterations(1000);

// The record of the Lua side, written and read through the C++ buffers directly.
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

[[gnu::noinline]] void Write(NetWriteBuffer& w, const Record& r) {
    w.PutByte(r.kind);
    w.PutBool(r.online);
    w.PutShort(r.level);
    w.PutUShort(r.rank);
    for (std::int32_t v : r.score)
        w.PutInt(v);
    for (std::uint32_t v : r.flags)
        w.PutUInt(v);
    for (std::int64_t v : r.ids)
        w.PutInt64(v);
    w.PutUInt64(r.stamp);
    for (float v : r.position)
        w.PutFloat(v);
    w.PutString(r.name);
    w.PutString(r.greeting);
}

[[gnu::noinline]] void Read(NetReadBuffer& b, Record& r) {
    r.kind = b.GetByte();
    r.online = b.GetBool();
    r.level = b.GetShort();
    r.rank = b.GetUShort();
    for (std::int32_t& v : r.score)
        v = b.GetInt();
    for (std::uint32_t& v : r.flags)
        v = b.GetUInt();
    for (std::int64_t& v : r.ids)
        v = b.GetInt64();
    r.stamp = b.GetUInt64();
    for (float& v : r.position)
        v = b.GetFloat();
    r.name = b.GetPerfixString();
    r.greeting = b.GetPerfixString();
}

// One frame encoded and decoded back through the message (its Lua codec) on one side, the same
// record through Write/Read in a frame on the other.
void BM_CodecThroughLuaAndCpp(benchmark::State& state) {
    World world;
    const auto message = world.env.Globals().Get<std::shared_ptr<XLuaGameMsgBase>>("Message");
    NetWriteBuffer w(256);
    NetReadBuffer r(256);
    Record record;
    Record decoded;
    bool ok = true;
    const auto viaLua = [&] {
        w.Clear();
        ok &= message->encodeMessage(w);
        std::copy_n(w.getWriteBuffer()->data(), w.getPostion(), r.getRealBuffer()->data());
        r.setMaxDataPostion(w.getPostion());
        r.setPostion(4);
        ok &= message->decodeMessage(r);
    };
    const auto viaCpp = [&] {
        w.Clear();
        w.PutUShort(0);
        w.PutUShort(300);
        Write(w, record);
        std::copy_n(w.getWriteBuffer()->data(), w.getPostion(), r.getRealBuffer()->data());
        r.setMaxDataPostion(w.getPostion());
        r.setPostion(4);
        Read(r, decoded);
        benchmark::DoNotOptimize(decoded);
    };
    Paired(state, viaLua, viaCpp);
    state.counters["lua_records_per_s"] = 1e9 / state.counters["bridge_ns"];
    state.counters["cpp_records_per_s"] = 1e9 / state.counters["raw_ns"];
    if (!ok) {
        state.SkipWithError("a frame failed");
    }
}
BENCHMARK(BM_CodecThroughLuaAndCpp)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
