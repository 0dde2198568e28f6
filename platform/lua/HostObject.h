// Host objects given to Lua: a full userdata ("box") per push, with one metatable per bound type
// in each environment, whose methods are host functions looked up by name. Three kinds of box:
// - engine objects (ObjectPtr<T>): a weak handle, resolved at every use; a destroyed object raises
//   a clear Lua error instead of touching freed memory;
// - shared objects (std::shared_ptr<T>): Lua shares ownership until the box is collected; while
//   it holds one, pushing the object again gives the same box;
// - lent objects (T&, the arguments of a call into Lua): valid only during that call; a box kept
//   by Lua afterwards raises an error when used.
// Metatables are protected (getmetatable gives the type's name) and a finalised box reads as
// gone, raising a clear error when used.
//
// Bind a type once, before environments push it, with Binding<T>("Name").Method(...). A method is
// any callable whose first parameter is T& (member functions are adapted). Stack<T> for a bound
// class gives T& (self or an argument), Stack<ObjectPtr<T>> and Stack<std::shared_ptr<T>> give
// handles; a nil argument is a missing handle.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/lua/HostFunction.h"

#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

namespace lua {
namespace detail {

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr; // the object as its base type's pointer
    std::vector<std::pair<std::string, std::function<void(lua_State*)>>> methods;
};

enum class BoxKind : std::uint8_t { Engine, Shared, Lent };

struct Box {
    static constexpr std::uint64_t kMagic = 0x574C47524F4F4C46ull; // marks the bridge's boxes
    std::uint64_t magic = kMagic;
    const TypeInfo* type = nullptr;
    BoxKind kind = BoxKind::Lent;
    // Set by the box's finaliser, which drops what the box holds: the box then reads as gone
    // (a Lua finaliser that runs later may still reach it).
    bool finalised = false;
    // Shared: the box's user values hold Lua values of its object (BoxValues).
    bool valued = false;
    void* object = nullptr;      // Shared, Lent: the object as `type`; null once a lease ended
    engine::ObjectId id;         // Engine
    std::shared_ptr<void> owner; // Shared
};

// The bound type of a dynamic C++ type, or `fallback` when that type is not bound.
const TypeInfo* BoundTypeOf(const std::type_info& dynamic, const TypeInfo* fallback);
void RegisterBoundType(const std::type_info& type, const TypeInfo* info);
// Whether a type is bound under `name`.
bool IsBoundName(std::string_view name);

template <class T> TypeInfo& TypeOf() {
    static TypeInfo info = [] {
        TypeInfo made;
        made.name = typeid(T).name();
        return made;
    }();
    return info;
}

// A new box of `type` at the top of the stack, with the type's metatable and `userValues` user
// values.
Box* NewBox(lua_State* L, const TypeInfo& type, int userValues = 0);
// The bridge's box at `index`, or null when the value there is none.
Box* TestBox(lua_State* L, int index);
// The bridge's box at `index`, or an ArgumentError naming `expected`.
Box* CheckBox(lua_State* L, int index, const TypeInfo& expected);
// Whether the box's type is `wanted` or derives from it; `object` is then the box's object as a
// pointer of `wanted` (null once a lease ended).
bool Upcast(const Box& box, const TypeInfo& wanted, void*& object);
[[noreturn]] void ThrowUnusable(int index, const Box& box);
[[noreturn]] void ThrowWrongType(int index, const Box& box, const TypeInfo& wanted);

// The registry reference of the environment's cache of shared objects' boxes (made on first use).
// It maps objects to their boxes, weakly, so that one object is one Lua value.
int SharedCache(lua_State* L);
// Pushes the box of a shared object (`object` as `type`): the cached one, or a new one that
// is cached. `cache` is the stack index of the cache table (relative indices allowed).
void PushShared(lua_State* L, int cache, const TypeInfo& type, void* object,
                const std::shared_ptr<void>& owner);
// Pushes a new box of a shared object not yet given to Lua, whose user values are copies of the
// values at the stack indices `values`, and caches it.
void PushSharedWithValues(lua_State* L, const TypeInfo& type, void* object,
                          const std::shared_ptr<void>& owner, std::span<const int> values);
// A holder of `owner` that also keeps the box at `index` (and so its user values) alive: the
// host's handle on an object whose Lua values live in its box.
std::shared_ptr<void> HoldWithBox(lua_State* L, int index, const std::shared_ptr<void>& owner);

// Anchors the lent box at the top (left on the stack) until EndLeases.
void BeginLease(lua_State* L, Box* box);
// Ends the leases opened since `mark` (clears their boxes).
void EndLeases(lua_State* L, std::size_t mark) noexcept;

template <class T> T* ToHost(lua_State* L, int index) {
    const TypeInfo& wanted = TypeOf<T>();
    Box* box = CheckBox(L, index, wanted);
    if constexpr (std::derived_from<T, engine::Object>) {
        if (box->kind != BoxKind::Engine) {
            ThrowWrongType(index, *box, wanted);
        }
        engine::Object* object = engine::ObjectRegistry::Resolve(box->id);
        if (object == nullptr) {
            ThrowUnusable(index, *box);
        }
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) {
            ThrowWrongType(index, *box, wanted);
        }
        return typed;
    } else {
        void* object = nullptr;
        if (!Upcast(*box, wanted, object)) {
            ThrowWrongType(index, *box, wanted);
        }
        if (object == nullptr) {
            ThrowUnusable(index, *box);
        }
        return static_cast<T*>(object);
    }
}

