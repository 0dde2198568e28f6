/*
 * Checks a dictionary that holds its live pairs beside two public lists, keys and values, which
 * carry the pairs through storage. OnBeforeSerialize rewrites the lists from the live pairs, and
 * OnAfterDeserialize rebuilds the live pairs from the lists. Between those calls the two sides may
 * differ, and several tests make them differ on purpose to see which side a call reads and which
 * it writes. The other tests cover lookups, pair operations, views and copying on the live side.
 * Since hash order is not fixed, results with several pairs are compared through Contents or
 * unordered matchers.
 */
#include "platform/base/Errors.h"
#include "src/uianimation/utility/SerializableDictionary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KelvaraUISystem {
namespace {

using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;
using Dict = SerializableDictionary<int, std::string>;

// The live pairs, sorted by key, for comparisons independent of the hash order.
std::map<int, std::string> Contents(const Dict& dict) {
    std::map<int, std::string> result;
    for (const auto& [key, value] : dict)
        result.emplace(key, value);
    return result;
}

TEST(SerializableDictionaryTest, EmptyIsStoredAsTwoEmptyListsAndComesBackEmpty) {
    Dict dict;
    // Filled lists show that an empty dictionary still overwrites them instead of skipping the
    // write.
    dict.keys = {7, 8};
    dict.values = {"stale", "lists"};
    dict.OnBeforeSerialize();
    EXPECT_TRUE(dict.keys.empty());
    EXPECT_TRUE(dict.values.empty());

    // Both lists are empty here, so the rebuild has to drop this live pair; merging would leave a
    // count of 1.
    dict.Add(1, "A");
    dict.OnAfterDeserialize();
    EXPECT_EQ(dict.Count(), 0);
}

TEST(SerializableDictionaryTest, ListsBecomeThePairsAndKeepTheirContents) {
    Dict dict;
    dict.keys = {1, 2};
    dict.values = {"A", "B"};
    dict.OnAfterDeserialize();

    EXPECT_THAT(Contents(dict), ElementsAre(Pair(1, "A"), Pair(2, "B")));
    // The rebuild reads the lists without consuming them.
    EXPECT_THAT(dict.keys, ElementsAre(1, 2));
    EXPECT_THAT(dict.values, ElementsAre("A", "B"));
}

TEST(SerializableDictionaryTest, BeforeSerializeWritesASnapshotOfExactlyThePairs) {
    Dict dict;
    // Neither the old lengths nor their mismatch matter: 5 keys and 1 value both become 3 entries.
    dict.keys = {9, 9, 9, 9, 9};
    dict.values = {"old"};
    dict.Add(3, "C");
    dict.Add(1, "A");
    dict.Add(2, "B");
    dict.OnBeforeSerialize();

    // Assertions, because the loop below indexes values by the size of keys.
    ASSERT_EQ(dict.keys.size(), 3u);
    ASSERT_EQ(dict.values.size(), 3u);
    // The order within the lists is free; what must hold is that index i of both lists belongs to
    // the same pair.
    std::map<int, std::string> written;
    for (std::size_t i = 0; i < dict.keys.size(); ++i)
        written.emplace(dict.keys[i], dict.values[i]);
    EXPECT_EQ(written, Contents(dict));
    EXPECT_EQ(dict.Count(), 3);

    // The operations work on the live dictionary only; the snapshot stays as written.
    dict.Add(4, "D");
    dict.Remove(1);
    EXPECT_EQ(dict.keys.size(), 3u);
    EXPECT_THAT(dict.keys, testing::Contains(1));
}

TEST(SerializableDictionaryTest, SaveThenLoadGivesBackTheSamePairs) {
    Dict saved;
    // Keys run from -100 to 243 in steps of 7, so negative keys make the trip too.
    for (int i = 0; i < 50; ++i)
        saved.Add(i * 7 - 100, "value " + std::to_string(i));
    saved.OnBeforeSerialize();

    Dict loaded;
    loaded.keys = saved.keys;
    loaded.values = saved.values;
    loaded.OnAfterDeserialize();
    EXPECT_EQ(Contents(loaded), Contents(saved));
}

TEST(SerializableDictionaryTest, ReferenceValuesComeBackAsTheSameObjects) {
    // Entry has no equality operator of its own; the pairs compare the shared pointers, not the
    // ids.
    struct Entry {
        int id = 0;
    };
    SerializableDictionary<int, std::shared_ptr<Entry>> dict;
    auto entry = std::make_shared<Entry>();
    dict.Add(4, entry);
    dict.OnBeforeSerialize();
    dict.OnAfterDeserialize();
    ASSERT_EQ(dict.Count(), 1);
    EXPECT_EQ(dict.Item(4), entry);
    // Equality of reference values is identity: an equal-looking other object is another value.
    EXPECT_FALSE(dict.Contains({4, std::make_shared<Entry>()}));
    EXPECT_TRUE(dict.Contains({4, entry}));
}

TEST(SerializableDictionaryTest, MismatchedCountsFailAndLeaveTheDictionaryEmpty) {
    Dict dict;
    // This live pair shows that a failed rebuild does not fall back to the earlier contents.
    dict.Add(42, "live");
    dict.keys = {1, 2, 3};
    dict.values = {"A", "B"};
    try {
        dict.OnAfterDeserialize();
        FAIL() << "expected an error";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The count of keys doesn't match that of values");
    }
    EXPECT_EQ(dict.Count(), 0);
    EXPECT_FALSE(dict.ContainsKey(42));
    // The failure leaves the lists as they were given, 3 keys against 2 values.
    EXPECT_EQ(dict.keys.size(), 3u);
    EXPECT_EQ(dict.values.size(), 2u);
}

TEST(SerializableDictionaryTest, RepeatedKeyStopsTheRebuildAfterThePairsBeforeIt) {
    Dict dict;
    // Pairs 3 and 5 go in, the second 5 throws, and 6 is never reached. Unlike mismatched counts,
    // this failure leaves a partly filled dictionary.
    dict.keys = {3, 5, 5, 6};
    dict.values = {"C", "first", "second", "F"};
    EXPECT_THROW(dict.OnAfterDeserialize(), engine::ArgumentException);
    EXPECT_THAT(Contents(dict), ElementsAre(Pair(3, "C"), Pair(5, "first")));
}

TEST(SerializableDictionaryTest, ItemReadsWritesAndReportsAMissingKey) {
    Dict dict;
    dict.Item(1, "A");
    // The two-argument Item replaces the value of an existing key, where Add would throw.
    dict.Item(1, "B");
    EXPECT_EQ(dict.Count(), 1);
    EXPECT_EQ(dict.Item(1), "B");
    // On a non-const dictionary Item returns a reference into it, so appending changes the stored
    // value.
    dict.Item(1) += "!";
    EXPECT_EQ(std::as_const(dict).Item(1), "B!");

    try {
        (void)std::as_const(dict).Item(2);
        FAIL() << "expected an error";
    } catch (const engine::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "The given key '2' was not present in the dictionary.");
    }
    // The non-const read throws as well; it does not insert a default value the way operator[] of
    // std::map does.
    EXPECT_THROW(dict.Item(2), engine::KeyNotFoundException);
    EXPECT_FALSE(dict.ContainsKey(2));
}

