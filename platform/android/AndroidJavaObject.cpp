/*
 * Resolves Java classes by name through the registry and makes objects that share one instance
 * holding class definition and state.
 */
#include "platform/android/AndroidJavaObject.h"

namespace android {

AndroidJavaClass::AndroidJavaClass(std::string_view className)
    : m_type(JavaClassRegistry::Require(className)) {}

AndroidJavaObject::AndroidJavaObject(std::string_view className, JavaArgs args) {
    std::shared_ptr<const JavaClassDefinition> type = JavaClassRegistry::Require(className);
    // Must run before the next line, which moves type away and leaves it null.
    std::any state = type->Construct(args);
    m_ref = std::make_shared<JavaInstance>(std::move(type), std::move(state));
}

AndroidJavaObject::AndroidJavaObject(JavaRef reference) : m_ref(std::move(reference)) {
    // Tests the member, because the parameter has been moved from.
    if (!m_ref) {
        throw JavaException("java.lang.NullPointerException: a null object reference");
    }
}

} // namespace android
