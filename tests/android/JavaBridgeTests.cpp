/*
 * Exercises the C++ to Java bridge against Java classes defined in C++. A JavaClassDefinition
 * describes a class by name, a ScopedJavaClass registers it for as long as that guard lives, and
 * AndroidJavaObject and AndroidJavaClass then reach it by the same name. The tests therefore
 * create the guard before the first call. They cover instance state, static members, the text of
 * errors, null answers, replaced registrations and runnables called from another thread.
 */
#include "platform/android/AndroidJavaObject.h"
#include "platform/android/JavaRunnable.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

using android::AndroidJavaClass;
using android::AndroidJavaObject;
using android::JavaArgs;
using android::JavaClassDefinition;
using android::JavaException;
using android::JavaInstance;
using android::JavaValue;
using android::ScopedJavaClass;

// A class with state: constructed with a start value, "add" adds its argument and answers the
// sum; statics answer text, null and a number.
JavaClassDefinition Counter() {
    JavaClassDefinition counter("org.example.Counter");
    // What the constructor returns becomes the instance's state, so a start value of 10 leaves an
    // integer 10 in State().
    counter.SetConstructor([](const JavaArgs& args) { return args.at(0).As<std::int32_t>(); })
        .AddMethod("add",
                   [](JavaInstance& self, const JavaArgs& args) {
                       // The cast is to a reference so that the addition changes the stored state;
                       // a copy would make every call start from the first value again.
                       int& total = std::any_cast<int&>(self.State());
                       total += args.at(0).As<std::int32_t>();
                       return JavaValue(total);
                   })
        .AddStaticMethod("name", [](const JavaArgs&) { return JavaValue("counter"); })
        .AddStaticMethod("nothing", [](const JavaArgs&) { return JavaValue(); })
        .AddStaticMethod("fail",
                         [](const JavaArgs&) -> JavaValue { throw std::runtime_error("boom"); })
        .AddStaticField("VERSION", JavaValue(std::int64_t{7}));
    return counter;
}

TEST(JavaBridgeTests, SdkManagerAnswersItsBillServerText) {
    // The answer depends on whether arguments arrived, so the expected text also proves that a
    // call without arguments passes an empty list.
    const ScopedJavaClass sdk(JavaClassDefinition("com.brevalta.bridge.SDKManager")
                                  .AddStaticMethod("GetBillServer", [](const JavaArgs& args) {
                                      return JavaValue(args.empty() ? "/info/qa.json"
                                                                    : "unexpected arguments");
                                  }));
    // The definition sets no constructor, yet an object can be made from it as long as no
    // arguments are given.
    const AndroidJavaObject plugin("com.brevalta.bridge.SDKManager");
    EXPECT_EQ(plugin.ClassName(), "com.brevalta.bridge.SDKManager");
    EXPECT_EQ(plugin.CallStatic<std::string>("GetBillServer"), "/info/qa.json");
    EXPECT_EQ(
        AndroidJavaClass("com.brevalta.bridge.SDKManager").CallStatic<std::string>("GetBillServer"),
        "/info/qa.json");
}

TEST(JavaBridgeTests, ObjectsKeepTheirOwnStateAndTheirClass) {
    // Held in an optional so the registration can end in the middle of the test while a and b live
    // on.
    std::optional<ScopedJavaClass> registered(std::in_place, Counter());
    const AndroidJavaObject a("org.example.Counter", 10);
    const AndroidJavaObject b("org.example.Counter", 100);
    EXPECT_EQ(a.Call<std::int32_t>("add", 5), 15);
    // The same call gives 15 and then 20 because the total is kept between calls; b counts from
    // its own 100.
    EXPECT_EQ(a.Call<std::int32_t>("add", 5), 20);
    EXPECT_EQ(b.Call<std::int32_t>("add", 1), 101);
    EXPECT_EQ(a.GetStatic<std::int64_t>("VERSION"), 7);

    // An object outlives its class's registration, as a loaded class outlives a lookup.
    registered.reset();
    EXPECT_THROW(AndroidJavaObject("org.example.Counter", 1), JavaException);
    // The state survived as well: 20 from before the reset, plus 1.
    EXPECT_EQ(a.Call<std::int32_t>("add", 1), 21);
}

