// Small editor-facing components of the UI utility library: a container that orders UI elements
// among their siblings by one axis of their local position, a list of components hidden from
// editing, a setter of a renderer's sorting order, and a free description. Placed on scene
// objects; the game logic may call Sort and Clear. Main thread only.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/serial/Archive.h"

#include <string>
#include <vector>

namespace KelvaraUISystem {

class UISortContainer : public engine::Behaviour {
public:
    enum class SortAxisType { X = 0, Y = 1, Z = 2 };
    enum class OrderType { Ascending = 0, Descending = 1 };

    SortAxisType SortAxis() const noexcept { return sortAxis; }
    void SetSortAxis(SortAxisType value) noexcept { sortAxis = value; }
    OrderType Order() const noexcept { return order; }
    void SetOrder(OrderType value) noexcept { order = value; }
    std::vector<engine::ObjectPtr<engine::RectTransform>>& RectTransformList() noexcept {
        return rectTransformList;
    }
    // Moves the listed elements to sibling positions 0, 1, ... in the order of their key (stable
    // both ways); the list itself keeps its order.
    void Sort();

    void Serialize(engine::Archive& ar) {
        ar.Field("sortAxis", sortAxis);
        ar.Field("order", order);
        ar.Field("rectTransformList", rectTransformList);
    }

private:
    // The local position component sorted by; default Z.
    SortAxisType sortAxis = SortAxisType::Z;
    // Default Ascending.
    OrderType order = OrderType::Ascending;
    std::vector<engine::ObjectPtr<engine::RectTransform>> rectTransformList;
};

class NotEditable : public engine::Behaviour {
public:
    std::vector<engine::ObjectPtr<engine::Component>> ComponentList;
    std::vector<bool> EditableFlagList;

    // Makes every listed component visible and editable again and empties both lists.
    void Clear();

    void Serialize(engine::Archive& ar) {
        ar.Field("ComponentList", ComponentList);
        ar.Field("EditableFlagList", EditableFlagList);
    }
};

class SortingOrderSetter : public engine::Behaviour {
public:
    // The object whose renderer gets the order.
    engine::ObjectPtr<engine::GameObject> target;
    // Order within the renderer's sorting layer; default 0.
    int sortOrder = 0;

    void Serialize(engine::Archive& ar) {
        ar.Field("target", target);
        ar.Field("sortOrder", sortOrder);
    }

protected:
    // Without a target or a renderer on it, logs a warning naming this object and sets nothing.
    void Awake() override;
};

class UIDescription : public engine::Behaviour {
public:
    // Free text, edited as a text area of 3 to 10 lines.
    std::string description;

    void Serialize(engine::Archive& ar) { ar.Field("description", description); }
};

} // namespace KelvaraUISystem
