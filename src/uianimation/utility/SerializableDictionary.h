// A hash dictionary that survives the engine's serialiser, which stores plain fields and lists but
// no dictionaries. At run time every operation works on the live hash map; in the persisted data it
// is the two parallel lists `keys` and `values`, converted by the engine's before-serialisation and
// after-deserialisation hooks. The action graph keeps its entries by id in one; game logic may use
// it for dictionaries of its own (the operations are virtual so that it can specialise them).
#pragma once

#include "platform/base/Errors.h"
#include "platform/engine/serial/Archive.h"
#include "platform/engine/serial/SerializationCallbacks.h"

#include <concepts>
#include <cstddef>
#include <fmt/format.h>
#include <functional>
#include <ranges>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace KelvaraUISystem {

/// A key compares by its type's own equality and hashes by its std::hash.
template <typename TKey>
concept DictionaryKey = std::equality_comparable<TKey> && requires(const TKey& key) {
    { std::hash<TKey>{}(key) } -> std::convertible_to<std::size_t>;
};

template <DictionaryKey TKey, typename TValue>
requires std::equality_comparable<TValue> && std::default_initializable<TValue>
class SerializableDictionary : public engine::ISerializationCallbackReceiver {
public:
    using Map = std::unordered_map<TKey, TValue>;
    /// A key with its value, as Add, Contains, Remove and CopyTo take them.
    using Pair = std::pair<TKey, TValue>;
    /// Live views: they follow every later change of the dictionary.
    using KeyCollection = std::ranges::keys_view<std::ranges::ref_view<const Map>>;
    using ValueCollection = std::ranges::values_view<std::ranges::ref_view<const Map>>;
    using const_iterator = typename Map::const_iterator;

    /// Persisted. The keys as the last before-serialisation hook wrote them, or as the loaded data
    /// filled them for the after-deserialisation hook. The operations never touch it.
    std::vector<TKey> keys;
    /// Persisted. values[i] belongs to keys[i]; same snapshot rules as keys.
    std::vector<TValue> values;

    SerializableDictionary() = default;
    SerializableDictionary(const SerializableDictionary&) = default;
    SerializableDictionary(SerializableDictionary&&) noexcept = default;
    SerializableDictionary& operator=(const SerializableDictionary&) = default;
    SerializableDictionary& operator=(SerializableDictionary&&) noexcept = default;
    virtual ~SerializableDictionary() = default;

    /// The persisted fields, for the engine's serialiser (it calls the hooks around this).
    void Serialize(engine::Archive& ar) {
        ar.Field("keys", keys);
        ar.Field("values", values);
    }

    /// The value under key; engine::KeyNotFoundException when the key is not there.
    virtual const TValue& Item(const TKey& key) const {
        const auto it = dictionary.find(key);
        if (it == dictionary.end())
            throw engine::KeyNotFoundException(KeyNotFoundMessage(key));
        return it->second;
    }
    virtual TValue& Item(const TKey& key) {
        const auto it = dictionary.find(key);
        if (it == dictionary.end())
            throw engine::KeyNotFoundException(KeyNotFoundMessage(key));
        return it->second;
    }
    /// Stores value under key, adding the key or replacing its value.
    virtual void Item(const TKey& key, TValue value) {
        dictionary.insert_or_assign(key, std::move(value));
    }

    virtual KeyCollection Keys() const { return std::views::keys(std::views::all(dictionary)); }
    virtual ValueCollection Values() const {
        return std::views::values(std::views::all(dictionary));
    }

    virtual bool ContainsKey(const TKey& key) const { return dictionary.contains(key); }

    /// The value under key, or null; one lookup, for hot paths.
    TValue* Find(const TKey& key) {
        const auto it = dictionary.find(key);
        return it == dictionary.end() ? nullptr : &it->second;
    }
    const TValue* Find(const TKey& key) const {
        const auto it = dictionary.find(key);
        return it == dictionary.end() ? nullptr : &it->second;
    }

    /// Adds the pair; engine::ArgumentException, changing nothing, when the key is there already.
    virtual void Add(const TKey& key, TValue value) { AddToLive(key, std::move(value)); }

