/*
 * Checks how LuaComponentLoader ties a game object to a Lua module table and forwards the engine's
 * moments to it. Generated modules write each moment into a global list, Notes; the tests change
 * or step the world, then read and empty that list. Error texts are taken from LogCapture instead.
 * The way a component is made matters: on an inactive object its name can be set before Awake,
 * while AddLuaComponent on an active object names it too late for Awake and the first OnEnable.
 */
#include "src/luaframe/LuaComponentLoader.h"
#include "tests/luaframe/LuaWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::ObjectPtr;
using luaframe::test::LuaWorld;
using testsupport::LogCapture;

// A component module that notes every moment, with the object it sees, into Notes.
std::string Noting(const std::string& name, bool withUpdate = true) {
    // Notes is created with "or", so loading a second module keeps what the first has noted. The
    // note function reads the module's gameObject field at each call and not once at load, so an
    // entry such as Start@Hero names the object bound at that moment, and '-' stands for a cleared
    // field.
    std::string text = name +
                       " = {}\nNotes = Notes or {}\n"
                       "local function note(what)\n"
                       "  local go = " +
                       name +
                       ".gameObject\n"
                       "  table.insert(Notes, what .. '@' .. (go and go:GetName() or '-'))\n"
                       "end\n";
    for (const char* moment :
         {"Awake", "OnEnable", "Start", "LateUpdate", "OnDisable", "OnDestroy"}) {
        // The select('#', ...) check makes a moment fail if the loader passes any argument, even
        // nil.
        text += std::string("function ") + name + "." + moment +
                "(...) assert(select('#', ...) == 0) note('" + moment + "') end\n";
    }
    // Without this function the module's Update stays nil, which the caching test needs.
    if (withUpdate) {
        text += "function " + name + ".Update() note('Update') end\n";
    }
    return text;
}

// The fixture gives every test a fresh world and a manager that serves the same small set of
// modules.
class LuaComponentLoaderTests : public ::testing::Test {
protected:
    // Joins the list into one string inside Lua, so that a single read brings it over, and empties
    // it. Each call thus returns what happened since the previous one. Entries are split at
    // spaces, so object names used in these tests must not contain any.
    std::vector<std::string> Notes() {
        manager->LuaEnv()->DoString("Joined = table.concat(Notes or {}, ' ') Notes = {}");
        const std::string joined = manager->LuaEnv()->Globals().Get<std::string>("Joined");
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < joined.size()) {
            const std::size_t end = joined.find(' ', start);
            // For "Start@Hero Update@Hero" the first space is at 10, which gives the first entry
            // and moves start to 11. The next search finds nothing; substr then clamps the huge
            // length to the rest, and start jumps to the size to end the loop. An empty string
            // skips the loop and gives no entries.
            out.push_back(joined.substr(start, end - start));
            start = end == std::string::npos ? joined.size() : end + 1;
        }
        return out;
    }
    void Frame() { world.player.Step(1.0f / 60.0f); }

    // Must stand before manager, whose initialiser uses it. Members are destroyed in reverse, so
    // the manager pointer goes first and the world's destructor then disposes the singleton.
    LuaWorld world;
    // Broken fails in plain Lua, while HostFail fails in C++ called from Lua: its key has 9 bytes,
    // which AES does not accept. Together they cover both origins of an error in Update.
    std::shared_ptr<XLuaManager> manager = world.Manager(luaframe::test::Modules{
        {"Comp.lua", Noting("Comp")},
        {"Still.lua", Noting("Still", false)},
        {"Broken.lua", "Broken = { Update = function() local t = nil; t.x = 1 end }"},
        {"HostFail.lua",
         "HostFail = { Update = function() LuaHelper.AesEncrypt('x', 'short key') end }"},
    });
    std::vector<std::string> none;
};

TEST_F(LuaComponentLoaderTests, PlacedComponentForwardsEveryMomentInOrder) {
    auto go = GameObject::Create("Hero");
    // Deactivated first, so that Awake waits until ComponentName has been set.
    go->SetActive(false);
    auto loader = go->AddComponent<LuaComponentLoader>();
    loader->ComponentName = "Comp";
    go->SetActive(true);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Awake@Hero", "OnEnable@Hero"}));
    Frame();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Start@Hero", "Update@Hero", "LateUpdate@Hero"}));
    Frame();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Update@Hero", "LateUpdate@Hero"}));
    // Disabling sends OnDisable at once, and the frame after it adds neither Update nor
    // LateUpdate.
    loader->SetEnabled(false);
    Frame();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"OnDisable@Hero"}));
    loader->SetEnabled(true);
    // No frame runs between enabling and destroying, so the notes hold no Update. An enabled
    // component gets OnDisable before OnDestroy.
    engine::Object::DestroyImmediate(go);
    EXPECT_EQ(Notes(),
              (std::vector<std::string>{"OnEnable@Hero", "OnDisable@Hero", "OnDestroy@Hero"}));
    // Unbound: the fields are cleared, the global table stays.
    lua::LuaTable comp = manager->GetLuaTable("Comp");
    EXPECT_EQ(comp.TypeOf("gameObject"), LUA_TNIL);
    EXPECT_EQ(comp.TypeOf("transform"), LUA_TNIL);
    EXPECT_EQ(comp.TypeOf("Update"), LUA_TFUNCTION);
}

