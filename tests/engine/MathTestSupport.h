// Tolerance checks shared by the maths tests.
#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <gtest/gtest.h>

namespace engine::test {

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two quaternions are the same rotation when they turn the three axes alike (q and -q included).
inline void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected,
                               float tolerance = 2e-5f) {
    for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward}) {
        SCOPED_TRACE(testing::Message() << "axis " << axis.x << "," << axis.y << "," << axis.z);
        ExpectNear(actual * axis, expected * axis, tolerance);
    }
}

} // namespace engine::test
