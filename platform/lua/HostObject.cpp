#include "platform/lua/HostObject.h"

#include "platform/lua/LuaRef.h"
#include "platform/lua/detail/Core.h"

#include <unordered_map>

namespace lua::detail {
namespace {

std::unordered_map<std::type_index, const TypeInfo*>& BoundTypes() {
    static std::unordered_map<std::type_index, const TypeInfo*> types;
    return types;
}

// Drops what the box holds and leaves it reading as gone, so that a use after the collection (by
// a Lua finaliser that runs later, or while the state closes) raises an error instead of
// reaching a freed object.
int BoxGc(lua_State* L) {
    Box* box = TestBox(L, 1);
    if (box == nullptr) {
        return 0;
    }
    if (!CalledByCollector(L)) {
        return luaL_error(L, "the __gc of a %s belongs to the collector", box->type->name.c_str());
    }
    if (!box->finalised) {
        const HostCallScope scope(L); // the owner's destructor is host code
        box->finalised = true;
        box->object = nullptr;
        box->id = {};
        std::shared_ptr<void> owner = std::move(box->owner);
    }
    return 0;
}

const void* Identity(const Box& box) {
    if (box.kind == BoxKind::Engine) {
        return engine::ObjectRegistry::Resolve(box.id);
    }
    return box.object;
}

int BoxEq(lua_State* L) {
    const Box* a = TestBox(L, 1);
    const Box* b = TestBox(L, 2);
    bool same = false;
    if (a && b && a->kind == b->kind) {
        same = a->kind == BoxKind::Engine ? a->id == b->id
                                          : a->object != nullptr && a->object == b->object;
    }
    lua_pushboolean(L, same ? 1 : 0);
    return 1;
}

int BoxToString(lua_State* L) {
    const Box* box = TestBox(L, 1);
    if (box == nullptr) {
        lua_pushstring(L, "(not a host object)");
        return 1;
    }
    if (box->kind == BoxKind::Engine) {
        engine::Object* object = engine::ObjectRegistry::Resolve(box->id);
        if (object == nullptr) {
            lua_pushfstring(L, "%s (destroyed)", box->type->name.c_str());
        } else {
            lua_pushfstring(L, "%s: %s", box->type->name.c_str(), object->GetName().c_str());
        }
        return 1;
    }
    if (Identity(*box) == nullptr) {
        lua_pushfstring(L, "%s (no longer valid)", box->type->name.c_str());
    } else {
        lua_pushfstring(L, "%s: %p", box->type->name.c_str(), Identity(*box));
    }
    return 1;
}

// Pushes the environment's methods table of `type` (made on first use, chained to its base's).
void PushMethods(lua_State* L, const TypeInfo& type) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &type.methods) == LUA_TTABLE) {
        return;
    }
    lua_pop(L, 1);
    lua_createtable(L, 0, static_cast<int>(type.methods.size()));
    for (const auto& [name, push] : type.methods) {
        push(L);
        lua_setfield(L, -2, name.c_str());
    }
    if (type.base != nullptr) {
        lua_createtable(L, 0, 1);
        PushMethods(L, *type.base);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
    }
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &type.methods);
}

void PushMetatable(lua_State* L, const TypeInfo& type) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &type) == LUA_TTABLE) {
        return;
    }
    lua_pop(L, 1);
    lua_createtable(L, 0, 6);
    lua_pushstring(L, type.name.c_str());
    lua_setfield(L, -2, "__name");
    lua_pushcfunction(L, &BoxGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, &BoxEq);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, &BoxToString);
    lua_setfield(L, -2, "__tostring");
    // Scripts see the type's name, never the finaliser.
    lua_pushstring(L, type.name.c_str());
    lua_setfield(L, -2, "__metatable");
    PushMethods(L, type);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &type);
}

} // namespace

const TypeInfo* BoundTypeOf(const std::type_info& dynamic, const TypeInfo* fallback) {
    const auto& types = BoundTypes();
    const auto found = types.find(std::type_index(dynamic));
    return found == types.end() ? fallback : found->second;
}

void RegisterBoundType(const std::type_info& type, const TypeInfo* info) {
    BoundTypes()[std::type_index(type)] = info;
}

bool IsBoundName(std::string_view name) {
    for (const auto& [type, info] : BoundTypes()) {
        if (info->name == name) {
            return true;
        }
    }
    return false;
}

Box* NewBox(lua_State* L, const TypeInfo& type, int userValues) {
    Box* box = new (lua_newuserdatauv(L, sizeof(Box), userValues)) Box();
    box->type = &type;
    PushMetatable(L, type);
    lua_setmetatable(L, -2);
    return box;
}

