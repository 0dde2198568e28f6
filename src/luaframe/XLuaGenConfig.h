// The binding configuration, over our own Lua bridge: which host types the bridge binds for calls
// from Lua, which callback shapes it prepares for Lua functions turned into host callbacks,
// which members the bindings skip, and which game-logic types are open to Lua hot-fixing. The
// lists keep the order and entries of the configuration they stand for; each entry says what our
// platform binds for it (nothing where our platform has no such type or member). Nothing reads
// them at run time beyond the bridge.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

class XLuaGenConfig {
public:
    // A host type Lua scripts call: what it is, and the name the bridge binds it under (empty
    // when our platform does not bind it).
    struct HostType {
        std::string kind;
        std::string boundName;
    };
    // A callback shape: its parameters and result as text, and the bridge's conversion of a Lua
    // function into a host callback of that shape (the LuaFunction type, prepared by listing it).
    struct CallbackShape {
        std::string shape;
        std::type_index conversion;
    };
    // A member the bindings skip: the type, the member and, for an overload, its parameter types;
    // `present` says whether our platform has that member at all.
    struct SkippedMember {
        std::vector<std::string> path;
        bool present;
    };

    static const std::vector<HostType> LuaCallHost;
    static const std::vector<CallbackShape> HostCallLua;
    static const std::vector<SkippedMember> BlackList;

    // The types of the loaded game-logic code image open to hot-fixing (a new list at each read).
    // Throws engine::InvalidOperationException when no game-logic image is loaded.
    static std::vector<std::string> HotfixList();
    // The selection itself over registered type names ("Namespace.Name", or a plain name for a
    // type without a namespace; a nested type "Outer/Inner" counts with its outer type's
    // namespace and its own name).
    static std::vector<std::string> SelectHotfixTypes(const std::vector<std::string>& typeNames);

    static const std::vector<std::string> allowNamespaces;
    static const std::vector<std::string> allowClassNoNamespace;
};
