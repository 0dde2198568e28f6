// The Java bridge as system code calls it: make a Java object of a class by name and call its
// methods, or call a class's static methods and read its static fields. Answers come back as
// C++ values (void, bool, int32/int64, float, double, std::string, JavaRef). Every failure of the
// Java side arrives as a JavaException, as a JNI bridge throws it. Main thread.
#pragma once

#include "platform/android/JavaClassRegistry.h"
#include "platform/android/JavaValue.h"

#include <string>
#include <string_view>

namespace android {

// A class by name, for static calls. Throws JavaException when the class does not exist.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string_view className);

    template <class R = void, class... A> R CallStatic(std::string_view method, A&&... args) const {
        return m_type->InvokeStatic(method, JavaArgs{JavaValue(std::forward<A>(args))...})
            .template As<R>();
    }
    template <class R> R GetStatic(std::string_view field) const {
        return m_type->StaticField(field).template As<R>();
    }
    const std::string& ClassName() const noexcept { return m_type->Name(); }

private:
    std::shared_ptr<const JavaClassDefinition> m_type;
};

// A reference to a Java object, made by its class's constructor or taken from an answer.
class AndroidJavaObject {
public:
    // `new className(args...)`; throws JavaException when the class or constructor is missing.
    template <class... A>
    explicit AndroidJavaObject(std::string_view className, A&&... args)
        : AndroidJavaObject(className, JavaArgs{JavaValue(std::forward<A>(args))...}) {}
    AndroidJavaObject(std::string_view className, JavaArgs args);
    // Wraps a reference from an answer; throws JavaException ("java.lang.NullPointerException")
    // for a null one.
    explicit AndroidJavaObject(JavaRef reference);

    template <class R = void, class... A> R Call(std::string_view method, A&&... args) const {
        return m_ref->Type()
            .Invoke(*m_ref, method, JavaArgs{JavaValue(std::forward<A>(args))...})
            .template As<R>();
    }
    // A static method of the object's class.
    template <class R = void, class... A> R CallStatic(std::string_view method, A&&... args) const {
        return m_ref->Type()
            .InvokeStatic(method, JavaArgs{JavaValue(std::forward<A>(args))...})
            .template As<R>();
    }
    template <class R> R GetStatic(std::string_view field) const {
        return m_ref->Type().StaticField(field).template As<R>();
    }

    const std::string& ClassName() const noexcept { return m_ref->ClassName(); }
    const JavaRef& Ref() const noexcept { return m_ref; }

private:
    JavaRef m_ref;
};

} // namespace android
