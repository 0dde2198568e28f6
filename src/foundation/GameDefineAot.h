// Process-wide flags that the run-time-loaded game logic sets and the asset subsystem reads,
// and the common placeholder background shown while a bundle-loaded UI texture loads.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/assets/Texture2D.h"

class GameDefineAot {
public:
    GameDefineAot() = default;

    // Local-asset mode: the resource check only reads the bundle lists, bundles are read from the
    // persistent copy when present (else the package's) and every bundle request is asynchronous.
    // Default false.
    static inline bool AssetLoadFromLocal = false;
    // The user has logged in: asynchronous bundle requests read the persistent copy without
    // testing that it exists. Default false.
    static inline bool IsLogined = false;
    // The common placeholder background; none until Initial loads it.
    static inline engine::ObjectPtr<engine::Texture2D> commonUIBg;

    // Loads the texture at the resource path "CommonBg/needLoadCommonBg" into commonUIBg when
    // commonUIBg is missing (never loaded, or destroyed since); otherwise does nothing. A missing
    // texture leaves it unset, so the next call tries again.
    static void Initial();
};
