/*
 * Moves field values to and from a JSON tree, one node per Archive. EnterField and Element make
 * child archives for a named field or a list element, and the typed methods then read or write the
 * child's node in the direction it inherited. Readers check the node's kind first and assign only
 * on success; otherwise they warn with the node's path and leave the caller's value as it was.
 * Children point to their parent by raw pointer, so a parent must outlive them.
 */
#include "platform/engine/serial/Archive.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/serial/SerialContext.h"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

using nlohmann::json;

namespace {

// The node is held as void*, so the header needs no JSON include; every access to it goes through
// this cast.
json& Node(void* node) {
    return *static_cast<json*>(node);
}

// JSON has no NaN or infinities; they travel as these texts so that no value is lost.
json FloatNode(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return value;
}

// Inverse of FloatNode. Integers are accepted as well as floats, but of texts only the three exact
// spellings; on false, out is untouched.
bool ReadFloating(const json& node, double& out) {
    if (node.is_number()) {
        out = node.get<double>();
        return true;
    }
    if (node.is_string()) {
        const auto& text = node.get_ref<const std::string&>();
        if (text == "NaN") {
            out = std::nan("");
            return true;
        }
        if (text == "Infinity") {
            out = INFINITY;
            return true;
        }
        if (text == "-Infinity") {
            out = -INFINITY;
            return true;
        }
    }
    return false;
}

// Packs an engine id into one JSON integer for in-process references.
std::uint64_t PackId(ObjectId id) noexcept {
    // Generation goes in the high half, index in the low: generation 2, index 5 packs to
    // 8589934597. Widening to 64 bits must come before the shift, since shifting a 32-bit value by
    // 32 is undefined.
    return (std::uint64_t{id.generation} << 32) | id.index;
}
ObjectId UnpackId(std::uint64_t packed) noexcept {
    return ObjectId{static_cast<std::uint32_t>(packed & 0xffffffffu),
                    static_cast<std::uint32_t>(packed >> 32)};
}

} // namespace

void Archive::Warn(std::string_view message) const {
    m_context->Warn(Path(), message);
}

// Collects the chain from this node up to the root, then prints it in reverse. Names are joined by
// dots and indices follow directly: element 2 of "items", field "size", gives "items[2].size". An
// archive with neither name nor index, such as the root, adds nothing.
std::string Archive::Path() const {
    std::vector<const Archive*> chain;
    for (const Archive* a = this; a != nullptr; a = a->m_parent) {
        chain.push_back(a);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Archive& a = **it;
        if (!a.m_name.empty()) {
            if (!path.empty()) {
                path += '.';
            }
            path += a.m_name;
        } else if (a.m_index != std::numeric_limits<std::size_t>::max()) {
            path += '[' + std::to_string(a.m_index) + ']';
        }
    }
    return path;
}

// False is possible only when reading, and means the field is absent or the node is no object. The
// child keeps name as a view, so the text behind it must outlive the child.
bool Archive::EnterField(std::string_view name, Archive& child) const {
    json& node = Node(m_node);
    json* target = nullptr;
    if (m_reading) {
        if (!node.is_object()) {
            return false;
        }
        auto it = node.find(name);
        if (it == node.end()) {
            return false;
        }
        target = &*it;
    } else {
        // Creates the key when missing. Reading uses find instead, so that looking up a field
        // never adds one.
        target = &node[std::string(name)];
    }
    // This assignment replaces the whole child, so the parent and name must be set after it.
    child = Archive(target, m_context, m_reading);
    child.m_parent = this;
    child.m_name = name;
    return true;
}

// Every field lookup in the empty object misses, so values stay as they are while nested records
// are still reached. The direction is fixed to reading because only a failed read leads here.
Archive Archive::EmptyRecord(std::string_view name) const {
    // Reading never changes its node, so one shared empty object serves every absent record.
    static json empty = json::object();
    Archive child(&empty, m_context, true);
    child.m_parent = this;
    child.m_name = name;
    return child;
}

// Uses at(), which throws on an index outside the list; callers take the bounds from ListSize or
// BeginList.
Archive Archive::Element(std::size_t index) const {
    Archive child(&Node(m_node).at(index), m_context, m_reading);
    child.m_parent = this;
    child.m_index = index;
    return child;
}

// When writing, the node becomes an object even before any field is added, so a record without
// fields is stored as {} and not as null. When reading, false makes Record skip both Serialize and
// the after-deserialisation hook.
bool Archive::BeginRecord() {
    json& node = Node(m_node);
    if (!m_reading) {
        if (!node.is_object()) {
            node = json::object();
        }
        return true;
    }
    if (!node.is_object()) {
        Warn("expected an object of fields; the record keeps its values");
        return false;
    }
    return true;
}

