// The benchmark's baseline: the same characters on the same course, each frame making the
// queries the controller makes (overlaps per sphere and pass, closest points, push-back rays,
// the ground sweep, near/far/flush rays) straight on a Bullet collision world, with the
// character logic reduced to walking in circles. No engine objects, no components.
#pragma once

#include "bench/movement/BenchCourse.h"

#include <memory>

namespace bench_course {

class BulletBaseline {
public:
    BulletBaseline(const Course& course, int characters);
    ~BulletBaseline();
    void Step(float dt);
    Vector3 Position(int character) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace bench_course
