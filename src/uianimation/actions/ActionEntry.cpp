/*
 * Maintains an entry's child ids and passes play on to its action. Children are resolved through
 * the container on every call, so the entry itself holds no pointers to other entries. Preparing
 * and resetting skip a missing action, but stepping does not, so IsPlayable should be asked first.
 */
#include "src/uianimation/actions/ActionEntry.h"

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"
#include "src/uianimation/actions/ActionEntryContainer.h"

#include <algorithm>
#include <string>

namespace UIAnimation::Actions {

void ActionEntry::AddChildId(int childId) {
    if (std::find(childEntryIds.begin(), childEntryIds.end(), childId) != childEntryIds.end()) {
        engine::Log::Error("Entry with id: " + std::to_string(childId) + " already contained");
    }
    childEntryIds.push_back(childId);
}

void ActionEntry::RemoveChildId(int childId) {
    const auto it = std::find(childEntryIds.begin(), childEntryIds.end(), childId);
    if (it != childEntryIds.end()) {
        // Removing 3 from {3, 5, 3} leaves {5, 3}.
        childEntryIds.erase(it);
    }
}

std::vector<ActionEntry*> ActionEntry::GetChildEntries(ActionEntryContainer& container) const {
    std::vector<ActionEntry*> children;
    children.reserve(childEntryIds.size());
    for (const int childId : childEntryIds) {
        // Nulls are kept, so that position i of the result belongs to child id i; callers must
        // check each pointer.
        children.push_back(container.GetEntry(childId));
    }
    return children;
}

void ActionEntry::SetPrimaryAction(engine::ObjectPtr<IAction> action) {
    // The type is checked only at this moment: a later SetEntryType leaves an action already set
    // in place.
    if (entryType != ActionEntryType::Executable) {
        throw engine::InvalidOperationException(
            "Trying to set PrimaryAction to non-Executable entry");
    }
    primaryAction = action;
}

bool ActionEntry::IsPlayable() const {
    IAction* action = primaryAction.Get();
    return action != nullptr && !action->IsDone();
}

void ActionEntry::PrepareAction() const {
    if (IAction* action = primaryAction.Get()) {
        action->Prepare();
    }
}

void ActionEntry::ResetAction() const {
    if (IAction* action = primaryAction.Get()) {
        action->ResetStatus();
    }
}

void ActionEntry::StepAction(float deltaTime, bool shouldPause) const {
    primaryAction->OnStep(deltaTime, shouldPause);
}

bool ActionEntry::IsParallelBlockFinished(ActionEntryContainer& container) const {
    // Needed only for the call; what it holds afterwards is dropped, and the caller gets the
    // result alone.
    GraphDamage damage;
    return container.IsFinished(*this, damage);
}

} // namespace UIAnimation::Actions