TEST(SerializableDictionaryTest, AddOfAnExistingKeyFailsAndChangesNothing) {
    Dict dict;
    dict.Add(5, "kept");
    EXPECT_THROW(dict.Add(5, "other"), engine::ArgumentException);
    EXPECT_THROW(dict.Add({5, "pair"}), engine::ArgumentException);
    EXPECT_THAT(Contents(dict), ElementsAre(Pair(5, "kept")));
}

TEST(SerializableDictionaryTest, RemoveAndTryGetValue) {
    Dict dict;
    dict.Add(1, "A");
    EXPECT_FALSE(dict.Remove(2));
    // A miss overwrites the output argument with a default value, so callers cannot keep a
    // fallback in it.
    std::string value = "untouched?";
    EXPECT_FALSE(dict.TryGetValue(2, value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(dict.TryGetValue(1, value));
    EXPECT_EQ(value, "A");
    EXPECT_TRUE(dict.Remove(1));
    EXPECT_FALSE(dict.ContainsKey(1));
    EXPECT_FALSE(dict.Remove(1));
}

TEST(SerializableDictionaryTest, PairOperationsNeedTheKeyWithAnEqualValue) {
    Dict dict;
    EXPECT_FALSE(dict.IsReadOnly());
    dict.Add({1, "A"});
    dict.Add({2, "B"});

    // The two ways to miss: the key is there with another value, or the value is there under
    // another key.
    EXPECT_FALSE(dict.Contains({1, "other"}));
    EXPECT_FALSE(dict.Contains({3, "A"}));
    EXPECT_FALSE(dict.Remove({1, "other"}));
    EXPECT_FALSE(dict.Remove({3, "A"}));
    EXPECT_THAT(Contents(dict), ElementsAre(Pair(1, "A"), Pair(2, "B")));

    EXPECT_TRUE(dict.Contains({1, "A"}));
    EXPECT_TRUE(dict.Remove({1, "A"}));
    EXPECT_THAT(Contents(dict), ElementsAre(Pair(2, "B")));

    dict.Clear();
    EXPECT_EQ(dict.Count(), 0);
}

TEST(SerializableDictionaryTest, KeysAndValuesAreLiveViews) {
    Dict dict;
    dict.Add(1, "A");
    // Both views are taken while only key 1 exists, yet later show only key 2, so they read the
    // dictionary at the time of use.
    const auto keys = dict.Keys();
    const auto values = dict.Values();
    dict.Add(2, "B");
    dict.Remove(1);
    EXPECT_THAT(std::vector<int>(keys.begin(), keys.end()), ElementsAre(2));
    EXPECT_THAT(std::vector<std::string>(values.begin(), values.end()), ElementsAre("B"));

    // The rebuild replaces the live dictionary; a view taken before it follows the new one.
    dict.keys = {7, 8};
    dict.values = {"G", "H"};
    dict.OnAfterDeserialize();
    EXPECT_THAT(std::vector<int>(keys.begin(), keys.end()), UnorderedElementsAre(7, 8));
}

TEST(SerializableDictionaryTest, CopyToFillsFromTheStartIndexOrRefusesAsAWhole) {
    Dict dict;
    dict.Add(1, "A");
    dict.Add(2, "B");
    std::vector<Dict::Pair> array(4, {0, "empty"});

    // Two pairs from index 1 fill slots 1 and 2; slots 0 and 3 keep their filler.
    dict.CopyTo(array, 1);
    EXPECT_EQ(array[0], Dict::Pair(0, "empty"));
    EXPECT_EQ(array[3], Dict::Pair(0, "empty"));
    EXPECT_THAT((std::vector<Dict::Pair>{array[1], array[2]}),
                UnorderedElementsAre(Pair(1, "A"), Pair(2, "B")));

    std::vector<Dict::Pair> small(3, {0, "empty"});
    // Index 2 is valid, but two pairs need slots 2 and 3 of an array that ends at 2. Indexes
    // outside 0 to 3 raise the other exception. Every refusal comes before the first write, as the
    // check below confirms.
    EXPECT_THROW(dict.CopyTo(small, 2), engine::ArgumentException);
    EXPECT_THROW(dict.CopyTo(small, -1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(dict.CopyTo(small, 4), engine::ArgumentOutOfRangeException);
    EXPECT_THAT(small, testing::Each(Dict::Pair(0, "empty")));

    Dict empty;
    empty.CopyTo(small, 3); // nothing to copy behind the last element
}

} // namespace
} // namespace KelvaraUISystem
