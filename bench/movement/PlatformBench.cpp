// 10,000 moving platforms in one scene (legs of 1.5 to 2.4 s, waits of 0.5 s, eased, a tenth of
// them spinning) against a baseline that moves 10,000 other transforms by the same formulas in a
// plain loop, with no tasks or components. Frames of the two sides are paired and interleaved,
// uncapped and paced at 60 frames per second. Reports the mean and median frame time of each
// side and the heap allocations per frame of the platforms' steady state (their task frames are
// made when they are enabled, before the measurement).
//
//   fg_platform_bench [platforms=10000] [frames=600]
#include "bench/common/AllocationCounter.h"
#include "bench/common/Samples.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/math/Mathf.h"
#include "src/movement/PlatformMover.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

float LegTime(int i) {
    return 1.5f + static_cast<float>(i % 10) * 0.1f;
}

void BuildPlatforms(int count) {
    for (int i = 0; i < count; ++i) {
        const Vector3 start(static_cast<float>(i % 100) * 3.0f, 0.0f,
                            static_cast<float>(i / 100) * 3.0f);
        ObjectPtr<GameObject> target = GameObject::Create("End");
        target->GetTransform().SetPosition(start + Vector3(0, 2, 1));
        target->GetTransform().SetRotation(Quaternion::AngleAxis(30.0f, Vector3::up));
        ObjectPtr<GameObject> platform = GameObject::Create("Platform");
        platform->GetTransform().SetPosition(start);
        platform->SetActive(false);
        ObjectPtr<PlatformMover> mover = platform->AddComponent<PlatformMover>();
        mover->targetTransform = ObjectPtr<Transform>(&target->GetTransform());
        for (PlatformMoverLocationDetails* end : {&mover->details.start, &mover->details.target}) {
            end->timeToNextTargetTime = LegTime(i);
            end->waitTime = 0.5f;
        }
        mover->details.spin.isSpinToTarget = i % 10 == 0;
        mover->details.spin.spinRevolutions = 1.0f;
        platform->SetActive(true);
    }
}

// The same legs computed in a loop: back and forth between two poses, waiting at each end.
struct DirectPlatforms {
    struct Platform {
        Transform* transform;
        Vector3 from, to;
        Quaternion fromRotation, toRotation;
        float legTime, t = 0.0f, wait = 0.0f;
        bool spin;
    };
    std::vector<Platform> platforms;

    explicit DirectPlatforms(int count) {
        for (int i = 0; i < count; ++i) {
            ObjectPtr<GameObject> go = GameObject::Create("Direct");
            const Vector3 start(static_cast<float>(i % 100) * 3.0f, 10.0f,
                                static_cast<float>(i / 100) * 3.0f);
            go->GetTransform().SetPosition(start);
            platforms.push_back({&go->GetTransform(), start, start + Vector3(0, 2, 1),
                                 Quaternion::identity, Quaternion::AngleAxis(30.0f, Vector3::up),
                                 LegTime(i), 0.0f, 0.0f, i % 10 == 0});
        }
    }
    void Step(float dt) {
        for (Platform& p : platforms) {
            if (p.wait > 0.0f) {
                p.wait -= dt;
                continue;
            }
            p.t += dt / p.legTime;
            const float e = PlatformMover::GetEasingFloat(MoverDetailsEasingType::EaseInOut, p.t);
            p.transform->SetPosition(Vector3::Lerp(p.from, p.to, Mathf::Clamp01(e)));
            p.transform->SetRotation(Quaternion::Lerp(p.fromRotation, p.toRotation, e));
            if (p.spin) {
                p.transform->Rotate(Vector3::up, 360.0f * Mathf::Clamp01(e));
            }
            if (p.t >= 1.0f) {
                p.t = 0.0f;
                p.wait = 0.5f;
                std::swap(p.from, p.to);
                std::swap(p.fromRotation, p.toRotation);
            }
        }
    }
};

void Run(const char* mode, bool paced, int frames, Player& player, DirectPlatforms& direct) {
    benchstats::Samples product, baseline;
    std::uint64_t allocations = 0;
    Clock::time_point tick = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        const bool productFirst = frame % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == productFirst) {
                benchalloc::StartCounting();
                const Clock::time_point start = Clock::now();
                player.Step(kFrame);
                const Clock::duration took = Clock::now() - start;
                allocations += benchalloc::StopCounting();
                product.Add(took);
            } else {
                const Clock::time_point start = Clock::now();
                direct.Step(kFrame);
                baseline.Add(Clock::now() - start);
            }
        }
        if (paced) {
            tick += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(tick);
        }
    }
    std::printf("%-9s platforms mean %8.1f us  median %8.1f us\n", mode, product.Mean(),
                product.Median());
    std::printf("%-9s direct    mean %8.1f us  median %8.1f us\n", mode, baseline.Mean(),
                baseline.Median());
    std::printf("%-9s ratio (medians) %.3f   platform allocations per frame %.3f\n", mode,
                product.Median() / baseline.Median(),
                static_cast<double>(allocations) / static_cast<double>(frames));
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    Player player;
    BuildPlatforms(count);
    DirectPlatforms direct(count);
    for (int i = 0; i < 10; ++i) {
        player.Step(kFrame);
        direct.Step(kFrame);
    }
    std::printf("%d platforms, %d frames per mode\n", count, frames);
    Run("uncapped", false, frames, player, direct);
    Run("60fps", true, frames, player, direct);
    return 0;
}
