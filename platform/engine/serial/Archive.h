// The field visitor of the serialiser. A serialisable component or plain record lists its
// persisted fields once, in `void Serialize(engine::Archive& ar)`, with `ar.Field("name", m_name)`;
// the same list serves writing and reading. The scene/template reader and writer, the template
// copy and the data-asset loader drive it (see SerialContext.h and JsonArchive.h).
//
// Supported field types: bool; signed and unsigned integers of any width; float and double;
// std::string; enumerations (stored as their integer value); Vector2/3/4, Quaternion, Color and
// LayerMask; std::optional and std::vector of any supported type; nested records (any type with a
// Serialize member); ObjectPtr<T> references to scene objects, components and assets.
//
// Reading keeps a field's current value (its default) when the data has no field of that name or
// holds a value of another kind, which is reported as a warning naming the field. Fields in the
// data that no Serialize lists are ignored.
#pragma once

#include "platform/engine/LayerMask.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"
#include "platform/engine/serial/SerializationCallbacks.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Archive;
class Object;
class SerialContext;

// A type whose persisted fields the serialiser can visit.
template <class T>
concept SerialRecord = requires(T& record, Archive& ar) {
    record.Serialize(ar);
};

namespace detail {
template <class T> struct IsObjectPtr : std::false_type {};
template <class T> struct IsObjectPtr<ObjectPtr<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using Element = T; };
template <class> inline constexpr bool kUnsupported = false;
} // namespace detail

class Archive {
public:
    bool IsReading() const noexcept { return m_reading; }
    bool IsWriting() const noexcept { return !m_reading; }
    SerialContext& Context() const noexcept { return *m_context; }

    // Writes the field, or reads it when the data has it (see the header comment).
    template <class T> void Field(std::string_view name, T& value) {
        Archive child;
        if (EnterField(name, child)) {
            child.Value(value);
        } else if constexpr (SerialRecord<T>) {
            // A nested record the data leaves out keeps its values, but still gets its
            // after-deserialisation hook (and its nested records theirs), as on every load.
            Archive empty = EmptyRecord(name);
            empty.Record(value);
        }
    }

    // Reads or writes this archive's own node as a value of type T.
    template <class T> void Value(T& value);

    // Logs a warning about this node: "<source>: <path>: <message>".
    void Warn(std::string_view message) const;
    // The node's path inside the data ("fields.list[2].package"), for messages.
    std::string Path() const;

    // Record support: runs the before-serialisation hook (writing) or the after-deserialisation
    // hook (reading) around the record's Serialize. A hook that throws is logged and the rest of
    // the data is still read or written, as for the engine's other hooks.
    template <class T> void Record(T& record);

private:
    friend class JsonArchive;
    Archive() = default;
    Archive(void* node, SerialContext* context, bool reading) noexcept
        : m_node(node), m_context(context), m_reading(reading) {}

    bool EnterField(std::string_view name, Archive& child) const;
    // Reading: an archive on an empty record, standing for a field the data leaves out.
    Archive EmptyRecord(std::string_view name) const;
    Archive Element(std::size_t index) const;
    bool BeginRecord();
    static void CallHook(ISerializationCallbackReceiver& receiver, bool before);

    // Scalars: on reading they return true and set the value only when the data held one.
    bool Bool(bool& value);
    bool Signed(std::int64_t& value, std::int64_t min, std::int64_t max);
    bool Unsigned(std::uint64_t& value, std::uint64_t max);
    bool Float(float& value);
    bool Double(double& value);
    bool String(std::string& value);
    // n float components named by the letters of `names` ("xyz", "rgba").
    void Floats(float* components, const char* names, std::size_t n);
    bool Null() const;
    void WriteNull();
    // Lists: the element count of the data's list (false when the node is no list).
    bool ListSize(std::size_t& size) const;
    void BeginList(std::size_t size);
    // References: on reading, `object` is what the data names (null for none).
    bool ReadReference(Object*& object);
    void WriteReference(const Object* object);

    template <class T> void Integer(T& value);
    template <class T> void List(std::vector<T>& list);
    template <class T> void Optional(std::optional<T>& value);
    template <class T> void Reference(ObjectPtr<T>& ref);

    void* m_node = nullptr; // the JSON node this archive reads or writes
    SerialContext* m_context = nullptr;
    const Archive* m_parent = nullptr;
    std::string_view m_name;
    std::size_t m_index = std::numeric_limits<std::size_t>::max();
    bool m_reading = false;
};

