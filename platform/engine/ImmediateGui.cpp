#include "platform/engine/ImmediateGui.h"

#include "platform/engine/Behaviour.h"

namespace engine {

namespace {
struct GuiState {
    std::vector<GuiLabel> labels; // the first `count` are this pass's; the rest keep capacity
    std::size_t count = 0;
    Matrix4x4 transform = Matrix4x4::identity;
    // Whether the transform may differ from the identity (set since the last reset).
    bool transformSet = false;
    // The behaviour whose OnGUI runs; a handle is made only for the labels it draws.
    Behaviour* owner = nullptr;
};
GuiState& State() {
    static GuiState state;
    return state;
}
} // namespace

const Matrix4x4& ImmediateGui::GetTransform() noexcept {
    return State().transform;
}

void ImmediateGui::SetTransform(const Matrix4x4& matrix) noexcept {
    State().transform = matrix;
    State().transformSet = true;
}

void ImmediateGui::Label(const Rect& rect, std::string_view text, const TextStyle& style) {
    GuiState& state = State();
    if (state.count == state.labels.size()) {
        state.labels.emplace_back();
    }
    GuiLabel& label = state.labels[state.count++];
    label.rect = rect;
    label.text.assign(text);
    label.fontSize = style.fontSize;
    label.transform = state.transform;
    label.owner = ObjectPtr<Behaviour>(state.owner);
}

std::span<const GuiLabel> ImmediateGui::Labels() noexcept {
    const GuiState& state = State();
    return {state.labels.data(), state.count};
}

void ImmediateGui::BeginPass() noexcept {
    GuiState& state = State();
    state.count = 0;
    state.owner = nullptr;
}

void ImmediateGui::BeginBehaviour(Behaviour& owner) noexcept {
    // Called for every behaviour every frame: keep it to a pointer store in the common case.
    GuiState& state = State();
    if (state.transformSet) {
        state.transform = Matrix4x4::identity;
        state.transformSet = false;
    }
    state.owner = &owner;
}

} // namespace engine