void Archive::CallHook(ISerializationCallbackReceiver& receiver, bool before) {
    try {
        if (before) {
            receiver.OnBeforeSerialize();
        } else {
            receiver.OnAfterDeserialize();
        }
    } catch (...) {
        Log::CurrentException();
    }
}

// Apart from real booleans only the integers 0 and 1 are taken; 2, 1.0 and the text "true" are
// refused with a warning.
bool Archive::Bool(bool& value) {
    json& node = Node(m_node);
    if (!m_reading) {
        node = value;
        return true;
    }
    if (node.is_boolean()) {
        value = node.get<bool>();
        return true;
    }
    // Hand-written data often says 0 / 1.
    if (node.is_number_integer() &&
        (node.get<std::int64_t>() == 0 || node.get<std::int64_t>() == 1)) {
        value = node.get<std::int64_t>() == 1;
        return true;
    }
    Warn("expected true or false; the field keeps its value");
    return false;
}

// The limits are those of the field's own type, passed in by Integer: for an 8-bit field 127 fits
// and 128 is refused.
bool Archive::Signed(std::int64_t& value, std::int64_t min, std::int64_t max) {
    json& node = Node(m_node);
    if (!m_reading) {
        node = value;
        return true;
    }
    bool inRange = false;
    std::int64_t read = 0;
    // Must be tested before is_number_integer, which is also true for unsigned numbers; a value
    // above the signed maximum would then wrap to a negative one. No check against min is needed,
    // as a signed type's minimum is below zero.
    if (node.is_number_unsigned()) {
        const auto u = node.get<std::uint64_t>();
        inRange = u <= static_cast<std::uint64_t>(max);
        read = static_cast<std::int64_t>(u);
    } else if (node.is_number_integer()) {
        read = node.get<std::int64_t>();
        inRange = read >= min && read <= max;
    } else if (node.is_number_float()) {
        const double d = node.get<double>();
        // Whole-valued floats are accepted, so 3.0 reads as 3, while 3.5 fails the trunc test.
        inRange =
            std::trunc(d) == d && d >= static_cast<double>(min) && d <= static_cast<double>(max);
        read = inRange ? static_cast<std::int64_t>(d) : 0;
    } else {
        Warn("expected an integer; the field keeps its value");
        return false;
    }
    if (!inRange) {
        Warn("the number " + node.dump() + " does not fit the field; the field keeps its value");
        return false;
    }
    value = read;
    return true;
}

// Same scheme as Signed with zero as the lower bound: an 8-bit field takes 255 and 2.0 but refuses
// 256, -1 and 2.5.
bool Archive::Unsigned(std::uint64_t& value, std::uint64_t max) {
    json& node = Node(m_node);
    if (!m_reading) {
        node = value;
        return true;
    }
    bool inRange = false;
    std::uint64_t read = 0;
    if (node.is_number_unsigned()) {
        read = node.get<std::uint64_t>();
        inRange = read <= max;
    } else if (node.is_number_integer()) {
        inRange = false; // negative: the unsigned kinds come out as number_unsigned
    } else if (node.is_number_float()) {
        const double d = node.get<double>();
        inRange = std::trunc(d) == d && d >= 0 && d <= static_cast<double>(max);
        read = inRange ? static_cast<std::uint64_t>(d) : 0;
    } else {
        Warn("expected an integer; the field keeps its value");
        return false;
    }
    if (!inRange) {
        Warn("the number " + node.dump() + " does not fit the field; the field keeps its value");
        return false;
    }
    value = read;
    return true;
}

// Goes through Double to share its texts and warning. Widening is exact, so a written float comes
// back unchanged: 0.1f is stored as about 0.10000000149011612 and narrows to the same float.
bool Archive::Float(float& value) {
    double wide = value;
    if (!Double(wide)) {
        return false;
    }
    value = static_cast<float>(wide);
    return true;
}

bool Archive::Double(double& value) {
    json& node = Node(m_node);
    if (!m_reading) {
        node = FloatNode(value);
        return true;
    }
    if (ReadFloating(node, value)) {
        return true;
    }
    Warn("expected a number; the field keeps its value");
    return false;
}

bool Archive::String(std::string& value) {
    json& node = Node(m_node);
    if (!m_reading) {
        node = value;
        return true;
    }
    if (!node.is_string()) {
        Warn("expected a text; the field keeps its value");
        return false;
    }
    value = node.get<std::string>();
    return true;
}

