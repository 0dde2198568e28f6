/*
 * Adds the toolkit's component types to the registry, skipping those it already holds, so a
 * repeated call changes nothing.
 */
#include "platform/ui/UITypes.h"

#include "platform/engine/serial/TypeRegistry.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

#include <typeinfo>

namespace ui {
namespace {

// The lookup is by type, not by name: a type registered earlier is skipped even if it was given
// another name.
template <class T> void Register(const char* name) {
    if (engine::TypeRegistry::Find(typeid(T)) == nullptr) {
        engine::TypeRegistry::RegisterComponent<T>(name);
    }
}

} // namespace

// These strings are what data files refer to, so renaming one breaks files that use it.
void RegisterTypes() {
    Register<UILabel>("UILabel");
    Register<UISprite>("UISprite");
    Register<UITexture>("UITexture");
    Register<UIProgressBar>("UIProgressBar");
    Register<UISlider>("UISlider");
    Register<UIPanel>("UIPanel");
    Register<UIRoot>("UIRoot");
    Register<UIEventListener>("UIEventListener");
}

} // namespace ui
