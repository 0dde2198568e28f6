// The headless stand-in for the Java side of the Android application: Java classes are defined
// in C++ (constructor, static and instance methods, static fields) and registered by their Java
// name; the bridge (AndroidJavaObject, AndroidJavaClass) finds them there as a JNI bridge finds
// classes in the application. Tests and the demo register what the system calls.
#pragma once

#include "platform/android/JavaValue.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace android {

class JavaClassDefinition;

// One live Java object: its class and the state its constructor made.
class JavaInstance {
public:
    JavaInstance(std::shared_ptr<const JavaClassDefinition> type, std::any state)
        : m_type(std::move(type)), m_state(std::move(state)) {}
    const JavaClassDefinition& Type() const noexcept { return *m_type; }
    const std::string& ClassName() const noexcept;
    // The state made by the class's constructor (empty for the default constructor).
    std::any& State() noexcept { return m_state; }

private:
    std::shared_ptr<const JavaClassDefinition> m_type;
    std::any m_state;
};

// A Java class as the stand-in knows it. Methods are found by name alone (no overloads). A class
// without a constructor of its own has Java's default one, which takes no arguments.
class JavaClassDefinition {
public:
    using Constructor = std::function<std::any(const JavaArgs& args)>;
    using StaticMethod = std::function<JavaValue(const JavaArgs& args)>;
    using Method = std::function<JavaValue(JavaInstance& self, const JavaArgs& args)>;

    explicit JavaClassDefinition(std::string name) : m_name(std::move(name)) {}

    JavaClassDefinition& SetConstructor(Constructor constructor);
    JavaClassDefinition& AddStaticMethod(std::string name, StaticMethod method);
    JavaClassDefinition& AddMethod(std::string name, Method method);
    JavaClassDefinition& AddStaticField(std::string name, JavaValue value);

    const std::string& Name() const noexcept { return m_name; }

    // Bridge side: each throws JavaException when the member is missing ("java.lang.
    // NoSuchMethodError", "java.lang.NoSuchFieldError"); what a method throws other than a
    // JavaException comes back as "java.lang.RuntimeException: <message>".
    std::any Construct(const JavaArgs& args) const;
    JavaValue InvokeStatic(std::string_view method, const JavaArgs& args) const;
    JavaValue Invoke(JavaInstance& self, std::string_view method, const JavaArgs& args) const;
    JavaValue StaticField(std::string_view field) const;

private:
    std::string m_name;
    Constructor m_constructor;
    std::map<std::string, StaticMethod, std::less<>> m_staticMethods;
    std::map<std::string, Method, std::less<>> m_methods;
    std::map<std::string, JavaValue, std::less<>> m_staticFields;
};

// The classes of the running application, by Java name ("com.example.Foo"). Thread-safe; objects
// already made keep their class when it is unregistered or replaced.
class JavaClassRegistry {
public:
    // Registers a class, replacing one of the same name.
    static void Register(JavaClassDefinition definition);
    static void Unregister(std::string_view name);
    // The class, or throws JavaException "java.lang.ClassNotFoundException: <name>".
    static std::shared_ptr<const JavaClassDefinition> Require(std::string_view name);
    static bool Contains(std::string_view name);
};

// Registers a class for the life of a scope (tests), restoring what was there before.
class ScopedJavaClass {
public:
    explicit ScopedJavaClass(JavaClassDefinition definition);
    ~ScopedJavaClass();
    ScopedJavaClass(const ScopedJavaClass&) = delete;
    ScopedJavaClass& operator=(const ScopedJavaClass&) = delete;

private:
    std::string m_name;
    std::shared_ptr<const JavaClassDefinition> m_previous;
};

} // namespace android
