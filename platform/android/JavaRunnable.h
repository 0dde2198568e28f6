// A host callable handed to Java as a "java.lang.Runnable", as a JNI bridge's proxy objects do:
// the Java side (an activity's "runOnUiThread", say) keeps the reference and calls its "run"
// method, on whichever thread it chooses. The callable must be safe to run on that thread.
#pragma once

#include "platform/android/JavaValue.h"

#include <functional>
#include <string_view>

namespace android {

// The Java interface name the proxy answers to.
inline constexpr std::string_view kRunnableClass = "java.lang.Runnable";

// A new Runnable whose "run" calls run. Passing it as an argument passes the reference.
JavaRef MakeRunnable(std::function<void()> run);

} // namespace android
