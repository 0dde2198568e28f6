// Graph editing on the container: ids, child and chain links, the three removal rules, the errors,
// and the persisted form.
#include "platform/base/Errors.h"
#include "platform/engine/serial/JsonArchive.h"
#include "src/uianimation/actions/ActionEntryContainer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using UIAnimation::Actions::ActionEntry;
using UIAnimation::Actions::ActionEntryContainer;
using UIAnimation::Actions::ActionEntryType;

namespace {

// Both constants serve as patterns for many entries. The container stores its own copies and gives
// those their ids and links, so one constant can be added again and again.
const ActionEntry kAction{ActionEntryType::Executable};
// The entry type decides what is allowed: this one takes children, while an executable entry
// refuses them.
const ActionEntry kBlock{ActionEntryType::ParallelBlock};

// Links of an entry as "prev>id>next^parent{children}".
std::string Links(ActionEntryContainer& c, int id) {
    // A missing entry gives "gone", so the removal table can expect an absent entry in the same
    // way as a set of links.
    const ActionEntry* e = c.GetEntry(id);
    if (e == nullptr) {
        return "gone";
    }
    std::string children;
    for (int child : e->ChildEntryIds()) {
        children += (children.empty() ? "" : ",") + std::to_string(child);
    }
    // -1 stands for no link. A lone root followed by entry 1 reads "-1>0>1^-1{}": nothing before
    // it, 1 after it, no parent and no children.
    return std::to_string(e->PrevId()) + ">" + std::to_string(e->Id()) + ">" +
           std::to_string(e->NextId()) + "^" + std::to_string(e->ParentId()) + "{" + children + "}";
}

TEST(ActionEntryContainer, IdsGrowFromTheRootAndEmptyRootResets) {
    ActionEntryContainer c;
    // An empty container has no root entry although its root id is already 0.
    EXPECT_EQ(c.RootEntry(), nullptr);
    EXPECT_EQ(c.RootId(), 0);
    EXPECT_EQ(c.LatestId(), 0);
    ActionEntry& root = c.AddEntry(kAction);
    ActionEntry& second = c.AppendEntryTo(kAction, root);
    EXPECT_EQ(root.Id(), 0);
    EXPECT_EQ(second.Id(), 1);
    // The reference from the first call is still good after a second entry was added; the tests
    // here rely on adding not to move entries.
    EXPECT_EQ(c.RootEntry(), &root);
    EXPECT_EQ(Links(c, 0), "-1>0>1^-1{}");
    EXPECT_EQ(Links(c, 1), "0>1>-1^-1{}");

    // Appending onto an entry with a next entry leaves the former one unreachable.
    ActionEntry& third = c.AppendEntryTo(kAction, root);
    EXPECT_EQ(Links(c, 0), "-1>0>2^-1{}");
    // The former next entry still points back to the root, but the root now leads to 2, so the
    // link goes one way only.
    EXPECT_EQ(Links(c, 1), "0>1>-1^-1{}");
    EXPECT_EQ(third.PrevId(), 0);

    // An id that is taken already: the dictionary's error, nothing added.
    c.SetLatestId(1);
    // The latest id is the one handed out next. Set back to 1, it meets the existing entry 1.
    EXPECT_THROW(c.AddEntry(kAction), engine::ArgumentException);
    EXPECT_EQ(c.EntryDict().Count(), 3);

    ActionEntryContainer damaged;
    damaged.AddEntry(kAction);
    // The only entry moves from key 0 to key 5 while the root id stays 0. A container with entries
    // but no root entry is an error, unlike an empty one, which gives null.
    damaged.EntryDict().Remove(0);
    damaged.EntryDict().Add(5, kAction);
    EXPECT_THROW(damaged.RootEntry(), engine::KeyNotFoundException);
}

TEST(ActionEntryContainer, ErrorsOfChildrenAndActions) {
    ActionEntryContainer c;
    ActionEntry& action = c.AddEntry(kAction);
    EXPECT_THROW(c.InsertChildEntryTo(kAction, action), engine::InvalidOperationException);
    EXPECT_EQ(c.EntryDict().Count(), 1);

    ActionEntry& block = c.AppendEntryTo(kBlock, action);
    // A block has children and no action of its own, so even an empty action is refused.
    EXPECT_THROW(block.SetPrimaryAction({}), engine::InvalidOperationException);
    EXPECT_FALSE(block.HasChild());
    ActionEntry& child = c.InsertChildEntryTo(kAction, block);
    EXPECT_TRUE(block.HasChild());
    EXPECT_EQ(child.ParentId(), block.Id());

    testsupport::LogCapture log;
    // The duplicate is reported but still added, hence {2, 2} below; the child has id 2 because
    // the action and the block took 0 and 1.
    block.AddChildId(child.Id());
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              std::vector<std::string>{"Entry with id: 2 already contained"});
    EXPECT_EQ(block.ChildEntryIds(), (std::vector<int>{2, 2}));
    // Takes out one occurrence, not every match, so the child is still linked once.
    block.RemoveChildId(2);
    EXPECT_EQ(block.ChildEntryIds(), std::vector<int>{2});
    EXPECT_EQ(block.GetChildEntries(c), std::vector<ActionEntry*>{&child});
}

