#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Player.h"
#include "platform/lua/EngineBindings.h"
#include "platform/lua/LuaEnv.h"

#include <gtest/gtest.h>

namespace {

using lua::LuaEnv;
using lua::LuaException;

struct Counter {
    int value = 0;
    void Add(int n) { value += n; }
    int Get() const { return value; }
};
struct Animal {
    virtual ~Animal() = default;
    virtual std::string Sound() const { return "..."; }
};
struct Dog : Animal {
    std::string Sound() const override { return "woof"; }
    std::string Fetch() const { return "stick"; }
};

void BindTestTypes() {
    static const bool bound = [] {
        lua::Binding<Counter>("Counter").Method("Add", &Counter::Add).Method("Get", &Counter::Get);
        lua::Binding<Animal>("Animal").Method("Sound", &Animal::Sound);
        lua::Binding<Dog>("Dog").Inherits<Animal>().Method("Fetch", &Dog::Fetch);
        return true;
    }();
    (void)bound;
}

class HostObjectTests : public ::testing::Test {
protected:
    void SetUp() override {
        lua::BindEngineTypes();
        BindTestTypes();
    }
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
    engine::Object::DestroyImmediate(go);
    try {
        env.DoString("hero:GetName()");
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("the GameObject has been destroyed"), std::string::npos)
            << e.Message();
    }
    env.DoString("assert(tostring(hero) == 'GameObject (destroyed)')");
}

TEST_F(HostObjectTests, LentObjectsAreValidOnlyDuringTheCall) {
    env.DoString(R"(
        function Use(c) c:Add(5); Kept = c; return c:Get() end
    )");
    Counter counter;
    auto use = env.Globals().GetFunction<int(Counter&)>("Use");
    EXPECT_EQ(use(counter), 5);
    EXPECT_EQ(counter.value, 5);
    try {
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
    std::weak_ptr<Animal> watch;
    {
        std::shared_ptr<Animal> dog = std::make_shared<Dog>();
        watch = dog;
        env.SetGlobal("pet", dog);
    }
    env.DoString("assert(pet:Sound() == 'woof' and pet:Fetch() == 'stick')");
    EXPECT_FALSE(watch.expired());
    env.DoString("pet = nil");
    env.FullGc();
    EXPECT_TRUE(watch.expired());
}

TEST_F(HostObjectTests, WrongSelfIsRefused) {
    env.SetGlobal("pet", std::shared_ptr<Animal>(std::make_shared<Dog>()));
    env.SetGlobal("hero", engine::GameObject::Create("Hero"));
    try {
        env.DoString("pet.Fetch(hero)");
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("Dog expected, got GameObject"), std::string::npos)
            << e.Message();
    }
    EXPECT_THROW(env.DoString("pet.Fetch(42)"), LuaException);
}

} // namespace
