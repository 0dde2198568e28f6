// Effect components that animate the main-texture offset ("_MainTex") of their renderer's
// material instances: `FxUVdh` plays flip-book frames of an integer grid (rows downward),
// `UVAnimCtrl` a flip-book with rows upward or a fixed scroll per step on every material, and
// `UV_mesh` a constant scroll in scaled or unscaled time with wrap-around.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/serial/Archive.h"

#include <vector>

class FxUVdh : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("scrollSpeed", scrollSpeed);
        ar.Field("countX", countX);
        ar.Field("countY", countY);
        ar.Field("offsetX", offsetX);
        ar.Field("offsetY", offsetY);
        ar.Field("singleTexSize", singleTexSize);
        ar.Field("time", time);
    }

    int scrollSpeed = 5; // frames per second
    int countX = 4;      // columns of the grid
    int countY = 4;      // rows of the grid
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    engine::Vector2 singleTexSize; // one cell: (1 / countX, 1 / countY)
    float time = 0.0f;             // seconds played (scaled)

protected:
    void Start() override;
    void Update() override;
};

class UVAnimCtrl : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar);

    // Whether the per-frame step runs; false disables the component at its next step, true
    // enables it again.
    bool isEnable() const noexcept { return _isEnable; }
    void isEnable(bool value);
    // One animation step now, the same one each frame runs.
    void UpdateFrame() { _OnUpdate(); }

    bool loop = true;
    float scrollSpeed = 5.0f; // frames per second (frame mode)
    float countX = 4.0f;      // columns
    float countY = 4.0f;      // rows
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    engine::Vector2 singleTextureSize;
    float _frame = 0.0f;   // seconds into the current row
    float stepx = 0.0f;    // column
    float stepy = 0.0f;    // row
    bool isOffset = false; // scroll by (ox, oy) per step instead of flip-book frames
    float ox = 0.0f;
    float oy = 0.0f;
    std::vector<engine::ObjectPtr<engine::Material>> materials; // the renderer's instances
    bool _isEnable = true;

protected:
    void Awake() override;
    void Update() override;

private:
    void _OnUpdate();
};

class UV_mesh : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar);

    bool pauseTimer = false; // scroll in scaled time (stops when paused); else unscaled
    engine::Vector2 uvDefaultTiling{1.0f, 1.0f};
    engine::Vector2 uvDefaultOffset{0.0f, 0.0f};
    engine::Vector2 uvOffsetSpeed{0.0f, 0.0f};             // offset per second
    engine::Color matDefaultColor{1.0f, 1.0f, 1.0f, 1.0f}; // "_TintColor" at creation
    engine::ObjectPtr<engine::Renderer> _renderer;
    engine::ObjectPtr<engine::Material> _mat; // the renderer's instance, destroyed with this
    engine::Vector2 m_offset;
    engine::Vector2 m_tiling;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
