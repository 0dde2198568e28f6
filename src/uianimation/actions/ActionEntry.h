// One entry of an action graph: it plays one action (Executable) or is a parallel block whose
// child chains play side by side (ParallelBlock), linked by ids into chains that play one after
// another. Entries live by value in their ActionEntryContainer, which the ActionRunner plays; the
// actions they name live on scene objects. Persisted with the scene data. Main thread only.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/serial/Archive.h"
#include "src/uianimation/actions/ActionEntryType.h"
#include "src/uianimation/actions/IAction.h"

#include <cstdint>
#include <vector>

namespace UIAnimation::Actions {

class ActionEntryContainer;

class ActionEntry {
public:
    enum class ActionEntryWrapMode { Clamp = 0, Loop = 1 };
    // The value of every id link that names no entry.
    static constexpr int kNotExistId = -1;

    ActionEntry() = default;
    explicit ActionEntry(ActionEntryType type) : entryType(type) {}

    ActionEntryWrapMode EntryWrapMode() const noexcept { return entryWrapMode; }
    void SetEntryWrapMode(ActionEntryWrapMode value) noexcept { entryWrapMode = value; }
    int Id() const noexcept { return id; }
    void SetId(int value) noexcept { id = value; }
    int ParentId() const noexcept { return parentId; }
    void SetParentId(int value) noexcept { parentId = value; }
    int NextId() const noexcept { return nextId; }
    void SetNextId(int value) noexcept { nextId = value; }
    int PrevId() const noexcept { return prevId; }
    void SetPrevId(int value) noexcept { prevId = value; }
    ActionEntryType EntryType() const noexcept { return entryType; }
    void SetEntryType(ActionEntryType value) noexcept { entryType = value; }
    const std::vector<int>& ChildEntryIds() const noexcept { return childEntryIds; }

    bool HasParent() const noexcept { return parentId != kNotExistId; }
    bool HasNext() const noexcept { return nextId != kNotExistId; }
    bool HasPrev() const noexcept { return prevId != kNotExistId; }
    void ResetNextId() noexcept { nextId = kNotExistId; }
    void ResetPrevId() noexcept { prevId = kNotExistId; }
    // A parallel block with at least one child.
    bool HasChild() const noexcept {
        return entryType == ActionEntryType::ParallelBlock && !childEntryIds.empty();
    }
    // Appends the id; an id already there is logged as an error and appended all the same.
    void AddChildId(int childId);
    // Removes the first occurrence of the id, if any.
    void RemoveChildId(int childId);
    // For each child id in order, the container's entry (null for an id that names none).
    std::vector<ActionEntry*> GetChildEntries(ActionEntryContainer& container) const;

    // The action (null when none or destroyed).
    IAction* PrimaryAction() const noexcept { return primaryAction.Get(); }
    const engine::ObjectPtr<IAction>& PrimaryActionRef() const noexcept { return primaryAction; }
    // InvalidOperationException, keeping the old value, on an entry that is not executable.
    void SetPrimaryAction(engine::ObjectPtr<IAction> action);

    // Has an action that is not done.
    bool IsPlayable() const;
    void PrepareAction() const;
    void ResetAction() const;
    // Steps the action; NullReferenceException without one.
    void StepAction(float deltaTime, bool shouldPause) const;
    // Whether play has finished: for a block, all of its child chains; for any other entry, the
    // chain it heads (see ActionEntryContainer::IsChainFinished).
    bool IsParallelBlockFinished(ActionEntryContainer& container) const;
    // The graph's prepare count when the entry was last prepared (0: never); not persisted.
    std::uint64_t PreparedAt() const noexcept { return m_preparedAt; }
    // Notes that the block prepared at `blockStamp` starts this entry's chain; false when that
    // block started it already (it lists the entry more than once).
    bool MarkStartedBy(std::uint64_t blockStamp) noexcept {
        if (m_startedBy == blockStamp) {
            return false;
        }
        m_startedBy = blockStamp;
        return true;
    }

    void Serialize(engine::Archive& ar) {
        ar.Field("entryWrapMode", entryWrapMode);
        ar.Field("id", id);
        ar.Field("parentId", parentId);
        ar.Field("nextId", nextId);
        ar.Field("prevId", prevId);
        ar.Field("childEntryIds", childEntryIds);
        ar.Field("entryType", entryType);
        ar.Field("primaryAction", primaryAction);
    }

    // Compares the persisted fields only.
    friend bool operator==(const ActionEntry& a, const ActionEntry& b) noexcept {
        return a.entryWrapMode == b.entryWrapMode && a.id == b.id && a.parentId == b.parentId &&
               a.nextId == b.nextId && a.prevId == b.prevId && a.childEntryIds == b.childEntryIds &&
               a.entryType == b.entryType && a.primaryAction.Id() == b.primaryAction.Id();
    }

private:
    friend class ActionEntryContainer;

    // Repetition of a parallel block; Clamp plays once.
    ActionEntryWrapMode entryWrapMode = ActionEntryWrapMode::Clamp;
    // The entry's key in its container.
    int id = 0;
    // For the head of a block's child chain, the block's id; else -1.
    int parentId = kNotExistId;
    int nextId = kNotExistId;
    int prevId = kNotExistId;
    // For a parallel block, the heads of its child chains in their order.
    std::vector<int> childEntryIds;
    ActionEntryType entryType = ActionEntryType::Executable;
    engine::ObjectPtr<IAction> primaryAction;

    // Not persisted. The container's prepare count when the entry was last prepared: play has
    // reached an entry in the current pass of its block when this is not below the block's.
    std::uint64_t m_preparedAt = 0;
    // Not persisted. The container's walk count of the last walk that visited the entry.
    std::uint64_t m_visitedBy = 0;
    // Not persisted. The prepare count of the block that last started the entry's chain.
    std::uint64_t m_startedBy = 0;
};

} // namespace UIAnimation::Actions