// The cache maps objects (light userdata) to their boxes, weakly: an entry lives exactly as long
// as its box, and the box keeps its object alive, so an address in the cache always names the
// object it was made for. It sits in a registry slot of its own (an array index: fast to reach).
int SharedCache(lua_State* L) {
    Core* core = CoreOf(L);
    if (core->sharedBoxes == LUA_NOREF) {
        lua_createtable(L, 0, 0);
        lua_createtable(L, 0, 2);
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        // Callable as the message handler too, so that a call passing shared objects pushes one
        // table for both.
        PushCallableMessageHandler(L);
        lua_setfield(L, -2, "__call");
        lua_setmetatable(L, -2);
        core->sharedBoxes = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    return core->sharedBoxes;
}

void PushShared(lua_State* L, int cache, const TypeInfo& type, void* object,
                const std::shared_ptr<void>& owner) {
    // An object is always pushed as the same bound type (its dynamic one when bound), so a
    // cached box is the box to push.
    if (lua_rawgetp(L, cache, object) != LUA_TNIL) {
        return;
    }
    lua_settop(L, -2);
    Box* box = NewBox(L, type);
    box->kind = BoxKind::Shared;
    box->object = object;
    box->owner = owner;
    lua_pushvalue(L, -1);
    lua_rawsetp(L, cache < 0 ? cache - 2 : cache, object);
}

void PushSharedWithValues(lua_State* L, const TypeInfo& type, void* object,
                          const std::shared_ptr<void>& owner, std::span<const int> values) {
    std::vector<int> absolute;
    absolute.reserve(values.size());
    for (const int index : values) {
        absolute.push_back(lua_absindex(L, index));
    }
    const int cache = SharedCache(L);
    // An argument the script left out lies above the top; its value is nil, not whatever the
    // box pushed next takes its slot.
    const int top = lua_gettop(L);
    Box* box = NewBox(L, type, static_cast<int>(absolute.size()));
    box->kind = BoxKind::Shared;
    box->object = object;
    box->owner = owner;
    box->valued = true;
    for (std::size_t i = 0; i < absolute.size(); ++i) {
        if (absolute[i] > top)
            lua_pushnil(L);
        else
            lua_pushvalue(L, absolute[i]);
        lua_setiuservalue(L, -2, static_cast<int>(i) + 1);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, cache);
    lua_pushvalue(L, -2);
    lua_rawsetp(L, -2, object);
    lua_pop(L, 1);
}

std::shared_ptr<void> HoldWithBox(lua_State* L, int index, const std::shared_ptr<void>& owner) {
    struct Hold {
        std::shared_ptr<void> owner;
        LuaRef box;
    };
    lua_pushvalue(L, index);
    return std::make_shared<Hold>(Hold{owner, LuaRef::FromTop(CoreShared(L), L)});
}

Box* TestBox(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) < sizeof(Box)) {
        return nullptr;
    }
    Box* box = static_cast<Box*>(lua_touserdata(L, index));
    return box->magic == Box::kMagic ? box : nullptr;
}

Box* CheckBox(lua_State* L, int index, const TypeInfo& expected) {
    Box* box = TestBox(L, index);
    if (box == nullptr) {
        ThrowKind(L, index, expected.name.c_str());
    }
    return box;
}

bool Upcast(const Box& box, const TypeInfo& wanted, void*& object) {
    object = box.object;
    for (const TypeInfo* type = box.type; type != nullptr; type = type->base) {
        if (type == &wanted) {
            return true;
        }
        if (object != nullptr && type->toBase != nullptr) {
            object = type->toBase(object);
        }
    }
    object = nullptr;
    return false;
}

void ThrowUnusable(int index, const Box& box) {
    if (box.finalised) {
        throw ArgumentError(index, "the " + box.type->name +
                                       " was finalised by the collector and is no longer valid");
    }
    if (box.kind == BoxKind::Engine) {
        throw ArgumentError(index, "the " + box.type->name + " has been destroyed");
    }
    throw ArgumentError(index, "the " + box.type->name +
                                   " was lent to Lua for one call and is no longer valid");
}

void ThrowWrongType(int index, const Box& box, const TypeInfo& wanted) {
    throw ArgumentError(index, wanted.name + " expected, got " + box.type->name);
}

void BeginLease(lua_State* L, Box* box) {
    Core* core = CoreOf(L);
    lua_pushvalue(L, -1);
    core->leases.push_back({box, luaL_ref(L, LUA_REGISTRYINDEX)});
}

void EndLeases(lua_State* L, std::size_t mark) noexcept {
    Core* core = CoreOf(L);
    while (core->leases.size() > mark) {
        const Core::Lease lease = core->leases.back();
        core->leases.pop_back();
        static_cast<Box*>(lease.box)->object = nullptr;
        luaL_unref(L, LUA_REGISTRYINDEX, lease.ref);
    }
}

} // namespace lua::detail
