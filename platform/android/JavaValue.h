// A value crossing the Java bridge: null, a Java primitive (boolean, int, long, float, double), a
// string or an object reference. Arguments and answers of bridge calls are JavaValues; the typed
// call helpers of AndroidJavaObject convert them.
#pragma once

#include "platform/base/Errors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace android {

class JavaInstance;

// What the Java side throws back across the bridge (class not found, no such method, a failed
// conversion or an exception of the Java method itself). The message starts with the Java
// exception's class name, as a JNI bridge reports it.
class JavaException : public engine::Exception {
public:
    using engine::Exception::Exception;
};

// An object reference: shared, as Java references are; null when empty.
using JavaRef = std::shared_ptr<JavaInstance>;

class JavaValue {
public:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                                 std::string, JavaRef>;

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : m_value(v) {}
    JavaValue(std::int32_t v) : m_value(v) {}
    JavaValue(std::int64_t v) : m_value(v) {}
    JavaValue(float v) : m_value(v) {}
    JavaValue(double v) : m_value(v) {}
    JavaValue(std::string v) : m_value(std::move(v)) {}
    JavaValue(std::string_view v) : m_value(std::string(v)) {}
    JavaValue(const char* v) : m_value(std::string(v)) {}
    JavaValue(JavaRef v) {
        if (v)
            m_value = std::move(v);
    }

    bool IsNull() const noexcept { return std::holds_alternative<std::monostate>(m_value); }
    template <class T> bool Is() const noexcept { return std::holds_alternative<T>(m_value); }
    const Storage& Get() const noexcept { return m_value; }

    // The value as T; a null string reads as empty text and a null object as an empty reference.
    // Throws JavaException ("java.lang.ClassCastException: ...") when the value is of another kind.
    template <class T> T As() const;

    // "null", "boolean", "int", "long", "float", "double", "String" or "Object".
    std::string_view KindName() const noexcept;

private:
    Storage m_value;
};

using JavaArgs = std::vector<JavaValue>;

template <class T> T JavaValue::As() const {
    if constexpr (std::is_void_v<T>) {
        return;
    } else {
        if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, JavaRef>) {
            if (IsNull()) {
                return T{};
            }
        }
        if (const T* v = std::get_if<T>(&m_value)) {
            return *v;
        }
        throw JavaException("java.lang.ClassCastException: a " + std::string(KindName()) +
                            " answer cannot be read as the requested type");
    }
}

} // namespace android
