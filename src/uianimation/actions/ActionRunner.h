// Plays an action graph placed on a scene object: every started entry gets a frame-stepped
// routine on this component that steps the entry's action once per frame with the scaled frame
// time, then hands over to the next entry; parallel blocks start their child chains side by side
// and may repeat. Counts the executable entries that have an action and raises
// OnFinishedAllActionsEvent when all of them have reported done. Window components and game logic
// start, pause, stop, abort and fast-forward it. Main thread only.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "platform/engine/serial/Archive.h"
#include "src/uianimation/actions/ActionEntryContainer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace UIAnimation::Actions {

class ActionRunner : public engine::Behaviour {
public:
    enum class RunnerStatus { Stop = 0, Play = 1, Pause = 2 };

    ActionRunner() = default;
    ~ActionRunner() override;

    const std::string& Description() const noexcept { return description; }
    void SetDescription(std::string value) { description = std::move(value); }
    ActionEntryContainer& EntryContainer() noexcept { return entryContainer; }
    // Replacing the graph ends the routines that play the old one.
    void SetEntryContainer(ActionEntryContainer container);
    RunnerStatus Status() const noexcept { return status; }
    bool FastforwardOnDisable() const noexcept { return fastforwardOnDisable; }
    void SetFastforwardOnDisable(bool value) noexcept { fastforwardOnDisable = value; }

    // Raised when every counted action has reported done in a pass, and by Abort.
    engine::Event<>& OnFinishedAllActionsEvent() noexcept { return m_onFinishedAllActions; }

    // Counts the executable entries with an action and subscribes to their done events (once).
    void Initialize();
    // Drops the subscriptions and initialises again (for a graph changed since).
    void ReInitialize();
    // Starts a pass from Stop, resumes from Pause; false on an inactive object or empty graph.
    bool Run();
    void Pause();
    // Ends every routine and resets every action.
    void Stop();
    // Ends every routine and raises the finished event; the actions stay where they are.
    void Abort();
    // Ends every routine, resets every action, then brings every reachable action to its end.
    void FastForward();

    int NumOfExecutableActionEntry() const noexcept { return numOfExecutableActionEntry; }
    int NumOfFinishedActionEntry() const noexcept { return numOfFinishedActionEntry; }
    bool IsInitialized() const noexcept { return isInitialized; }

    void Serialize(engine::Archive& ar) {
        ar.Field("description", description);
        ar.Field("entryContainer", entryContainer);
        ar.Field("fastforwardOnDisable", fastforwardOnDisable);
    }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Where a routine is: starting its child chains, stepping its action, waiting for its block
    // before handing over, waiting for a looping block to finish, the frame before its replay.
    enum class Phase : std::uint8_t {
        Start,
        Stepping,
        Finish,
        WaitBlock,
        HandOver,
        WaitLoop,
        LoopDelay,
        Done
    };
    // One started entry. It holds the entry's id, not the entry: an entry removed or a graph
    // replaced during play ends it. `scope` is the prepare count at which the pass (or block
    // iteration) holding the entry began; `handOver` is false for a looping block's replay. The
    // routines live side by side and one task steps them all, so a frame costs little more than
    // the actions' own steps.
    struct Routine {
        ActionEntry* entry = nullptr; // valid while `removals` matches the graph's
        // The action stepped last; only ever prefetched, never used, as it may be gone.
        const void* lastAction = nullptr;
        std::uint64_t removals = 0;
        std::uint64_t scope = 0;
        std::uint64_t ownStamp = 0; // the entry's prepare count when the routine began
        int entryId = ActionEntry::kNotExistId;
        int waitFrame = 0; // the frame in which it last waited
        std::uint32_t childIndex = 0;
        Phase phase = Phase::Start;
        bool handOver = true;
        bool loops = false;
        bool stepped = false; // the routine has stepped its action
    };

    // Adds a routine and runs it at once up to its first wait.
    void StartRoutine(int entryId, std::uint64_t scope, bool handOver);
    // Runs the routine at `index` from where it is until it waits for the next frame or ends.
    // Everything it calls may end every routine (Stop, Run from an event): it rereads the record
    // by index after each such call and gives up once the routines were ended.
    void Advance(std::size_t index);
    // Advance; an error is logged and ends this routine only.
    void AdvanceOrEnd(std::size_t index);
    // The task behind the routines: once per frame, with the other tasks, steps those waiting.
    engine::Task Drive();
    void StepRoutines();
    void End(std::size_t index) noexcept;
    void WaitForNextFrame(std::size_t index) noexcept;
    // Whether a block (or the chain the entry heads) has finished; an entry gone counts as done.
    bool Finished(int entryId);
    // Ends every routine of this runner (also those inside the current call stack).
    void StopRoutines();
    void ResetRunner();
    void OnExecutableActionEntryIsDone();
    // An action already done when its chain reaches it raises no done event of its own: it counts
    // for its entry as though it had, when that entry is counted.
    void CountDoneAtStart(int entryId, const IAction& action);
    void DropSubscriptions() noexcept;
    // Logs the first fault that a walk met in the graph, once per runner.
    void Report(const GraphDamage& damage);
    bool Current(std::uint64_t epoch) const noexcept { return epoch == m_epoch; }

    // Free text for the editor.
    std::string description;
    // The graph.
    ActionEntryContainer entryContainer;
    // Fast-forward instead of merely stopping when disabled while playing; default false.
    bool fastforwardOnDisable = false;

    engine::Event<> m_onFinishedAllActions;
    int numOfExecutableActionEntry = 0;
    int numOfFinishedActionEntry = 0;
    RunnerStatus status = RunnerStatus::Stop;
    bool isInitialized = false;

    // Done-event subscriptions made by Initialize, one per counted entry.
    struct Counted {
        int entryId;
        engine::ObjectPtr<IAction> action;
        engine::Event<>::SubscriptionId subscription;
    };
    std::vector<Counted> m_subscriptions;
    // Bumped whenever the routines are ended or the graph replaced: a routine of an older epoch
    // still on the call stack does nothing more.
    std::uint64_t m_epoch = 0;
    bool m_damageLogged = false;
    // Reused by ResetRunner for the ids in ascending order.
    std::vector<int> m_idScratch;
    // The routines in start order; ended ones leave at the end of the frame's walk.
    std::vector<Routine> m_routines;
    std::size_t m_endedRoutines = 0;
    engine::TaskRef m_driver;
};

} // namespace UIAnimation::Actions
