// The order in which tasks resume, checked against a plain model of it: every frame, walk all
// live tasks in start order and resume those whose wait is over. The scheduler keeps frame waits
// in a list and timed waits in a queue; whatever the tasks do to each other while they resume
// (stop one another, start new ones that reuse freed slots), it must give the model's order.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kSeeds = 4000;
constexpr int kFirstTasks = 6;
constexpr int kMaxTasks = 40;
constexpr int kMaxFrames = 30;

struct Step {
    enum class Act { None, Stop, Start } act = Act::None;
    int target = 0;       // Stop: the task id to stop (not the task itself)
    bool timed = false;   // the wait after the step: WaitForSeconds, else NextFrame
    float seconds = 0.0f; // timed: the wait's length
};
using Script = std::vector<Step>;

// What resumed: in that frame, that task made that step.
struct Entry {
    int frame;
    int task;
    std::size_t step;
    bool operator==(const Entry&) const = default;
};

std::string Describe(const std::vector<Entry>& entries) {
    std::string text;
    for (const Entry& e : entries) {
        text += std::to_string(e.frame) + ":" + std::to_string(e.task) + "." +
                std::to_string(e.step) + " ";
    }
    return text;
}

// Scripts for every task id a run may start. A script's first step does nothing but wait, so a
// task started from inside another one never acts on a third task while both are running.
std::vector<Script> MakeScripts(std::mt19937& rng) {
    std::uniform_int_distribution<int> length(1, 6);
    std::uniform_int_distribution<int> act(0, 9);
    std::uniform_int_distribution<int> target(0, kMaxTasks - 1);
    std::uniform_int_distribution<int> tenths(0, 8);
    std::vector<Script> scripts(kMaxTasks);
    for (Script& script : scripts) {
        script.resize(static_cast<std::size_t>(length(rng)));
        for (std::size_t i = 0; i < script.size(); ++i) {
            Step& step = script[i];
            const int a = act(rng);
            if (i > 0) {
                step.act = a < 3 ? Step::Act::Stop : a < 6 ? Step::Act::Start : Step::Act::None;
            }
            step.target = target(rng);
            step.timed = act(rng) < 6;
            step.seconds = 0.1f * static_cast<float>(tenths(rng));
        }
    }
    return scripts;
}

class Host : public Behaviour {};

// One seed's run: the scheduler's tasks and the model, each appending what resumed.
struct OrderRun {
    std::vector<Script> scripts;
    ObjectPtr<Host> host;

    std::vector<Entry> real;
    std::vector<TaskRef> refs = std::vector<TaskRef>(kMaxTasks);
    int realNext = 0;

    struct ModelTask {
        bool live = false;
        std::size_t step = 0;
        int waitFrame = 0;
        bool timed = false;
        double due = 0.0;
    };
    std::vector<Entry> model;
    std::vector<ModelTask> tasks;

    // ---- the scheduler ----
    static Task Run(OrderRun& run, int id) {
        const Script& script = run.scripts[static_cast<std::size_t>(id)];
        for (std::size_t i = 0; i < script.size(); ++i) {
            run.real.push_back({Time::FrameCount(), id, i});
            const Step& step = script[i];
            if (step.act == Step::Act::Stop && step.target != id) {
                run.host->StopTask(run.refs[static_cast<std::size_t>(step.target)]);
            } else if (step.act == Step::Act::Start) {
                run.StartReal();
            }
            if (step.timed) {
                co_await WaitForSeconds(step.seconds);
            } else {
                co_await NextFrame();
            }
        }
    }
    void StartReal() {
        if (realNext < kMaxTasks) {
            const int id = realNext++;
            refs[static_cast<std::size_t>(id)] = host->StartTask(Run(*this, id));
        }
    }

    // ---- the model ----
    void StartModel() {
        if (tasks.size() < static_cast<std::size_t>(kMaxTasks)) {
            tasks.push_back({});
            tasks.back().live = true;
            MakeModelStep(static_cast<int>(tasks.size() - 1));
        }
    }
    void MakeModelStep(int id) {
        const std::size_t index = tasks[static_cast<std::size_t>(id)].step;
        const Step& step = scripts[static_cast<std::size_t>(id)][index];
        model.push_back({Time::FrameCount(), id, index});
        if (step.act == Step::Act::Stop && step.target != id &&
            static_cast<std::size_t>(step.target) < tasks.size()) {
            tasks[static_cast<std::size_t>(step.target)].live = false;
        } else if (step.act == Step::Act::Start) {
            StartModel();
        }
        ModelTask& task = tasks[static_cast<std::size_t>(id)]; // StartModel may have grown tasks
        task.waitFrame = Time::FrameCount();
        task.timed = step.timed;
        task.due = Time::ElapsedTimeAsDouble() + static_cast<double>(step.seconds);
    }
    void ModelFrame() {
        const int frame = Time::FrameCount();
        const double now = Time::ElapsedTimeAsDouble();
        // Tasks started during the walk began their wait in this frame: never ready in it.
        for (std::size_t id = 0; id < tasks.size(); ++id) {
            ModelTask& task = tasks[id];
            if (!task.live || frame <= task.waitFrame || (task.timed && now < task.due)) {
                continue;
            }
            if (++task.step == scripts[id].size()) {
                task.live = false;
            } else {
                MakeModelStep(static_cast<int>(id));
            }
        }
    }
    bool ModelIdle() const {
        for (const ModelTask& task : tasks) {
            if (task.live) {
                return false;
            }
        }
        return true;
    }
};

TEST(TaskOrder, ResumesAsThePerFrameModelDoesWhateverTasksDoToEachOther) {
    Player player;
    auto host = GameObject::Create<Host>("Host")->GetComponent<Host>();
    const float frameTimes[] = {0.1f, 0.25f, 0.3f};
    int differing = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
        OrderRun run;
        run.scripts = MakeScripts(rng);
        run.host = host;
        for (int i = 0; i < kFirstTasks; ++i) {
            run.StartReal();
            run.StartModel();
        }
        std::uniform_int_distribution<std::size_t> pick(0, std::size(frameTimes) - 1);
        for (int frame = 0; frame < kMaxFrames && !run.ModelIdle(); ++frame) {
            player.Step(frameTimes[pick(rng)]);
            run.ModelFrame();
        }
        host->StopAllTasks();
        if (run.real != run.model && ++differing <= 3) {
            ADD_FAILURE() << "seed " << seed << "\nscheduler: " << Describe(run.real)
                          << "\nmodel:     " << Describe(run.model);
        }
    }
    EXPECT_EQ(differing, 0) << "of " << kSeeds << " seeds";
}

} // namespace
