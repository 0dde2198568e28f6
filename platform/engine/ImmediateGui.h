// The immediate-mode GUI, headless: what behaviours draw in OnGUI is recorded per frame (rect,
// text, font size, GUI transform, owner) and readable after the GUI pass, for tests and the
// terminal view. The transform is the identity at the start of each behaviour's OnGUI. Record
// buffers are reused from frame to frame, so a steady frame allocates nothing. Main thread only.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Matrix4x4.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A plain text style: a font size (pixels; 0 for the default) and no background.
struct TextStyle {
    int fontSize = 0;
};

struct GuiLabel {
    Rect rect;
    std::string text;
    int fontSize = 0;
    Matrix4x4 transform = Matrix4x4::identity;
    ObjectPtr<Behaviour> owner;
};

class ImmediateGui {
public:
    ImmediateGui() = delete;

    static const Matrix4x4& GetTransform() noexcept;
    static void SetTransform(const Matrix4x4& matrix) noexcept;
    // Records a label of the behaviour whose OnGUI is running.
    static void Label(const Rect& rect, std::string_view text, const TextStyle& style);
    // The labels of the last GUI pass (valid until the next one begins).
    static std::span<const GuiLabel> Labels() noexcept;

    // Frame loop: at the start of the GUI pass, and before each behaviour's OnGUI.
    static void BeginPass() noexcept;
    static void BeginBehaviour(Behaviour& owner) noexcept;
};

} // namespace engine
