// The Lua stage: starts the Lua manager over the signed Lua bundle (through the package hook the
// asset items stage installed), ticks it every frame while a Lua component runs on an object,
// sends one message through its Lua codec and the Lua processor, calls the host helpers that
// reach Lua (the activity opener, the hot-fix report, AES), and disposes the manager.
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"
#include "sample/hotfix/DemoStage.h"
#include "sample/hotfix/GameCore.h"
#include "src/assets/YooAssetLoadAot.h"
#include "src/luaframe/LuaHelper.h"
#include "src/luaframe/XLuaManager.h"
#include "src/luaframe/XLuaMsgProgresser.h"

#include <algorithm>
#include <memory>

namespace {

using UnityGMClient::Network::NetReadBuffer;
using UnityGMClient::Network::NetWriteBuffer;
using UnityGMClient::Network::XLuaGameMsgBase;

constexpr int kComponentFrames = 5;

// One frame out through the Lua encoder, back in through the game logic's header read, the Lua
// decoder of the message made for its id, and the Lua processor's dispatch.
bool SendAndReceive(XLuaManager& manager) {
    UnityGMClient::Network::XLuaMsgProgresser processor;
    processor.RegMsgConstruct();
    const lua::LuaTable chat = manager.GetLuaTable("DemoChat");
    const auto make =
        chat.GetFunction<std::shared_ptr<XLuaGameMsgBase>(int, std::string, float)>("New");
    const std::shared_ptr<XLuaGameMsgBase> sent = make(42, "舞池见", 0.75f);
    NetWriteBuffer out(256);
    if (!sent->encodeMessage(out)) {
        return false;
    }
    engine::Log::Info("LuaStage: encoded message " + std::to_string(sent->MsgId()) + " into a " +
                      std::to_string(out.getPostion()) + "-byte frame");

    NetReadBuffer in(256);
    std::copy_n(out.getWriteBuffer()->data(), out.getPostion(), in.getRealBuffer()->data());
    in.setMaxDataPostion(out.getPostion());
    const std::uint16_t length = in.GetUShort();
    const std::uint16_t id = in.GetUShort();
    if (!processor.ContainsMsgProcesser(id)) {
        return false;
    }
    const auto create = manager.GetLuaTable("XLuaMsgProgresser")
                            .GetFunction<std::shared_ptr<XLuaGameMsgBase>(std::uint16_t)>("Create");
    const std::shared_ptr<XLuaGameMsgBase> received = create(id);
    received->SetSize(length);
    if (!received->decodeMessage(in)) {
        return false;
    }
    processor.DispatchMsg(received);
    return true;
}

// Disposes the manager however the stage ends, a stage that throws included, so no Lua state
// outlives it. A second Dispose does nothing.
struct DisposeOnExit {
    std::shared_ptr<XLuaManager> manager;
    ~DisposeOnExit() {
        try {
            manager->Dispose();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("LuaStage: ") + e.what());
        }
    }
};

} // namespace

engine::Task LuaStage(GameCore& core) {
    core.SetProgress("正在启动脚本", 0.0f);
    if (!UYooAsset::YooAssetLoadAot::Single()) {
        core.Fail("Lua stage: no package hook is installed, the Lua bundle cannot load");
        co_return;
    }
    std::shared_ptr<XLuaManager> manager = XLuaManager::Singleton();
    const DisposeOnExit disposeOnExit{manager};
    bool initialized = false;
    manager->Initialize([&initialized] { initialized = true; });
    if (!initialized || !manager->GetLuaTable("main")) {
        core.Fail("Lua stage: the Lua bundle did not start");
        co_return;
    }

    // Added while the object is inactive, the component binds its table before its creation and
    // enable moments, which then reach Lua when the object is activated.
    auto spinner = engine::GameObject::Create("LuaSpinner");
    spinner->SetActive(false);
    XLuaManager::AddLuaComponent(spinner, "DemoSpinner");
    spinner->SetActive(true);
    for (int frame = 1; frame <= kComponentFrames; ++frame) {
        core.SetProgress("正在启动脚本", 0.8f * static_cast<float>(frame) / kComponentFrames);
        co_await engine::NextFrame();
        manager->Tick();
    }
    engine::Object::Destroy(spinner);
    co_await engine::NextFrame();
    manager->Tick();

    bool sent = false;
    try {
        sent = SendAndReceive(*manager);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("LuaStage: ") + e.what());
    }
    if (!sent) {
        core.Fail("Lua stage: the message did not make the round trip through Lua");
        co_return;
    }
    LuaHelper::OpenActivity(7);
    engine::Log::Info("LuaStage: TestLuaHotfix reports a hot-fix failure (by design) and asks Lua "
                      "to show it");
    XLuaManager::TestLuaHotfix();
    engine::Log::Info("LuaStage: AesEncrypt through the helper gives " +
                      LuaHelper::AesEncrypt("floorglow", "0123456789abcdef").value_or("nothing"));
    core.SetProgress("正在启动脚本", 1.0f);
    manager->Dispose();
    engine::Log::Info("LuaStage: Lua manager disposed");
}