// How an object of static type T is pushed: the bound type to use (its dynamic type when that is
// bound) and the object as a pointer of that type.
struct PushForm {
    const TypeInfo* type;
    void* object;
};
template <class T> PushForm PushFormOf(T& object) {
    if constexpr (std::is_polymorphic_v<T>) {
        // The last dynamic type seen for T answers without the map lookup and the dynamic cast
        // (messages of one class are pushed over and over). The step from a T to the whole
        // object is fixed for a dynamic type, as bound types have no virtual bases.
        static const std::type_info* lastType = nullptr;
        static const TypeInfo* lastInfo = nullptr;
        static std::ptrdiff_t lastStep = 0;
        const std::type_info& dynamic = typeid(object);
        if (&dynamic != lastType) {
            const TypeInfo* info = BoundTypeOf(dynamic, &TypeOf<T>());
            void* whole =
                info == &TypeOf<T>() ? static_cast<void*>(&object) : dynamic_cast<void*>(&object);
            lastStep = static_cast<char*>(whole) - reinterpret_cast<char*>(&object);
            lastInfo = info;
            lastType = &dynamic;
        }
        return {lastInfo, reinterpret_cast<char*>(&object) + lastStep};
    } else {
        return {&TypeOf<T>(), static_cast<void*>(&object)};
    }
}

} // namespace detail

template <class T> class Binding {
public:
    explicit Binding(std::string name) {
        detail::TypeOf<T>().name = std::move(name);
        detail::RegisterBoundType(typeid(T), &detail::TypeOf<T>());
    }

    // Methods and arguments of type Base also accept T.
    template <class Base> Binding& Inherits() {
        static_assert(std::derived_from<T, Base>);
        detail::TypeOf<T>().base = &detail::TypeOf<Base>();
        detail::TypeOf<T>().toBase = [](void* p) -> void* {
            return static_cast<Base*>(static_cast<T*>(p));
        };
        return *this;
    }

    // A callable whose first parameter is T&.
    template <class F>
    requires(!std::is_member_function_pointer_v<F>) Binding& Method(std::string name, F callable) {
        detail::TypeOf<T>().methods.emplace_back(
            std::move(name), [callable](lua_State* L) { PushFunction(L, callable); });
        return *this;
    }
    // A member function of T or of a base of T.
    template <class M>
    requires std::is_member_function_pointer_v<M> Binding& Method(std::string name, M method) {
        using Sig = detail::Signature<M>;
        return Method(std::move(name), MemberCall<M, typename Sig::Result>(
                                           method, std::type_identity<typename Sig::Args>{}));
    }

private:
    template <class M, class R, class... A>
    static auto MemberCall(M method, std::type_identity<std::tuple<A...>>) {
        return [method](T& self, A... args) -> R {
            return (self.*method)(std::forward<A>(args)...);
        };
    }
};