TEST_F(LuaComponentLoaderTests, AddedComponentMissesAwakeAndTheFirstEnable) {
    auto go = GameObject::Create("Added");
    LogCapture log;
    // The object is active, so the component wakes and is enabled inside this call before it has
    // its name. That is why the logged error ends in an empty name and nothing has been noted.
    lua::LuaTable table = XLuaManager::AddLuaComponent(go, "Comp");
    ASSERT_TRUE(table);
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              std::vector<std::string>{"Lua table is null, name: "});
    EXPECT_EQ(Notes(), none);
    EXPECT_EQ(table.Get<ObjectPtr<GameObject>>("gameObject"), go);
    // Start waits for the first frame, by which time the table is bound, so it is not lost as the
    // earlier moments were.
    Frame();
    EXPECT_EQ(Notes(),
              (std::vector<std::string>{"Start@Added", "Update@Added", "LateUpdate@Added"}));
    EXPECT_TRUE(XLuaManager::GetLuaComponent(go).RawEquals(table));
}

TEST_F(LuaComponentLoaderTests, ComponentsNamingOneModuleShareItsTable) {
    auto first = GameObject::Create("First");
    auto second = GameObject::Create("Second");
    lua::LuaTable a = XLuaManager::AddLuaComponent(first, "Comp");
    lua::LuaTable b = XLuaManager::AddLuaComponent(second, "Comp");
    EXPECT_TRUE(a.RawEquals(b));
    EXPECT_EQ(a.Get<ObjectPtr<GameObject>>("gameObject"), second); // the later binding wins
    // Two loaders forward separately, so every moment is noted twice, and both entries read the
    // same gameObject field.
    Frame();
    // Both forward to the one table, which sees the later object.
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Start@Second", "Start@Second", "Update@Second",
                                                 "Update@Second", "LateUpdate@Second",
                                                 "LateUpdate@Second"}));
    // Destroying the first object clears the fields although the second, whose binding they held,
    // is still alive. Code that shares a module has to expect this.
    engine::Object::DestroyImmediate(first);
    EXPECT_EQ(b.TypeOf("gameObject"), LUA_TNIL); // cleared for both
    EXPECT_EQ(b.TypeOf("transform"), LUA_TNIL);
}

TEST_F(LuaComponentLoaderTests, UpdateIsCachedAtBinding) {
    auto go = GameObject::Create("Still");
    auto loaderTable = XLuaManager::AddLuaComponent(go, "Still");
    Frame();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Start@Still", "LateUpdate@Still"}));
    // Sets Update on the live table after binding. The loader still holds what it read earlier,
    // nil in this case, so the next frame does not call it.
    manager->LuaEnv()->DoString("function Still.Update() table.insert(Notes, 'late_Update') end");
    Frame();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"LateUpdate@Still"}));
    // Binding again picks up the new function without a second Start, as the next notes show.
    go->GetComponent<LuaComponentLoader>()->Load(); // rebinding reads it
    Frame();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"late_Update", "LateUpdate@Still"}));
}

TEST_F(LuaComponentLoaderTests, EmptyNameLogsAtTheMomentsThatNeedATable) {
    auto go = GameObject::Create("Empty");
    go->SetActive(false);
    // ComponentName is left empty, and the object is inactive, so nothing is reported before the
    // capture begins.
    go->AddComponent<LuaComponentLoader>();
    LogCapture log;
    go->SetActive(true); // creation: nothing; enable: no table
    Frame();
    engine::Object::DestroyImmediate(go);
    // Enabling gives the first entry; the other three come from the frame and the destruction. The
    // order is part of the check, since the second message differs from the rest.
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              (std::vector<std::string>{
                  "Lua table is null, name: ", "string.IsNullOrEmpty(ComponentName)",
                  "Lua table is null, name: ", "Lua table is null, name: "}));
}

