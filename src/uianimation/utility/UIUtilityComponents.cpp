/*
 * Sorts listed elements among their siblings, gives hidden components back to editing, and applies
 * a sorting order to a renderer. Sorting and clearing run when called, while the renderer's order
 * is set in Awake, so a later change of target or sortOrder does nothing by itself. The lists hold
 * handles that can go missing, so both loops test a handle before using it.
 */
#include "src/uianimation/utility/UIUtilityComponents.h"

#include "platform/engine/Log.h"
#include "platform/engine/render/Renderer.h"

#include <algorithm>

namespace KelvaraUISystem {

void UISortContainer::Sort() {
    std::vector<engine::RectTransform*> sorted;
    sorted.reserve(rectTransformList.size());
    for (const auto& element : rectTransformList) {
        if (engine::RectTransform* rect = element.Get()) {
            sorted.push_back(rect);
        }
    }
    const auto key = [this](const engine::RectTransform* rect) {
        const engine::Vector3 p = rect->GetLocalPosition();
        switch (sortAxis) {
        case SortAxisType::X:
            return p.x;
        case SortAxisType::Y:
            return p.y;
        default:
            return p.z;
        }
    };
    if (order == OrderType::Ascending) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](auto* a, auto* b) { return key(a) < key(b); });
    } else {
        // Swapping the operands, rather than reversing an ascending result, leaves equal keys in
        // list order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](auto* a, auto* b) { return key(b) < key(a); });
    }
    // Going upwards matters: among siblings, placing element i leaves positions 0 to i - 1 as
    // already set.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        sorted[i]->SetSiblingIndex(static_cast<int>(i));
    }
}

void NotEditable::Clear() {
    for (const auto& component : ComponentList) {
        if (engine::Component* c = component.Get()) {
            c->SetHideFlags(engine::HideFlags::None);
        }
    }
    ComponentList.clear();
    EditableFlagList.clear();
}

void SortingOrderSetter::Awake() {
    engine::Renderer* renderer = target ? target->GetComponent<engine::Renderer>().Get() : nullptr;
    if (renderer == nullptr) {
        engine::Log::Warning("SortingOrderSetter on '" + GetName() + "': " +
                             (target ? "the target '" + target->GetName() + "' has no renderer"
                                     : std::string("no target")) +
                             "; the sorting order is not set");
        return;
    }
    renderer->SetSortingOrder(sortOrder);
}

} // namespace KelvaraUISystem
