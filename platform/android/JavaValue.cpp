#include "platform/android/JavaValue.h"

namespace android {

std::string_view JavaValue::KindName() const noexcept {
    static constexpr std::string_view names[] = {"null",  "boolean", "int",    "long",
                                                 "float", "double",  "String", "Object"};
    return names[m_value.index()];
}

} // namespace android
