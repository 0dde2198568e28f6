// A start scene holding the build configuration component with chosen persisted settings, made
// through the type registry by name as the scene reader does. Shared by the tests of everything
// that reads the configuration.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <gtest/gtest.h>

namespace testscene {

// Loads a start scene holding the configuration component with `settings` as its persisted
// fields, made through the type registry by name as the scene reader does.
inline void LoadStartScene(engine::Player& player, const char* settings) {
    player.LoadScene("Start", [settings] {
        auto object = engine::GameObject::Create("GameConfig");
        const engine::TypeRegistry::TypeInfo* type = engine::TypeRegistry::Find("GameConfig");
        ASSERT_NE(type, nullptr);
        engine::Component& component = type->addComponent(*object);
        engine::SerialContext context;
        engine::JsonArchive::ReadWith(engine::JsonArchive::Parse(settings), context,
                                      [&](engine::Archive& ar) { type->serialize(component, ar); });
    });
    player.Step(0.02f);
}

} // namespace testscene