// A bound class by reference: self and arguments of host functions; pushing lends it (engine
// objects are pushed as weak handles instead).
template <class T, class Enable> struct Stack {
    static_assert(std::is_class_v<T>, "no Lua conversion for this type");
    // Pushing lends the object for the call (LuaFunction then ends the lease).
    static constexpr bool kLends = !std::derived_from<T, engine::Object>;
    static T& Get(lua_State* L, int index) { return *detail::ToHost<T>(L, index); }
    static void Push(lua_State* L, T& object) {
        const detail::PushForm form = detail::PushFormOf(object);
        detail::Box* box = detail::NewBox(L, *form.type);
        if constexpr (std::derived_from<T, engine::Object>) {
            box->kind = detail::BoxKind::Engine;
            box->id = object.Id();
        } else {
            box->kind = detail::BoxKind::Lent;
            box->object = form.object;
            detail::BeginLease(L, box);
        }
    }
};

template <class T> struct Stack<engine::ObjectPtr<T>> {
    static void Push(lua_State* L, const engine::ObjectPtr<T>& handle) {
        T* object = handle.Get();
        if (object == nullptr) {
            lua_pushnil(L);
            return;
        }
        detail::Box* box = detail::NewBox(L, *detail::PushFormOf(*object).type);
        box->kind = detail::BoxKind::Engine;
        box->id = object->Id();
    }
    // nil and destroyed objects give a missing handle.
    static engine::ObjectPtr<T> Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) {
            return {};
        }
        detail::Box* box = detail::CheckBox(L, index, detail::TypeOf<T>());
        if (box->kind != detail::BoxKind::Engine) {
            detail::ThrowWrongType(index, *box, detail::TypeOf<T>());
        }
        engine::Object* object = engine::ObjectRegistry::Resolve(box->id);
        T* typed = dynamic_cast<T*>(object);
        if (object != nullptr && typed == nullptr) {
            detail::ThrowWrongType(index, *box, detail::TypeOf<T>());
        }
        return engine::ObjectPtr<T>(typed);
    }
};

template <class T> struct Stack<std::shared_ptr<T>> {
    static void Push(lua_State* L, const std::shared_ptr<T>& object) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, detail::SharedCache(L));
        PushWithCache(L, object, -1);
        lua_rotate(L, -2, 1);
        lua_settop(L, -2);
    }
    // The same with the cache table already at stack index `cache` (a LuaFunction call puts it
    // there once for all its arguments).
    static void PushWithCache(lua_State* L, const std::shared_ptr<T>& object, int cache) {
        if (!object) {
            lua_pushnil(L);
            return;
        }
        const detail::PushForm form = detail::PushFormOf(*object);
        detail::PushShared(L, cache, *form.type, form.object, object);
    }
    // nil gives none; a lent object cannot be kept and is refused.
    static std::shared_ptr<T> Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) {
            return {};
        }
        detail::Box* box = detail::CheckBox(L, index, detail::TypeOf<T>());
        if (box->kind != detail::BoxKind::Shared) {
            throw ArgumentError(index, "a " + box->type->name + " that Lua may keep expected");
        }
        T* object = detail::ToHost<T>(L, index);
        if (box->valued) {
            return std::shared_ptr<T>(detail::HoldWithBox(L, index, box->owner), object);
        }
        return std::shared_ptr<T>(box->owner, object);
    }
};

} // namespace lua
