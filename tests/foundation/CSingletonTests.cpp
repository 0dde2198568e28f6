/*
 * Checks two ways of holding one object per type: CSingleton builds the instance at first use and
 * then returns that same one, while CSingletonBase only hands back the shared pointer last stored
 * in it. Instances outlive the test that made them, so each test works on a type that no other
 * test here touches.
 */
#include "src/foundation/CSingleton.h"
#include "src/foundation/CSingletonBase.h"

#include <gtest/gtest.h>
#include <stdexcept>

using UnityGMClient::Network::Utility::CSingleton;
using UnityGMClient::Network::Utility::CSingletonBase;

namespace {

class PrivateService : public CSingleton<PrivateService> {
public:
    int Value() const { return m_value; }

private:
    // The constructor is private, so the template that builds the instance needs this access.
    friend class CSingleton<PrivateService>;
    PrivateService() : m_value(42) {}
    int m_value;
};

// Fails on its first construction only.
class FlakyService : public CSingleton<FlakyService> {
public:
    // Counted before the throw, so the failed attempt is included and the retry brings it to 2.
    static inline int s_attempts = 0;
    FlakyService() {
        if (++s_attempts == 1) {
            throw std::runtime_error("first construction fails");
        }
    }
};

struct OtherService {
    int m_id = 7;
};

} // namespace

TEST(CSingletonTests, PrivateConstructorIsUsedAndInstanceIsStable) {
    PrivateService& first = CSingleton<PrivateService>::Singleton();
    EXPECT_EQ(first.Value(), 42);
    EXPECT_EQ(&first, &PrivateService::Singleton());
}

TEST(CSingletonTests, FailedConstructionPassesErrorAndNextCallRetries) {
    EXPECT_THROW(CSingleton<FlakyService>::Singleton(), std::runtime_error);
    FlakyService& made = CSingleton<FlakyService>::Singleton();
    EXPECT_EQ(FlakyService::s_attempts, 2);
    EXPECT_EQ(&made, &CSingleton<FlakyService>::Singleton());
    EXPECT_EQ(FlakyService::s_attempts, 2);
}

TEST(CSingletonTests, TypeWithoutBaseGetsItsOwnInstance) {
    OtherService& a = CSingleton<OtherService>::Singleton();
    a.m_id = 9;
    // A newly built object would show 7 again.
    EXPECT_EQ(CSingleton<OtherService>::Singleton().m_id, 9);
}

TEST(CSingletonBaseTests, SlotHoldsWhatWasSetAndNothingBefore) {
    // Being local to this test, the type has a slot nobody else can have filled, which the null
    // check below relies on.
    struct Slot {
        int m_value = 0;
    };
    EXPECT_EQ(CSingletonBase<Slot>::Singleton(), nullptr);
    auto value = std::make_shared<Slot>();
    value->m_value = 3;
    CSingletonBase<Slot>::Singleton(value);
    EXPECT_EQ(CSingletonBase<Slot>::Singleton(), value);
    CSingletonBase<Slot>::Singleton(nullptr);
    EXPECT_EQ(CSingletonBase<Slot>::Singleton(), nullptr);
}
