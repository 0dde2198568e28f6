// The course both sides of the character benchmark run on: a grid of ground boxes, ramps among
// them and the characters' start places, generated the same way for each side.
#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <vector>

namespace bench_course {

using engine::Quaternion;
using engine::Vector3;

struct Box {
    Vector3 center;
    Vector3 size;
    Quaternion rotation;
};

struct Course {
    std::vector<Box> boxes;      // ground tiles, then ramps
    std::vector<Vector3> starts; // one per character, on the tiles
};

inline constexpr float kTile = 2.0f;
inline constexpr int kColumns = 40, kRows = 25; // 1,000 tiles of 2 x 2, top at y = 0
inline constexpr int kRamps = 50;
inline constexpr float kTurnPerFrame = 0.75f; // degrees: the characters walk in circles

inline Course MakeCourse(int characters) {
    Course course;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            course.boxes.push_back({Vector3(column * kTile + 1.0f, -0.5f, row * kTile + 1.0f),
                                    Vector3(kTile, 1.0f, kTile), Quaternion::identity});
        }
    }
    // 30 degree ramps rising out of the ground here and there.
    for (int i = 0; i < kRamps; ++i) {
        const float x = 4.0f + static_cast<float>((i * 7) % kColumns) * kTile;
        const float z = 4.0f + static_cast<float>((i * 11) % kRows) * kTile;
        course.boxes.push_back({Vector3(x, -0.4f, z), Vector3(3.0f, 1.0f, 2.0f),
                                Quaternion::AngleAxis(30.0f, Vector3::forward)});
    }
    // Each walks a circle of radius about 5 to its right (+x) from its start: the starts leave
    // room for it on the course.
    for (int i = 0; i < characters; ++i) {
        const float x = 1.3f + static_cast<float>(i % 33) * kTile;
        const float z = 6.0f + static_cast<float>((i / 33) % 31) * 1.25f;
        course.starts.emplace_back(x, 0.0f, z);
    }
    return course;
}

} // namespace bench_course
