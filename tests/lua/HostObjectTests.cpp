/*
 * Checks how C++ objects behave once Lua holds them, by the way they were handed over. Engine
 * objects are held weakly, shared ones are kept alive by Lua, and lent ones are valid for a single
 * call. Using a box whose object is gone, or calling a method on the wrong type, must give a clear
 * Lua error and leave the object alone. The second half runs one common test over each kind of
 * box, to show that scripts cannot run its finaliser and that a box brought back after
 * finalisation is refused.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Player.h"
#include "platform/lua/EngineBindings.h"
#include "platform/lua/LuaEnv.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using lua::LuaEnv;
using lua::LuaException;

// Has no virtual functions, so its type is known to Lua only from the static type it is passed as.
struct Counter {
    int value = 0;
    void Add(int n) { value += n; }
    int Get() const { return value; }
};
// The virtual functions let the binding find an object's real type at run time, which the Dog
// tests depend on.
struct Animal {
    virtual ~Animal() = default;
    virtual std::string Sound() const { return "..."; }
};
// Fetch exists only here, so a successful call proves that Lua saw a Dog and not just an Animal.
struct Dog : Animal {
    std::string Sound() const override { return "woof"; }
    std::string Fetch() const { return "stick"; }
};

// The function-local static makes the registration run once per process, though SetUp calls this
// for each test. The bindings are made without a LuaEnv and so are not tied to one.
void BindTestTypes() {
    static const bool bound = [] {
        lua::Binding<Counter>("Counter").Method("Add", &Counter::Add).Method("Get", &Counter::Get);
        lua::Binding<Animal>("Animal").Method("Sound", &Animal::Sound);
        lua::Binding<Dog>("Dog").Inherits<Animal>().Method("Fetch", &Dog::Fetch);
        return true;
    }();
    (void)bound;
}

// gtest calls SetUp after the members are constructed, so the Lua state already exists when the
// types are bound.
class HostObjectTests : public ::testing::Test {
protected:
    void SetUp() override {
        lua::BindEngineTypes();
        BindTestTypes();
    }
    // Declared before the Lua state and so destroyed after it: boxes finalised while the state
    // closes still find the engine running.
    engine::Player player;
    LuaEnv env;
};

TEST_F(HostObjectTests, EngineObjectsAreWeakAndADestroyedOneIsAClearError) {
    auto go = engine::GameObject::Create("Hero");
    env.SetGlobal("hero", go);
    env.DoString(R"(
        assert(hero:GetName() == 'Hero')
        local t = hero:GetTransform()
        t:SetPosition(1, 2, 3)
        local x, y, z = t:GetPosition()
        assert(x == 1 and y == 2 and z == 3)
        assert(t:GetGameObject() == hero)
        assert(tostring(hero) == 'GameObject: Hero')
    )");
    // The box in Lua does not keep the object alive. After this the global `hero` is still a
    // value, but a method call on it must fail with a message that says why.
    engine::Object::DestroyImmediate(go);
    try {
        env.DoString("hero:GetName()");
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("the GameObject has been destroyed"), std::string::npos)
            << e.Message();
    }
    // tostring has to work on a destroyed object as well, since error reports and logs print such
    // values.
    env.DoString("assert(tostring(hero) == 'GameObject (destroyed)')");
}

TEST_F(HostObjectTests, LentObjectsAreValidOnlyDuringTheCall) {
    env.DoString(R"(
        function Use(c) c:Add(5); Kept = c; return c:Get() end
    )");
    Counter counter;
    // The Counter& in the signature is what lends the object: Lua works on the caller's own
    // counter, not on a copy, which the value 5 below confirms.
    auto use = env.Globals().GetFunction<int(Counter&)>("Use");
    EXPECT_EQ(use(counter), 5);
    EXPECT_EQ(counter.value, 5);
    try {
        // The script stored the box in a global. It outlives the call, but its link to the counter
        // was cut when the call returned.
        env.DoString("Kept:Add(1)");
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("was lent to Lua for one call and is no longer valid"),
                  std::string::npos)
            << e.Message();
    }
    EXPECT_EQ(counter.value, 5);
    env.FullGc(); // the kept box is collected without touching the counter
}

TEST_F(HostObjectTests, SharedObjectsUseTheirDynamicTypeAndStayWhileLuaHoldsThem) {
    // Watches the object without keeping it alive, so it shows exactly when the last owner lets
    // go.
    std::weak_ptr<Animal> watch;
    {
        // Handed over as an Animal on purpose; Fetch can be called below only if the binding looks
        // at the real type. The end of the block drops the host's reference and leaves Lua as the
        // only owner.
        std::shared_ptr<Animal> dog = std::make_shared<Dog>();
        watch = dog;
        env.SetGlobal("pet", dog);
    }
    env.DoString("assert(pet:Sound() == 'woof' and pet:Fetch() == 'stick')");
    EXPECT_FALSE(watch.expired());
    // Clearing the global is not enough: the reference is released when the collector finalises
    // the box, hence the full collection.
    env.DoString("pet = nil");
    env.FullGc();
    EXPECT_TRUE(watch.expired());
}

TEST_F(HostObjectTests, WrongSelfIsRefused) {
    env.SetGlobal("pet", std::shared_ptr<Animal>(std::make_shared<Dog>()));
    env.SetGlobal("hero", engine::GameObject::Create("Hero"));
    try {
        // Written with a dot, so `hero` is passed as self. Without a type check the method would
        // run on an object of another class.
        env.DoString("pet.Fetch(hero)");
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("Dog expected, got GameObject"), std::string::npos)
            << e.Message();
    }
    EXPECT_THROW(env.DoString("pet.Fetch(42)"), LuaException);
}

// One box of each kind (and a host function, whose callable lives in a userdata of its own) set
// as the global V, with the host values it needs kept alive for the length of the test.
struct BoxCase {
    const char* name;
    // Creates the box and stores it as the global V. What V refers to must outlive this call,
    // which is why two of the cases below use static variables.
    std::function<void(LuaEnv&)> make;
    const char* use;      // Lua code that uses V
    const char* whenGone; // the error a use raises once V was finalised
};

// gtest finds this by its name and argument types and prints the case by name; otherwise it would
// dump the bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class BoxFinaliserTests : public HostObjectTests, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxFinaliserTests, MetatableIsProtectedAndAFinalisedBoxReadsAsGone) {
    const BoxCase& c = GetParam();
    c.make(env);
    // Scripts see a name, not the metatable with its finaliser; the debug library's way to the
    // finaliser is refused, and V still works.
    env.DoString(R"(
        local v = V
        if type(v) == 'function' then v = select(2, debug.getupvalue(v, 1)) end
        assert(type(getmetatable(v)) == 'string', tostring(getmetatable(v)))
        local ok, err = pcall(debug.getmetatable(v).__gc, v)
        assert(not ok and err:find('belongs to the collector'), err)
    )");
    // The refused finaliser call must have done no damage, so V is used normally once before it is
    // really collected.
    env.DoString(c.use);
    // A Lua finaliser that runs before V's keeps V past its collection.
    env.DoString(R"(
        local holder = setmetatable({ v = V }, { __gc = function(h) Late = h.v end })
        V = nil
        holder = nil
        collectgarbage()
        collectgarbage()
        assert(Late ~= nil)
        V = Late
    )");
    // The holder got its metatable after V did, and Lua runs finalisers in the reverse of that
    // order, so the holder's runs first and saves V in Late. V's own finaliser follows, which
    // leaves a box that can be reached but holds nothing.
    try {
        env.DoString(c.use);
        FAIL() << "a finalised box was usable";
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find(c.whenGone), std::string::npos) << e.Message();
    }
    // Drops the last references and collects again, so the box that was already finalised is also
    // freed without trouble.
    env.DoString("V = nil Late = nil collectgarbage()");
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BoxFinaliserTests,
    ::testing::Values(
        BoxCase{"Shared", [](LuaEnv& env) { env.SetGlobal("V", std::make_shared<Counter>()); },
                "V:Add(1)", "the Counter was finalised by the collector"},
        BoxCase{"SharedPolymorphic",
                [](LuaEnv& env) {
                    // The static type is Animal, yet the expected error names the Dog, so the
                    // finalised box must still know the real type.
                    env.SetGlobal("V", std::shared_ptr<Animal>(std::make_shared<Dog>()));
                },
                "assert(V:Fetch() == 'stick')", "the Dog was finalised by the collector"},
        BoxCase{"Engine",
                [](LuaEnv& env) {
                    // Assigned afresh on each call and not in the initialiser: a handle left from
                    // an earlier run would refer to an object of a Player that has ended.
                    static engine::ObjectPtr<engine::GameObject> hero;
                    hero = engine::GameObject::Create("Hero");
                    env.SetGlobal("V", hero);
                },
                "assert(V:GetName() == 'Hero')", "the GameObject was finalised by the collector"},
        BoxCase{"Lent",
                [](LuaEnv& env) {
                    // Static because V keeps its box after this function returns, so a local
                    // counter would be gone by then.
                    static Counter counter;
                    env.DoString("function Keep(c) V = c c:Add(1) end");
                    // Keep uses the counter while the loan is valid and stores the box, so V is
                    // already past its loan when the test begins.
                    env.Globals().GetFunction<void(Counter&)>("Keep")(counter);
                },
                // Kept past its call: refused as lent, then as finalised.
                "local ok, e = pcall(V.Add, V, 1) assert(e:find('was lent to Lua'), e)",
                "the Counter was finalised by the collector"},
        BoxCase{"HostFunction",
                [](LuaEnv& env) {
                    lua_State* L = env.State();
                    // The captured string gives the callable something to destroy. It sits in a
                    // userdata that is the function's first upvalue, which is why the test fetches
                    // it with debug.getupvalue.
                    lua::PushFunction(L, [word = std::string("still here")] { return word; });
                    lua_setglobal(L, "V");
                },
                "assert(V() == 'still here')", "collected with the Lua state"}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

} // namespace