TEST_F(LuaComponentLoaderTests, UnknownModuleLogsAtCreation) {
    auto go = GameObject::Create("Unknown");
    go->SetActive(false);
    // The name is set while the object is inactive, so the attempt to load happens in SetActive
    // below, inside the capture.
    go->AddComponent<LuaComponentLoader>()->ComponentName = "Nowhere";
    LogCapture log;
    go->SetActive(true);
    // The enable moment that follows finds no table.
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              (std::vector<std::string>{"Load lua failed: Nowhere.lua",
                                        "Lua table is null, name: Nowhere"}));
    // The require's error leaves the creation moment (the engine logs it).
    const auto raised = log.Texts(engine::LogType::Exception);
    // One exception only: the failed creation does not stop the enable moment, but that one logs a
    // plain error and raises nothing.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_NE(raised[0].find("module 'Nowhere' not found"), std::string::npos) << raised[0];
}

TEST_F(LuaComponentLoaderTests, ErrorsInUpdateAreLoggedWithTracebackAndTheFrameGoesOn) {
    auto broken = GameObject::Create("Broken");
    auto hostFail = GameObject::Create("HostFail");
    // Created and given its component last, so its notes show that two failures earlier in the
    // same frame do not keep the others from running.
    auto fine = GameObject::Create("Fine");
    XLuaManager::AddLuaComponent(broken, "Broken");
    XLuaManager::AddLuaComponent(hostFail, "HostFail");
    XLuaManager::AddLuaComponent(fine, "Comp");
    // Empties the list, so the check after the frame sees that frame's notes alone.
    Notes();
    LogCapture log;
    Frame();
    const auto errors = log.Texts(engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("attempt to index a nil value"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("stack traceback:"), std::string::npos) << errors[0];
    // The chunk carries the module's name, so the message points to the module and its line.
    EXPECT_NE(errors[0].find("Broken:1:"), std::string::npos) << errors[0];
    // This text comes from a C++ exception thrown in AesEncrypt. It has to cross Lua with its
    // message intact and gain the Lua traceback on the way.
    EXPECT_NE(errors[1].find("not a valid size for this algorithm"), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[1].find("stack traceback:"), std::string::npos) << errors[1];
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Start@Fine", "Update@Fine", "LateUpdate@Fine"}));
    // A failing Update must not switch off forwarding, so a second frame is needed to show that
    // the healthy component goes on.
    Frame(); // still running
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Update@Fine", "LateUpdate@Fine"}));
}

TEST_F(LuaComponentLoaderTests, LookUpsByObjectAndType) {
    auto go = GameObject::Create("Both");
    lua::LuaTable comp = XLuaManager::AddLuaComponent(go, "Comp");
    lua::LuaTable still = XLuaManager::AddLuaComponent(go, "Still");
    // Wrapped in an ObjectPtr to reach the look-up that takes a transform instead of a game
    // object.
    auto transform = ObjectPtr<engine::Transform>(&go->GetTransform());
    EXPECT_TRUE(XLuaManager::GetLuaComponent(go).RawEquals(comp)); // the first with a table
    EXPECT_TRUE(XLuaManager::GetLuaComponent(transform, "Still").RawEquals(still));
    EXPECT_FALSE(XLuaManager::GetLuaComponent(go, "still")); // names compare exactly
    EXPECT_FALSE(XLuaManager::GetLuaComponent(GameObject::Create("Other")));
    // An empty name counts as a caller's mistake and throws, whereas a name that matches nothing
    // gives an empty table.
    EXPECT_THROW(XLuaManager::GetLuaComponent(go, ""), engine::ArgumentException);
    try {
        XLuaManager::GetLuaComponent(ObjectPtr<engine::Transform>(), "Comp");
        FAIL();
    } catch (const engine::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "transform");
    }
    LogCapture log;
    // A null transform is treated differently without a name: this form logs and returns an empty
    // table, where the named form above throws.
    EXPECT_FALSE(XLuaManager::GetLuaComponent(ObjectPtr<engine::Transform>()));
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              std::vector<std::string>{"Argument null exception, transform == null"});

    // The same from Lua.
    manager->LuaEnv()->SetGlobal("both", go);
    // In Lua an empty result arrives as nil and a thrown exception as an error that pcall catches.
    // The tables are compared with ==, so the look-ups must hand back the very module tables and
    // not copies. The last line also needs two pushes of one game object to compare equal.
    manager->LuaEnv()->DoString(R"(
        assert(XLuaManager.GetLuaComponent(both) == Comp)
        assert(XLuaManager.GetLuaComponent(both:GetTransform(), 'Still') == Still)
        assert(XLuaManager.GetLuaComponent(both, 'None') == nil)
        assert(not pcall(XLuaManager.GetLuaComponent, both, ''))
        local added = XLuaManager.AddLuaComponent(both, 'Broken')
        assert(added == Broken and Broken.gameObject == both)
    )");
}

} // namespace
