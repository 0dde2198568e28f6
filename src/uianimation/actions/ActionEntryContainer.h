// An action graph: its entries by id in an ActionEntryDictionary (persisted as the parallel lists
// `keys` and `values`), the id of the first entry of the top-level chain, and the id the next
// added entry receives. Graph tools and game logic edit it; the ActionRunner plays it through the
// walks below, which tolerate a damaged graph: a link naming no entry ends that walk and a walk
// visits an entry at most once, so a cycle cannot hang. Main thread only.
#pragma once

#include "platform/engine/serial/Archive.h"
#include "src/uianimation/actions/ActionEntry.h"
#include "src/uianimation/utility/SerializableDictionary.h"

#include <cstdint>
#include <vector>

namespace UIAnimation::Actions {

// The graph's entries by id.
class ActionEntryDictionary : public KelvaraUISystem::SerializableDictionary<int, ActionEntry> {};

// What a walk found wrong with the graph (the first fault only; allocates nothing).
struct GraphDamage {
    enum class Kind { None, MissingEntry, Cycle, RepeatedChild };
    Kind kind = Kind::None;
    int fromId = ActionEntry::kNotExistId; // the entry whose link is at fault
    int linkId = ActionEntry::kNotExistId; // the id it names

    bool Found() const noexcept { return kind != Kind::None; }
    void Note(Kind k, int from, int link) noexcept {
        if (kind == Kind::None) {
            kind = k;
            fromId = from;
            linkId = link;
        }
    }
};

class ActionEntryContainer {
public:
    ActionEntryContainer() = default;
    ActionEntryContainer(const ActionEntryContainer&) = default;
    ActionEntryContainer(ActionEntryContainer&&) = default;
    // Assigning replaces every entry, so it counts as a removal for Removals().
    ActionEntryContainer& operator=(const ActionEntryContainer& other);
    ActionEntryContainer& operator=(ActionEntryContainer&& other);

    // The entry under rootId, or null for an empty graph (which also sets rootId 0 and
    // latestId -1); KeyNotFoundException when entries exist but none under rootId.
    ActionEntry* RootEntry();
    int RootId() const noexcept { return rootId; }
    // latestId, first set to rootId when negative.
    int LatestId() noexcept;
    void SetLatestId(int value) noexcept { latestId = value; }
    // Direct access may remove entries, so it counts as a removal for Removals().
    ActionEntryDictionary& EntryDict() noexcept {
        ++m_removals;
        return entryDict;
    }
    const ActionEntryDictionary& EntryDict() const noexcept { return entryDict; }

    // The entry under the id, or null.
    ActionEntry* GetEntry(int id) noexcept;
    const ActionEntry* GetEntry(int id) const noexcept;

    // Adds a copy of `entry` under LatestId (the first entry of an empty graph becomes the root)
    // and returns the stored entry. ArgumentException, adding nothing, when that id is taken.
    ActionEntry& AddEntry(const ActionEntry& entry);
    // Adds the child as the last child chain of `parentEntry`; InvalidOperationException, adding
    // nothing, when the parent is not a parallel block.
    ActionEntry& InsertChildEntryTo(const ActionEntry& childEntry, ActionEntry& parentEntry);
    // Adds `nextEntry` behind `thisEntry` (a former next entry is left unlinked in the graph).
    ActionEntry& AppendEntryTo(const ActionEntry& nextEntry, ActionEntry& thisEntry);
    // Removes the entry with its child chains (recursively), relinking the root, its chain and
    // its block. Nothing for an id that names no entry.
    void RemoveEntry(int id);
    void RemoveEntry(const ActionEntry& entry) { RemoveEntry(entry.Id()); }
    void RemoveAllEntries();

    // Changes whenever an entry may have left the graph: a pointer to an entry taken before
    // stays valid while this is unchanged (adding entries never moves the others).
    std::uint64_t Removals() const noexcept { return m_removals; }

