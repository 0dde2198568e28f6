#include "platform/android/JavaRunnable.h"

#include "platform/android/JavaClassRegistry.h"

#include <memory>

namespace android {
namespace {

// The proxy class lives outside the registry: it is the bridge's own, not the application's.
std::shared_ptr<const JavaClassDefinition> RunnableProxyClass() {
    static const auto type = [] {
        auto definition = std::make_shared<JavaClassDefinition>(std::string(kRunnableClass));
        definition->AddMethod("run", [](JavaInstance& self, const JavaArgs&) {
            std::any_cast<const std::function<void()>&>(self.State())();
            return JavaValue();
        });
        return std::shared_ptr<const JavaClassDefinition>(std::move(definition));
    }();
    return type;
}

} // namespace

JavaRef MakeRunnable(std::function<void()> run) {
    return std::make_shared<JavaInstance>(RunnableProxyClass(), std::move(run));
}

} // namespace android
