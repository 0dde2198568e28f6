#include "platform/android/JavaClassRegistry.h"

#include <mutex>
#include <utility>

namespace android {
namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::shared_ptr<const JavaClassDefinition>, std::less<>>& Classes() {
    static std::map<std::string, std::shared_ptr<const JavaClassDefinition>, std::less<>> classes;
    return classes;
}

// Runs a stand-in member so that only JavaExceptions cross the bridge, as on a device.
template <class F> auto Guarded(F&& call) -> decltype(call()) {
    try {
        return call();
    } catch (const JavaException&) {
        throw;
    } catch (const std::exception& error) {
        throw JavaException(std::string("java.lang.RuntimeException: ") + error.what());
    }
}

} // namespace

const std::string& JavaInstance::ClassName() const noexcept {
    return m_type->Name();
}

JavaClassDefinition& JavaClassDefinition::SetConstructor(Constructor constructor) {
    m_constructor = std::move(constructor);
    return *this;
}

JavaClassDefinition& JavaClassDefinition::AddStaticMethod(std::string name, StaticMethod method) {
    m_staticMethods.insert_or_assign(std::move(name), std::move(method));
    return *this;
}

JavaClassDefinition& JavaClassDefinition::AddMethod(std::string name, Method method) {
    m_methods.insert_or_assign(std::move(name), std::move(method));
    return *this;
}

JavaClassDefinition& JavaClassDefinition::AddStaticField(std::string name, JavaValue value) {
    m_staticFields.insert_or_assign(std::move(name), std::move(value));
    return *this;
}

std::any JavaClassDefinition::Construct(const JavaArgs& args) const {
    if (!m_constructor) {
        if (!args.empty()) {
            throw JavaException("java.lang.NoSuchMethodError: no constructor of " + m_name +
                                " takes " + std::to_string(args.size()) + " arguments");
        }
        return {};
    }
    return Guarded([&] { return m_constructor(args); });
}

JavaValue JavaClassDefinition::InvokeStatic(std::string_view method, const JavaArgs& args) const {
    const auto found = m_staticMethods.find(method);
    if (found == m_staticMethods.end()) {
        throw JavaException("java.lang.NoSuchMethodError: no static method \"" +
                            std::string(method) + "\" in class " + m_name);
    }
    return Guarded([&] { return found->second(args); });
}

JavaValue JavaClassDefinition::Invoke(JavaInstance& self, std::string_view method,
                                      const JavaArgs& args) const {
    const auto found = m_methods.find(method);
    if (found == m_methods.end()) {
        throw JavaException("java.lang.NoSuchMethodError: no method \"" + std::string(method) +
                            "\" in class " + m_name);
    }
    return Guarded([&] { return found->second(self, args); });
}

JavaValue JavaClassDefinition::StaticField(std::string_view field) const {
    const auto found = m_staticFields.find(field);
    if (found == m_staticFields.end()) {
        throw JavaException("java.lang.NoSuchFieldError: no static field \"" + std::string(field) +
                            "\" in class " + m_name);
    }
    return found->second;
}

void JavaClassRegistry::Register(JavaClassDefinition definition) {
    auto shared = std::make_shared<const JavaClassDefinition>(std::move(definition));
    std::lock_guard lock(RegistryMutex());
    Classes().insert_or_assign(shared->Name(), std::move(shared));
}

void JavaClassRegistry::Unregister(std::string_view name) {
    std::lock_guard lock(RegistryMutex());
    if (const auto found = Classes().find(name); found != Classes().end()) {
        Classes().erase(found);
    }
}

std::shared_ptr<const JavaClassDefinition> JavaClassRegistry::Require(std::string_view name) {
    std::lock_guard lock(RegistryMutex());
    const auto found = Classes().find(name);
    if (found == Classes().end()) {
        throw JavaException("java.lang.ClassNotFoundException: " + std::string(name));
    }
    return found->second;
}

bool JavaClassRegistry::Contains(std::string_view name) {
    std::lock_guard lock(RegistryMutex());
    return Classes().find(name) != Classes().end();
}

ScopedJavaClass::ScopedJavaClass(JavaClassDefinition definition) : m_name(definition.Name()) {
    if (JavaClassRegistry::Contains(m_name)) {
        m_previous = JavaClassRegistry::Require(m_name);
    }
    JavaClassRegistry::Register(std::move(definition));
}

ScopedJavaClass::~ScopedJavaClass() {
    if (m_previous) {
        JavaClassRegistry::Register(*m_previous);
    } else {
        JavaClassRegistry::Unregister(m_name);
    }
}

} // namespace android