// The components must lie next to each other in memory in the order of names, because they are
// reached by index from the first one.
void Archive::Floats(float* components, const char* names, std::size_t n) {
    json& node = Node(m_node);
    if (!m_reading) {
        node = json::object();
        for (std::size_t i = 0; i < n; ++i) {
            node[std::string(1, names[i])] = FloatNode(components[i]);
        }
        return;
    }
    // Values are gathered here first, so one bad component leaves the whole field unchanged.
    // Reading {"x": 1, "z": 5} into (7, 8, 9) gives (1, 8, 5), but {"x": 1, "y": "a"} changes
    // nothing. The arrays hold four entries, so n must not exceed 4.
    double read[4] = {};
    bool present[4] = {};
    bool ok = true;
    if (node.is_object()) {
        for (std::size_t i = 0; i < n; ++i) {
            auto it = node.find(std::string(1, names[i]));
            if (it != node.end()) {
                present[i] = true;
                ok = ok && ReadFloating(*it, read[i]);
            }
        }
    } else if (node.is_array() && node.size() == n) {
        for (std::size_t i = 0; i < n; ++i) {
            present[i] = true;
            ok = ok && ReadFloating(node[i], read[i]);
        }
    } else {
        ok = false;
    }
    if (!ok) {
        Warn("expected an object of the components '" + std::string(names, n) + "' or a list of " +
             std::to_string(n) + " numbers; the field keeps its value");
        return;
    }
    // Components the data leaves out keep their values.
    for (std::size_t i = 0; i < n; ++i) {
        if (present[i]) {
            components[i] = static_cast<float>(read[i]);
        }
    }
}

bool Archive::Null() const {
    return Node(m_node).is_null();
}

void Archive::WriteNull() {
    Node(m_node) = nullptr;
}

bool Archive::ListSize(std::size_t& size) const {
    const json& node = Node(m_node);
    if (!node.is_array()) {
        Warn("expected a list; the field keeps its value");
        return false;
    }
    size = node.size();
    return true;
}

void Archive::BeginList(std::size_t size) {
    json& node = Node(m_node);
    node = json::array();
    // All elements are created up front as nulls. Element can then find each index, and the list
    // does not reallocate while its elements are being written.
    node.get_ref<json::array_t&>().resize(size);
}

// False means the data is no reference and the field keeps its value. True with a null object
// means the field is to be emptied, which covers both an explicit null and a reference that could
// not be resolved.
bool Archive::ReadReference(Object*& object) {
    const json& node = Node(m_node);
    object = nullptr;
    if (node.is_null()) {
        return true;
    }
    // Exactly one key is required, so an object naming both "ref" and "asset" is refused as
    // ambiguous.
    if (node.is_object() && node.size() == 1) {
        if (auto it = node.find("ref"); it != node.end() && it->is_number_integer()) {
            object = m_context->ResolveLocal(it->get<std::int64_t>());
            if (object == nullptr) {
                Warn("no object of the data has the local id " + it->dump() +
                     "; the field is left empty");
            }
            return true;
        }
        if (auto it = node.find("asset"); it != node.end() && it->is_string()) {
            object = m_context->ResolveAsset(it->get_ref<const std::string&>());
            if (object == nullptr) {
                Warn("the asset \"" + it->get<std::string>() +
                     "\" was not found; the field is left "
                     "empty");
            }
            return true;
        }
        if (auto it = node.find("instance"); it != node.end() && it->is_number_unsigned()) {
            // Engine ids mean something only inside the process that wrote them: a file must
            // not be able to point a field at an arbitrary live object.
            if (m_context->Scope() != ReferenceScope::Process) {
                Warn("a reference by engine id is only valid in an in-process copy; the field is "
                     "left empty");
                return true;
            }
            object = ObjectRegistry::Resolve(UnpackId(it->get<std::uint64_t>()));
            return true;
        }
    }
    Warn("expected null, {\"ref\": id} or {\"asset\": \"path\"}; the field keeps its value");
    return false;
}

// Tries the forms in order: local id, engine id, asset path. The local id comes first so that a
// reference between saved objects is resolved among the objects of the data on reading, not to the
// live original. Zero is a valid local id; a negative one means the object is not among those
// saved.
void Archive::WriteReference(const Object* object) {
    json& node = Node(m_node);
    if (object == nullptr) {
        node = nullptr;
        return;
    }
    if (const std::int64_t local = m_context->LocalIdOf(*object); local >= 0) {
        node = json{{"ref", local}};
        return;
    }
    // In Process scope any other object is written by engine id, so asset naming is reached only
    // in the other scopes.
    if (m_context->Scope() == ReferenceScope::Process) {
        node = json{{"instance", PackId(object->Id())}};
        return;
    }
    const std::string path = m_context->NameAsset(*object);
    if (!path.empty()) {
        node = json{{"asset", path}};
        return;
    }
    Warn("refers to '" + object->GetName() +
         "', which is neither in the saved objects nor a resource; written as empty");
    node = nullptr;
}

} // namespace engine