TEST(JavaBridgeTests, FailuresOfTheJavaSideArriveAsJavaExceptions) {
    const ScopedJavaClass counter(Counter());
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // Each call is wrapped in a lambda so that it throws inside the loop's try block and not while
    // the table is built. Static and instance methods are looked up separately: "name" exists as a
    // static, but calling it on an instance reports no such method.
    const std::vector<Case> cases = {
        {"unregistered class", [] { AndroidJavaObject("com.brevalta.Missing"); },
         "java.lang.ClassNotFoundException: com.brevalta.Missing"},
        {"unregistered class, static call",
         [] { AndroidJavaClass("com.brevalta.Missing").CallStatic<std::string>("x"); },
         "java.lang.ClassNotFoundException: com.brevalta.Missing"},
        {"missing static method",
         [] { AndroidJavaClass("org.example.Counter").CallStatic<std::string>("GetBillServer"); },
         "java.lang.NoSuchMethodError: no static method \"GetBillServer\" in class "
         "org.example.Counter"},
        {"missing instance method",
         [] { AndroidJavaObject("org.example.Counter", 1).Call("reset"); },
         "java.lang.NoSuchMethodError: no method \"reset\""},
        {"static method called on an instance",
         [] { AndroidJavaObject("org.example.Counter", 1).Call<std::string>("name"); },
         "java.lang.NoSuchMethodError: no method \"name\""},
        {"missing field", [] { AndroidJavaClass("org.example.Counter").GetStatic<int>("X"); },
         "java.lang.NoSuchFieldError"},
        {"answer of another type",
         [] { AndroidJavaClass("org.example.Counter").CallStatic<std::int32_t>("name"); },
         "java.lang.ClassCastException: a String answer"},
        {"argument of another type",
         [] { AndroidJavaObject("org.example.Counter", 1).Call<std::int32_t>("add", "x"); },
         "java.lang.ClassCastException: a String answer"},
        {"exception inside the method",
         [] { AndroidJavaClass("org.example.Counter").CallStatic("fail"); },
         "java.lang.RuntimeException: boom"},
        {"null reference", [] { AndroidJavaObject(android::JavaRef{}); },
         "java.lang.NullPointerException"},
        {"arguments for a default constructor",
         [] {
             // Registered inside the lambda, so the class exists just for this case. It has no
             // constructor of its own, and the number in the expected message is the count of
             // arguments passed, here one.
             const ScopedJavaClass plain(JavaClassDefinition("org.example.Plain"));
             AndroidJavaObject("org.example.Plain", 3);
         },
         "java.lang.NoSuchMethodError: no constructor of org.example.Plain takes 1 arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Reached when the call returns normally; without it a case that stopped throwing
            // would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& error) {
            // A substring is enough, since several expected texts give just the start of the
            // message or the exception's class name.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(JavaBridgeTests, NullAnswersReadAsEmptyTextAndReplacedClassesAreRestored) {
    const ScopedJavaClass counter(Counter());
    EXPECT_EQ(AndroidJavaClass("org.example.Counter").CallStatic<std::string>("nothing"), "");
    {
        // A second registration under a taken name hides the first until the inner scope ends,
        // after which "name" answers "counter" again.
        const ScopedJavaClass replaced(
            JavaClassDefinition("org.example.Counter").AddStaticMethod("name", [](const JavaArgs&) {
                return JavaValue("replacement");
            }));
        EXPECT_EQ(AndroidJavaClass("org.example.Counter").CallStatic<std::string>("name"),
                  "replacement");
    }
    EXPECT_EQ(AndroidJavaClass("org.example.Counter").CallStatic<std::string>("name"), "counter");
}

} // namespace

TEST(JavaBridgeTests, RunnableProxyRunsItsCallableFromAnyThread) {
    // Atomic because the callable runs on the looper's thread as well as on this one.
    std::atomic<int> runs{0};
    const android::JavaRef runnable = android::MakeRunnable([&] { ++runs; });
    EXPECT_EQ(runnable->ClassName(), "java.lang.Runnable");

    // The Java side takes the reference as an argument and runs it on a thread of its own.
    const ScopedJavaClass looper(
        JavaClassDefinition("org.example.Looper").AddStaticMethod("post", [](const JavaArgs& args) {
            const auto task = args.at(0).As<android::JavaRef>();
            // The lambda copies the reference, so the new thread holds its own. Joining before the
            // answer means the run is finished when CallStatic returns, which keeps the count
            // below predictable.
            std::thread([task] { AndroidJavaObject(task).Call("run"); }).join();
            return JavaValue();
        }));
    AndroidJavaClass("org.example.Looper").CallStatic("post", runnable);
    AndroidJavaObject(runnable).Call("run");
    // One run came through the looper's thread and one from the direct call.
    EXPECT_EQ(runs, 2);
}