TEST(ActionEntryContainer, RemovalRules) {
    // One removal from a freshly built graph. Only the entries worth checking are listed, each
    // with its links afterwards.
    struct Row {
        const char* name;
        int remove;
        std::vector<std::pair<int, std::string>> expected;
        int rootId;
    };
    // 0 (root, block {1 -> 2, 3}) -> 4 -> 5
    const auto build = [](ActionEntryContainer& c) {
        ActionEntry& root = c.AddEntry(kBlock);
        ActionEntry& a = c.InsertChildEntryTo(kAction, root);
        c.AppendEntryTo(kAction, a);
        // Fetches the block by id again for the second child, which starts a chain of its own
        // beside 1 -> 2.
        c.InsertChildEntryTo(kAction, *c.GetEntry(0));
        ActionEntry& n = c.AppendEntryTo(kAction, *c.GetEntry(0));
        c.AppendEntryTo(kAction, n);
    };
    // When the head of a child chain goes, its next entry becomes a child in its place but at the
    // end of the list: {1,3} turns into {3,2}. In the middle of a chain the neighbours are joined.
    // Removing a block also removes its children and what follows them, so 2 goes along with 1,
    // and the root's next entry becomes the new root.
    const Row rows[] = {
        {"head of the first child chain", 1, {{0, "-1>0>4^-1{3,2}"}, {2, "-1>2>-1^0{}"}}, 0},
        {"end of a child chain", 2, {{1, "-1>1>-1^0{}"}}, 0},
        {"middle of the root chain", 4, {{0, "-1>0>5^-1{1,3}"}, {5, "0>5>-1^-1{}"}}, 0},
        {"root block with its children",
         0,
         {{1, "gone"}, {2, "gone"}, {3, "gone"}, {4, "-1>4>5^-1{}"}},
         4},
    };
    for (const Row& row : rows) {
        // Each row starts from a new graph, so the ids are the same and no removal affects the
        // next row.
        ActionEntryContainer c;
        build(c);
        c.RemoveEntry(row.remove);
        EXPECT_EQ(c.GetEntry(row.remove), nullptr) << row.name;
        for (const auto& [id, links] : row.expected) {
            EXPECT_EQ(Links(c, id), links) << row.name << " entry " << id;
        }
        EXPECT_EQ(c.RootId(), row.rootId) << row.name;
    }

    // A root without a next entry frees its id for the next added entry, which becomes the root.
    ActionEntryContainer c;
    c.AddEntry(kAction);
    // Added without a link to the first, so the root has no next entry when it is removed, though
    // the container is not empty.
    c.AddEntry(kAction);
    c.RemoveEntry(0);
    EXPECT_EQ(c.AddEntry(kAction).Id(), 0);
    EXPECT_EQ(c.RootEntry()->Id(), 0);

    c.RemoveAllEntries();
    EXPECT_EQ(c.EntryDict().Count(), 0);
    // Clearing also resets the counter, so ids start from 0 again.
    EXPECT_EQ(c.LatestId(), 0);
}

TEST(ActionEntryContainer, RemovingAnEntryOfACycleEnds) {
    ActionEntryContainer c;
    ActionEntry& block = c.AddEntry(kBlock);
    ActionEntry& a = c.InsertChildEntryTo(kAction, block);
    ActionEntry& b = c.AppendEntryTo(kAction, a);
    b.SetNextId(a.Id()); // damaged: the child chain loops
    // A second loop: the block is listed as its own child, so the removal comes back to the entry
    // it started from.
    block.AddChildId(block.Id());
    // Following links blindly would never end here; the removal must cope with entries it has
    // already met.
    c.RemoveEntry(0);
    EXPECT_EQ(c.EntryDict().Count(), 0);
}

// Pointers to entries are trusted while Removals() is unchanged; assigning a graph over another
// frees every entry, whatever counts the two graphs had.
TEST(ActionEntryContainer, AssignmentCountsAsARemoval) {
    ActionEntryContainer c;
    c.AddEntry(kAction);
    ActionEntryContainer other;
    other.AddEntry(kBlock);
    // Read after both graphs are filled, each with one entry, so only the assignment can change
    // the value and the equal counts would not give it away.
    const std::uint64_t before = c.Removals();
    c = other;
    EXPECT_NE(c.Removals(), before);
    // Also confirms that the content came over: entry 0 has the same id in both graphs but another
    // type.
    EXPECT_EQ(c.GetEntry(0)->EntryType(), ActionEntryType::ParallelBlock);
    const std::uint64_t afterCopy = c.Removals();
    ActionEntryContainer moved;
    moved.AddEntry(kAction);
    // Move assignment replaces the entries just as copying does, so it must count too.
    c = std::move(moved);
    EXPECT_NE(c.Removals(), afterCopy);
    EXPECT_EQ(c.GetEntry(0)->EntryType(), ActionEntryType::Executable);
}

TEST(ActionEntryContainer, PersistedAsKeysAndValues) {
    ActionEntryContainer c;
    ActionEntry& block = c.AddEntry(kBlock);
    // Gives the child a setting besides its ids and links, so more than the graph's shape goes
    // through the file form.
    c.InsertChildEntryTo(kAction, block).SetEntryWrapMode(ActionEntry::ActionEntryWrapMode::Loop);
    const nlohmann::json data = engine::JsonArchive::Write(c);
    EXPECT_EQ(data["rootId"], 0);
    // The next free id is stored, not the highest in use: entries 0 and 1 exist. After loading,
    // new entries therefore do not collide with the old ones.
    EXPECT_EQ(data["latestId"], 2);
    // The dictionary is stored as two lists, where a key and its value share a position, so both
    // must have the same length.
    ASSERT_EQ(data["entryDict"]["keys"].size(), 2u);
    ASSERT_EQ(data["entryDict"]["values"].size(), 2u);

    ActionEntryContainer back;
    engine::JsonArchive::Read(data, back);
    ASSERT_NE(back.GetEntry(1), nullptr);
    EXPECT_EQ(*back.GetEntry(1), *c.GetEntry(1));
    // The child list is restored with the entry, so the graph can be followed again from the root.
    EXPECT_EQ(Links(back, 0), "-1>0>-1^-1{1}");
}

} // namespace
