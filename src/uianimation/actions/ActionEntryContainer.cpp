/*
 * Edits a graph of entries linked by id and answers what play asks of it. Additions go through
 * AddEntry, which assigns the id; RemoveFrom takes child chains out before it relinks the
 * neighbours. Preparing stamps entries from a rising count, and the finished tests compare those
 * stamps to tell the current pass from an earlier one. Each public walk takes a fresh walk number
 * as its visited mark, so no marks need clearing between walks.
 */
#include "src/uianimation/actions/ActionEntryContainer.h"

#include "platform/base/Errors.h"

#include <algorithm>
#include <string>
#include <utility>

namespace UIAnimation::Actions {

// Copies into a temporary first, so a copy that throws leaves this graph as it was.
ActionEntryContainer& ActionEntryContainer::operator=(const ActionEntryContainer& other) {
    if (this != &other) {
        *this = ActionEntryContainer(other);
    }
    return *this;
}

ActionEntryContainer& ActionEntryContainer::operator=(ActionEntryContainer&& other) {
    if (this == &other) {
        return *this;
    }
    // Above every count a pointer into either graph was taken at.
    const std::uint64_t removals = std::max(m_removals, other.m_removals) + 1;
    rootId = other.rootId;
    latestId = other.latestId;
    entryDict = std::move(other.entryDict);
    // Both counts come along because the moved entries carry stamps taken from them; a lower count
    // could make an old stamp look current.
    m_prepareCount = other.m_prepareCount;
    m_walkCount = other.m_walkCount;
    m_removals = removals;
    return *this;
}

ActionEntry* ActionEntryContainer::RootEntry() {
    if (entryDict.Count() == 0) {
        rootId = 0;
        latestId = -1;
        return nullptr;
    }
    return &entryDict.Item(rootId);
}

int ActionEntryContainer::LatestId() noexcept {
    if (latestId < 0) {
        latestId = rootId;
    }
    return latestId;
}

ActionEntry* ActionEntryContainer::GetEntry(int id) noexcept {
    return entryDict.Find(id);
}

const ActionEntry* ActionEntryContainer::GetEntry(int id) const noexcept {
    return entryDict.Find(id);
}

ActionEntry& ActionEntryContainer::AddEntry(const ActionEntry& entry) {
    const int key = LatestId();
    ActionEntry stored = entry;
    stored.id = key;
    // Zero is below every walk and prepare number handed out here, as these start at 1, so the new
    // entry counts as neither visited nor prepared.
    stored.m_preparedAt = 0;
    stored.m_visitedBy = 0;
    entryDict.Add(key, std::move(stored));
    // Moves on only after Add has succeeded. With rootId 0 and latestId -1 the first key is 0 and
    // the next one 1.
    latestId = key + 1;
    return entryDict.Item(key);
}

ActionEntry& ActionEntryContainer::InsertChildEntryTo(const ActionEntry& childEntry,
                                                      ActionEntry& parentEntry) {
    if (parentEntry.entryType != ActionEntryType::ParallelBlock) {
        throw engine::InvalidOperationException(
            "Trying to insert child entry into non-ParallelBlock parent entry");
    }
    const int parentId = parentEntry.id;
    ActionEntry& child = AddEntry(childEntry);
    child.parentId = parentId;
    // The parent reference stays valid: adding to the dictionary never moves its entries.
    parentEntry.AddChildId(child.id);
    return child;
}

ActionEntry& ActionEntryContainer::AppendEntryTo(const ActionEntry& nextEntry,
                                                 ActionEntry& thisEntry) {
    ActionEntry& added = AddEntry(nextEntry);
    thisEntry.nextId = added.id;
    added.prevId = thisEntry.id;
    return added;
}

void ActionEntryContainer::RemoveEntry(int id) {
    std::vector<int> removing;
    RemoveFrom(id, removing);
}

void ActionEntryContainer::RemoveFrom(int id, std::vector<int>& removing) {
    // An entry already being removed further up (a damaged graph that loops) is left to that call.
    if (GetEntry(id) == nullptr ||
        std::find(removing.begin(), removing.end(), id) != removing.end()) {
        return;
    }
    removing.push_back(id);
    // A copy, because removing a head edits the block's own list through RemoveChildId.
    const std::vector<int> heads = GetEntry(id)->childEntryIds;
    for (const int headId : heads) {
        ActionEntry* head = GetEntry(headId);
        if (head == nullptr) {
            continue;
        }
        // The chain behind a head goes first, the head last. For head 2 followed by 3 and 4,
        // removing 3 links 2 to 4, and removing 4 leaves 2 without a next entry. Removed first, 2
        // would hand its place in the block to 3 in the relinking below.
        int current = head->nextId;
        // Allows as many steps as there are entries, so a chain that loops back still ends.
        std::size_t guard = static_cast<std::size_t>(entryDict.Count());
        while (current != ActionEntry::kNotExistId && guard-- > 0) {
            const ActionEntry* entry = GetEntry(current);
            if (entry == nullptr) {
                break;
            }
            const int next = entry->nextId;
            RemoveFrom(current, removing);
            current = next;
        }
        RemoveFrom(headId, removing);
    }
    ActionEntry* entry = GetEntry(id);
    if (entry == nullptr) {
        return;
    }
    ActionEntry* next = entry->HasNext() ? GetEntry(entry->nextId) : nullptr;
    if (id == rootId) {
        if (next != nullptr) {
            rootId = next->id;
            next->prevId = ActionEntry::kNotExistId;
        } else {
            // Frees the root id for reuse: after removing a lone root 4, the next AddEntry stores
            // its entry under 4, where rootId still points.
            latestId = id;
        }
    }
    if (entry->HasPrev()) {
        if (ActionEntry* prev = GetEntry(entry->prevId)) {
            prev->nextId = entry->nextId;
            if (next != nullptr) {
                next->prevId = prev->id;
            }
        }
    }
    // A removed head passes its place to the entry behind it, which then has a parent and no
    // previous entry.
    if (entry->HasParent()) {
        if (ActionEntry* block = GetEntry(entry->parentId)) {
            block->RemoveChildId(id);
            if (next != nullptr) {
                block->AddChildId(next->id);
                next->prevId = ActionEntry::kNotExistId;
                next->parentId = block->id;
            }
        }
    }
    entryDict.Remove(id);
    ++m_removals;
    std::erase(removing, id);
}

void ActionEntryContainer::RemoveAllEntries() {
    entryDict.Clear();
    ++m_removals;
    rootId = 0;
    latestId = -1;
}

void ActionEntryContainer::PrepareEntry(ActionEntry& entry, GraphDamage& damage) {
    PrepareFrom(entry, ++m_walkCount, damage);
}

// Stamps a block before its children, so a head first reached here gets a higher number than its
// block. Entries behind the heads are not prepared and keep older stamps, which ChainFinished
// relies on.
void ActionEntryContainer::PrepareFrom(ActionEntry& entry, std::uint64_t walk,
                                       GraphDamage& damage) {
    const int id = entry.id;
    entry.m_visitedBy = walk;
    entry.m_preparedAt = ++m_prepareCount;
    for (std::size_t i = 0;; ++i) {
        ActionEntry* self = GetEntry(id);
        if (self == nullptr || i >= self->childEntryIds.size()) {
            break;
        }
        const int childId = self->childEntryIds[i];
        ActionEntry* child = GetEntry(childId);
        if (child == nullptr) {
            damage.Note(GraphDamage::Kind::MissingEntry, id, childId);
        } else if (child->m_visitedBy == walk) {
            // Prepared already in this walk: listed by this block before (once is enough), by
            // another block, or it holds this block (a cycle).
            if (child->m_preparedAt <= entry.m_preparedAt) {
                // Say block 1 is stamped 10 and its child block 2 is stamped 11. If 2 lists 1,
                // then 10 is not above 11: a cycle. If 1 lists 2 again, 11 is above 10 and the
                // parent matches: a repeat.
                damage.Note(GraphDamage::Kind::Cycle, id, childId);
            } else if (child->parentId == id) {
                damage.Note(GraphDamage::Kind::RepeatedChild, id, childId);
            }
        } else {
            PrepareFrom(*child, walk, damage);
        }
    }
    // The entry's own action comes after its children's, whose PrepareAction may have changed the
    // graph, hence the new lookup.
    if (ActionEntry* self = GetEntry(id)) {
        self->PrepareAction();
    }
}

bool ActionEntryContainer::IsFinished(const ActionEntry& entry, GraphDamage& damage) {
    const std::uint64_t walk = ++m_walkCount;
    if (entry.entryType == ActionEntryType::ParallelBlock) {
        // Marked before the descent, so a child chain that leads back to this block is recognised
        // as a cycle.
        if (ActionEntry* self = GetEntry(entry.id)) {
            self->m_visitedBy = walk;
        }
        return BlockFinished(entry, walk, damage);
    }
    return ChainFinished(entry, entry.m_preparedAt, walk, damage);
}

bool ActionEntryContainer::BlockFinished(const ActionEntry& block, std::uint64_t walk,
                                         GraphDamage& damage) {
    for (const int headId : block.childEntryIds) {
        const ActionEntry* head = GetEntry(headId);
        if (head == nullptr) {
            damage.Note(GraphDamage::Kind::MissingEntry, block.id, headId);
            continue;
        }
        if (!ChainFinished(*head, block.m_preparedAt, walk, damage)) {
            return false;
        }
    }
    return true;
}

bool ActionEntryContainer::ChainFinished(const ActionEntry& head, std::uint64_t since,
                                         std::uint64_t walk, GraphDamage& damage) {
    // A chain met again in the same walk (a damaged graph) ends the walk there.
    if (head.m_visitedBy == walk) {
        damage.Note(GraphDamage::Kind::Cycle, head.parentId, head.id);
        return true;
    }
    ActionEntry* last = GetEntry(head.id);
    if (last == nullptr) {
        return true;
    }
    last->m_visitedBy = walk;
    // Where a link is missing or loops back, the last entry reached stands in for the end of the
    // chain.
    while (last->HasNext()) {
        ActionEntry* next = GetEntry(last->nextId);
        if (next == nullptr) {
            damage.Note(GraphDamage::Kind::MissingEntry, last->id, last->nextId);
            break;
        }
        if (next->m_visitedBy == walk) {
            damage.Note(GraphDamage::Kind::Cycle, last->id, last->nextId);
            break;
        }
        next->m_visitedBy = walk;
        last = next;
    }
    // Done states left from an earlier pass do not count: play must have reached the last entry.
    if (last->m_preparedAt < since) {
        // For a block stamped 10, a last entry stamped 7 belongs to an earlier pass, so the chain
        // is unfinished even if that action says it is done.
        return false;
    }
    if (last->entryType == ActionEntryType::ParallelBlock) {
        // A nested block's chains are judged against its own stamp rather than `since`.
        return BlockFinished(*last, walk, damage);
    }
    IAction* action = last->primaryAction.Get();
    return action == nullptr || action->IsDone();
}

} // namespace UIAnimation::Actions