    // ---- walks for play ----

    // Prepares the child heads (recursively) and then the entry's own action, stamping each with
    // a new prepare count.
    void PrepareEntry(ActionEntry& entry, GraphDamage& damage);
    // Calls visit(entry) for the entry, then its child chains, then (with withNext) the chain
    // behind it, each reached entry once, in play order.
    template <class Visit>
    void TraverseFromEntry(ActionEntry& entry, bool withNext, GraphDamage& damage, Visit&& visit);
    // A block: every child chain finished in the block's current pass. Another entry: the chain
    // it heads has been played up to its last entry in the current pass of the entry, and that
    // last entry is finished (no action or done; a block by the block test).
    bool IsFinished(const ActionEntry& entry, GraphDamage& damage);

    void Serialize(engine::Archive& ar) {
        ar.Field("rootId", rootId);
        ar.Field("latestId", latestId);
        ar.Field("entryDict", entryDict);
    }

private:
    bool BlockFinished(const ActionEntry& block, std::uint64_t walk, GraphDamage& damage);
    bool ChainFinished(const ActionEntry& head, std::uint64_t since, std::uint64_t walk,
                       GraphDamage& damage);
    void PrepareFrom(ActionEntry& entry, std::uint64_t walk, GraphDamage& damage);
    template <class Visit>
    void TraverseChain(ActionEntry& entry, bool withNext, std::uint64_t walk, GraphDamage& damage,
                       Visit& visit);
    void RemoveFrom(int id, std::vector<int>& removing);

    // The id of the first entry of the top-level chain; default 0.
    int rootId = 0;
    // The id the next added entry receives; negative stands for rootId. Default -1.
    int latestId = -1;
    // Every entry of the graph by id.
    ActionEntryDictionary entryDict;

    // Not persisted: counters behind the entries' prepare and visit stamps.
    std::uint64_t m_prepareCount = 0;
    std::uint64_t m_walkCount = 0;
    std::uint64_t m_removals = 0;
};

template <class Visit>
void ActionEntryContainer::TraverseFromEntry(ActionEntry& entry, bool withNext, GraphDamage& damage,
                                             Visit&& visit) {
    TraverseChain(entry, withNext, ++m_walkCount, damage, visit);
}

template <class Visit>
void ActionEntryContainer::TraverseChain(ActionEntry& start, bool withNext, std::uint64_t walk,
                                         GraphDamage& damage, Visit& visit) {
    ActionEntry* entry = &start;
    while (entry != nullptr) {
        entry->m_visitedBy = walk;
        const int id = entry->id;
        visit(*entry);
        // The visit may have changed the graph: look the entry up again.
        entry = GetEntry(id);
        if (entry == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < entry->childEntryIds.size(); ++i) {
            const int childId = entry->childEntryIds[i];
            ActionEntry* child = GetEntry(childId);
            if (child == nullptr) {
                damage.Note(GraphDamage::Kind::MissingEntry, id, childId);
            } else if (child->m_visitedBy == walk) {
                // Reached already: listed here before (its parent is this block), or a cycle.
                const bool repeated = child != entry && child->parentId == id;
                damage.Note(repeated ? GraphDamage::Kind::RepeatedChild : GraphDamage::Kind::Cycle,
                            id, childId);
            } else {
                TraverseChain(*child, true, walk, damage, visit);
            }
            entry = GetEntry(id);
            if (entry == nullptr) {
                return;
            }
        }
        if (!withNext || !entry->HasNext()) {
            return;
        }
        ActionEntry* next = GetEntry(entry->nextId);
        if (next == nullptr) {
            damage.Note(GraphDamage::Kind::MissingEntry, id, entry->nextId);
            return;
        }
        if (next->m_visitedBy == walk) {
            damage.Note(GraphDamage::Kind::Cycle, id, entry->nextId);
            return;
        }
        entry = next;
    }
}

} // namespace UIAnimation::Actions