// ---- templates ----

template <class T> void Archive::Value(T& value) {
    using V = std::remove_cv_t<T>;
    if constexpr (std::same_as<V, bool>) {
        Bool(value);
    } else if constexpr (std::is_enum_v<V>) {
        auto raw = static_cast<std::underlying_type_t<V>>(value);
        Integer(raw);
        value = static_cast<V>(raw);
    } else if constexpr (std::integral<V>) {
        Integer(value);
    } else if constexpr (std::same_as<V, float>) {
        Float(value);
    } else if constexpr (std::same_as<V, double>) {
        Double(value);
    } else if constexpr (std::same_as<V, std::string>) {
        String(value);
    } else if constexpr (std::same_as<V, Vector2>) {
        Floats(&value.x, "xy", 2);
    } else if constexpr (std::same_as<V, Vector3>) {
        Floats(&value.x, "xyz", 3);
    } else if constexpr (std::same_as<V, Vector4>) {
        Floats(&value.x, "xyzw", 4);
    } else if constexpr (std::same_as<V, Quaternion>) {
        Floats(&value.x, "xyzw", 4);
    } else if constexpr (std::same_as<V, Color>) {
        Floats(&value.r, "rgba", 4);
    } else if constexpr (std::same_as<V, LayerMask>) {
        std::uint32_t bits = value.Value();
        Integer(bits);
        value = LayerMask(bits);
    } else if constexpr (detail::IsObjectPtr<V>::value) {
        Reference(value);
    } else if constexpr (detail::IsVector<V>::value) {
        List(value);
    } else if constexpr (detail::IsOptional<V>::value) {
        Optional(value);
    } else if constexpr (SerialRecord<V>) {
        Record(value);
    } else {
        static_assert(detail::kUnsupported<V>, "this field type cannot be serialised");
    }
}

template <class T> void Archive::Integer(T& value) {
    if constexpr (std::is_signed_v<T>) {
        std::int64_t wide = value;
        if (Signed(wide, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) {
            value = static_cast<T>(wide);
        }
    } else {
        std::uint64_t wide = value;
        if (Unsigned(wide, std::numeric_limits<T>::max())) {
            value = static_cast<T>(wide);
        }
    }
}

template <class T> void Archive::List(std::vector<T>& list) {
    if (m_reading) {
        std::size_t size = 0;
        if (!ListSize(size)) {
            return;
        }
        // The data replaces the whole list; elements start from their defaults.
        std::vector<T> read(size);
        for (std::size_t i = 0; i < size; ++i) {
            Archive element = Element(i);
            if constexpr (std::same_as<T, bool>) {
                bool flag = false;
                element.Value(flag);
                read[i] = flag;
            } else {
                element.Value(read[i]);
            }
        }
        list = std::move(read);
        return;
    }
    BeginList(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        Archive element = Element(i);
        if constexpr (std::same_as<T, bool>) {
            bool flag = list[i];
            element.Value(flag);
        } else {
            element.Value(list[i]);
        }
    }
}

template <class T> void Archive::Optional(std::optional<T>& value) {
    if (m_reading) {
        if (Null()) {
            value.reset();
            return;
        }
        T read = value.value_or(T{});
        Value(read);
        value = std::move(read);
        return;
    }
    if (value) {
        Value(*value);
    } else {
        WriteNull();
    }
}

template <class T> void Archive::Reference(ObjectPtr<T>& ref) {
    if (!m_reading) {
        WriteReference(ref.Get());
        return;
    }
    Object* object = nullptr;
    if (!ReadReference(object)) {
        return;
    }
    if (object == nullptr) {
        ref = nullptr;
        return;
    }
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) {
        Warn("the referenced object is not of the field's type; the field is left empty");
    }
    ref = ObjectPtr<T>(typed);
}

template <class T> void Archive::Record(T& record) {
    constexpr bool kHooks = std::derived_from<T, ISerializationCallbackReceiver>;
    if (m_reading) {
        if (!BeginRecord()) {
            return;
        }
        record.Serialize(*this);
        if constexpr (kHooks) {
            CallHook(record, false);
        }
        return;
    }
    if constexpr (kHooks) {
        CallHook(record, true);
    }
    BeginRecord();
    record.Serialize(*this);
}

} // namespace engine
