// 1,000 characters (controller, driver, scripted input, capsule) walking in circles over 1,000
// ground boxes and 50 ramps, against a baseline making the same Bullet queries directly
// (BulletBaseline.h). Frames of the two sides are paired and interleaved in one run, both
// uncapped (back to back) and paced at 60 frames per second (the player's way: work, then
// sleep to the next tick). Reports the mean and median frame time of each side, the ratio, the
// time per character and the heap allocations per frame of the product's steady state. First, a
// case of its own: the ground probe's sweep over a triangle mesh against Bullet's
// (MeshSweepCase.h).
//
//   fg_character_bench [characters=1000] [frames=300]
#include "bench/common/AllocationCounter.h"
#include "bench/common/Samples.h"
#include "bench/movement/BenchCourse.h"
#include "bench/movement/BulletBaseline.h"
#include "bench/movement/MeshSweepCase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Player.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "src/movement/CharacterInput.h"
#include "src/movement/CustomController.h"
#include "src/movement/TesselPlayerMachine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace engine;
using bench_course::Course;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Turns the character a little every frame and keeps it walking.
class CircleWalker : public Behaviour {
public:
    ObjectPtr<CharacterInput> input;

protected:
    void Update() override {
        input->Current.move = Vector3(0, 0, 1);
        input->Current.mouse = Vector2(bench_course::kTurnPerFrame, 0.0f);
    }
};

void BuildProduct(const Course& course) {
    LayerMask::SetLayerName(31, "TempCast");
    for (const bench_course::Box& box : course.boxes) {
        ObjectPtr<GameObject> go = GameObject::Create("Ground");
        go->SetLayer(20);
        go->GetTransform().SetPosition(box.center);
        go->GetTransform().SetRotation(box.rotation);
        go->AddComponent<physics::BoxCollider>()->SetSize(box.size);
    }
    for (const Vector3& start : course.starts) {
        ObjectPtr<GameObject> go = GameObject::Create("Character");
        go->GetTransform().SetPosition(start);
        auto capsule = go->AddComponent<physics::CapsuleCollider>();
        capsule->SetCenter(Vector3(0, 1, 0));
        auto input = go->AddComponent<CharacterInput>();
        go->AddComponent<CircleWalker>()->input = input;
        go->AddComponent<CustomController>();
        go->AddComponent<TesselPlayerMachine>();
    }
}

void Run(const char* mode, bool paced, int characters, int frames, Player& player,
         bench_course::BulletBaseline& baseline) {
    benchstats::Samples product, direct;
    std::uint64_t allocations = 0;
    Clock::time_point tick = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        // Alternate which side goes first so neither always runs on the warmer cache.
        const bool productFirst = frame % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == productFirst) {
                benchalloc::StartCounting();
                const Clock::time_point start = Clock::now();
                player.Step(kFrame);
                const Clock::duration took = Clock::now() - start;
                const std::uint64_t made = benchalloc::StopCounting();
                product.Add(took);
                if (made > 0 && std::getenv("FG_BENCH_TRACE") != nullptr) {
                    std::printf("frame %d: %llu allocations\n", frame,
                                static_cast<unsigned long long>(made));
                }
                allocations += made;
            } else {
                const Clock::time_point start = Clock::now();
                baseline.Step(kFrame);
                direct.Add(Clock::now() - start);
            }
        }
        if (paced) {
            tick += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(tick);
        }
    }
    std::printf("%-9s product mean %8.1f us  median %8.1f us  (%.2f us/character)\n", mode,
                product.Mean(), product.Median(), product.Median() / characters);
    std::printf("%-9s bullet  mean %8.1f us  median %8.1f us  (%.2f us/character)\n", mode,
                direct.Mean(), direct.Median(), direct.Median() / characters);
    std::printf("%-9s ratio (medians) %.3f   product allocations per frame %.3f\n", mode,
                product.Median() / direct.Median(),
                static_cast<double>(allocations) / static_cast<double>(frames));
}

} // namespace

int main(int argc, char** argv) {
    const int characters = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    const Course course = bench_course::MakeCourse(characters);
    Player player;
    bench_course::RunMeshSweepCase(1000, frames);
    BuildProduct(course);
    bench_course::BulletBaseline baseline(course, characters);
    for (int i = 0; i < 30; ++i) { // Starts, then the walkers reach their circles
        player.Step(kFrame);
        baseline.Step(kFrame);
    }
    std::printf("%d characters, %zu boxes (%d ramps), %d frames per mode\n", characters,
                course.boxes.size(), bench_course::kRamps, frames);
    Run("uncapped", false, characters, frames, player, baseline);
    Run("60fps", true, characters, frames, player, baseline);
    // A sanity line: both sides keep their characters on the course.
    const auto objects = Object::FindObjectsOfType<TesselPlayerMachine>();
    std::printf("first character at y %.3f (product), %.3f (bullet)\n",
                objects.front()->GetTransform().GetPosition().y, baseline.Position(0).y);
    return 0;
}
