// 1,000 Lua components forwarding their per-frame moments ("Update" and "LateUpdate", cached
// callbacks) next to 1,000 plain components making the same two calls of the same Lua functions
// through the raw C API; frames of both kinds alternate in one run. Measured uncapped (frames
// back to back) and the way the player runs at 60 fps (a frame every 16.7 ms, only the frame's
// work timed). Reports time per frame of each and host allocations per Lua frame (target: none).
#include "bench/common/AllocationCounter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "src/luaframe/LuaComponentLoader.h"
#include "src/luaframe/XLuaManager.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using engine::GameObject;
using engine::ObjectPtr;

constexpr int kComponents = 1000;

// The baseline: the same two Lua calls per frame, made with the raw C API.
class RawLuaCaller : public engine::Behaviour {
public:
    lua_State* L = nullptr;
    int update = LUA_NOREF;
    int lateUpdate = LUA_NOREF;

protected:
    void Update() override { Call(update); }
    void LateUpdate() override { Call(lateUpdate); }

private:
    void Call(int ref) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            lua_pop(L, 1);
        }
    }
};

struct Scene {
    Scene() {
        manager = XLuaManager::Singleton();
        manager->LuaEnv()->DoString(R"(
            Spinner = { frames = 0, late = 0 }
            function Spinner.Update() Spinner.frames = Spinner.frames + 1 end
            function Spinner.LateUpdate() Spinner.late = Spinner.late + 1 end
        )");
        lua_State* L = manager->LuaEnv()->State();
        lua_getglobal(L, "Spinner");
        lua_getfield(L, -1, "Update");
        const int update = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_getfield(L, -1, "LateUpdate");
        const int lateUpdate = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pop(L, 1);
        luaRoot = GameObject::Create("Lua");
        rawRoot = GameObject::Create("Raw");
        for (int i = 0; i < kComponents; ++i) {
            XLuaManager::AddLuaComponent(luaRoot, "Spinner");
            auto raw = rawRoot->AddComponent<RawLuaCaller>();
            raw->L = L;
            raw->update = update;
            raw->lateUpdate = lateUpdate;
        }
        rawRoot->SetActive(false);
        player.Step(1.0f / 60.0f); // the Start moments
    }
    ~Scene() { manager->Dispose(); }

    // One frame with only the Lua components active, or only the raw callers.
    Clock::duration Frame(bool lua) {
        luaRoot->SetActive(lua);
        rawRoot->SetActive(!lua);
        const auto start = Clock::now();
        player.Step(1.0f / 60.0f);
        return Clock::now() - start;
    }

    engine::Player player;
    std::shared_ptr<XLuaManager> manager;
    ObjectPtr<GameObject> luaRoot;
    ObjectPtr<GameObject> rawRoot;
};

void Report(benchmark::State& state, Clock::duration lua, Clock::duration raw, std::int64_t frames,
            std::uint64_t allocations, std::int64_t countedFrames) {
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(frames);
    };
    state.counters["lua_us_per_frame"] = us(lua);
    state.counters["raw_us_per_frame"] = us(raw);
    state.counters["ratio"] = us(lua) / us(raw);
    state.counters["allocs_per_lua_frame"] =
        static_cast<double>(allocations) / static_cast<double>(countedFrames);
}

void BM_LuaComponentsUncapped(benchmark::State& state) {
    Scene scene;
    Clock::duration lua{};
    Clock::duration raw{};
    std::int64_t frames = 0;
    // Warm both sides (activation moments, Lua's heap), then count one steady Lua frame's
    // allocations: the frames that follow an activation change are not steady ones.
    scene.Frame(true);
    scene.Frame(true);
    benchalloc::StartCounting();
    scene.player.Step(1.0f / 60.0f);
    const std::uint64_t allocations = benchalloc::StopCounting();
    for (auto _ : state) {
        lua += scene.Frame(true);
        raw += scene.Frame(false);
        ++frames;
    }
    Report(state, lua, raw, frames, allocations, 1);
}
BENCHMARK(BM_LuaComponentsUncapped)->Unit(benchmark::kMillisecond)->Iterations(500);

// At 60 fps: each frame starts on a 16.7 ms boundary; only its work is timed.
void BM_LuaComponentsAt60Fps(benchmark::State& state) {
    Scene scene;
    Clock::duration lua{};
    Clock::duration raw{};
    std::int64_t frames = 0;
    auto next = Clock::now();
    const auto period = std::chrono::microseconds(16667);
    for (auto _ : state) {
        std::this_thread::sleep_until(next += period);
        lua += scene.Frame(true);
        std::this_thread::sleep_until(next += period);
        raw += scene.Frame(false);
        ++frames;
    }
    scene.Frame(true);
    benchalloc::StartCounting();
    std::uint64_t allocations = 0;
    for (int i = 0; i < 10; ++i) {
        scene.player.Step(1.0f / 60.0f);
    }
    allocations = benchalloc::StopCounting();
    Report(state, lua, raw, frames, allocations, 10);
}
BENCHMARK(BM_LuaComponentsAt60Fps)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