    /// True when the key was there and is now removed with its value.
    virtual bool Remove(const TKey& key) { return dictionary.erase(key) != 0; }

    /// True and the value under key; else false and a default-made value.
    virtual bool TryGetValue(const TKey& key, TValue& value) const {
        const auto it = dictionary.find(key);
        if (it == dictionary.end()) {
            value = TValue{};
            return false;
        }
        value = it->second;
        return true;
    }

    virtual int Count() const { return static_cast<int>(dictionary.size()); }
    virtual bool IsReadOnly() const { return false; }

    virtual void Add(const Pair& item) { AddToLive(item.first, item.second); }

    virtual void Clear() { dictionary.clear(); }

    /// Whether the key is there with an equal value.
    virtual bool Contains(const Pair& item) const {
        const auto it = dictionary.find(item.first);
        return it != dictionary.end() && it->second == item.second;
    }

    /// Copies every pair, in enumeration order, into array from arrayIndex on.
    /// engine::ArgumentOutOfRangeException when arrayIndex is negative or past the array's end,
    /// engine::ArgumentException when the pairs do not fit behind it; nothing is copied then.
    virtual void CopyTo(std::span<Pair> array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size())
            throw engine::ArgumentOutOfRangeException(
                "arrayIndex", "Index was out of range. Must be non-negative and less than or "
                              "equal to the size of the collection.");
        if (array.size() - static_cast<std::size_t>(arrayIndex) < dictionary.size())
            throw engine::ArgumentException("Destination array is not long enough to copy all the "
                                            "items in the collection. Check array index and "
                                            "length.");
        std::size_t i = static_cast<std::size_t>(arrayIndex);
        for (const auto& [key, value] : dictionary)
            array[i++] = Pair(key, value);
    }

    /// Removes the pair only when the key is there with an equal value; true when it did.
    virtual bool Remove(const Pair& item) {
        const auto it = dictionary.find(item.first);
        if (it == dictionary.end() || !(it->second == item.second))
            return false;
        dictionary.erase(it);
        return true;
    }

    /// Enumerates the pairs of the live dictionary (range-for over the dictionary).
    const_iterator begin() const { return dictionary.begin(); }
    const_iterator end() const { return dictionary.end(); }

    /// Engine hook, before it writes the persisted fields (scene save, object copy): the lists
    /// become a snapshot of the live dictionary, which stays as it is.
    void OnBeforeSerialize() override {
        keys.clear();
        values.clear();
        keys.reserve(dictionary.size());
        values.reserve(dictionary.size());
        for (const auto& [key, value] : dictionary) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    /// Engine hook, after it has filled the persisted fields (scene load, object copy): rebuilds
    /// the live dictionary from the lists in list order. The dictionary is emptied before any test,
    /// so that bad lists leave it empty (different lengths) or holding the pairs before the first
    /// repeated key; the error goes on to the engine. The lists are left as they are.
    void OnAfterDeserialize() override {
        dictionary = Map{};
        if (keys.size() != values.size())
            throw engine::InvalidOperationException(
                "The count of keys doesn't match that of values");
        for (std::size_t i = 0; i < keys.size(); ++i)
            AddToLive(keys[i], values[i]);
    }

private:
    void AddToLive(const TKey& key, TValue value) {
        // try_emplace leaves value untouched when the key exists, so a failed Add changes nothing.
        if (!dictionary.try_emplace(key, std::move(value)).second)
            throw engine::ArgumentException(DuplicateKeyMessage(key));
    }

    static std::string KeyNotFoundMessage(const TKey& key) {
        if constexpr (fmt::is_formattable<TKey>::value)
            return fmt::format("The given key '{}' was not present in the dictionary.", key);
        else
            return "The given key was not present in the dictionary.";
    }

    static std::string DuplicateKeyMessage(const TKey& key) {
        if constexpr (fmt::is_formattable<TKey>::value)
            return fmt::format("An item with the same key has already been added. Key: {}", key);
        else
            return "An item with the same key has already been added.";
    }

    /// Not persisted: the live dictionary every operation works on.
    Map dictionary;
};

} // namespace KelvaraUISystem
