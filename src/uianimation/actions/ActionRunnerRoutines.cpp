// The runner's routines: one record per started entry, stepped by a single task of the runner.
// A routine runs at once up to its first wait when it starts, then once per frame; its phases
// follow the play order of an entry (child chains, own action, hand-over, a looping block's
// replay). Records are never held across a call that may run game code: such a call may end
// every routine or add new ones, so the record is read again by index afterwards.
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "src/uianimation/actions/ActionRunner.h"

#include <algorithm>

namespace UIAnimation::Actions {

namespace {
// How far ahead of the walk the entry and action of a routine are fetched into the cache: a
// frame's walk touches every playing action once, and after the wait between frames those are
// rarely cached, so the loads of neighbouring routines are made to overlap.
constexpr std::size_t kLookahead = 8;
// The bytes of an action fetched: the engine object, the action's and a tween's settings.
constexpr std::size_t kActionBytes = 448;
constexpr std::size_t kCacheLine = 64;

void Prefetch(const void* address, std::size_t bytes) noexcept {
    const char* p = static_cast<const char*>(address);
    for (std::size_t offset = 0; offset < bytes; offset += kCacheLine) {
        __builtin_prefetch(p + offset);
    }
}
} // namespace

void ActionRunner::StartRoutine(int entryId, std::uint64_t scope, bool handOver) {
    const ActionEntry* entry = entryContainer.GetEntry(entryId);
    if (entry == nullptr) {
        return;
    }
    if (!m_driver.IsRunning()) {
        m_driver = StartTask(Drive());
        if (!m_driver.IsRunning()) {
            return; // the object cannot run tasks (logged)
        }
    }
    Routine routine;
    routine.entryId = entryId;
    routine.scope = scope;
    routine.ownStamp = entry->PreparedAt();
    routine.handOver = handOver;
    routine.waitFrame = engine::Time::FrameCount();
    m_routines.push_back(routine);
    AdvanceOrEnd(m_routines.size() - 1);
}

void ActionRunner::AdvanceOrEnd(std::size_t index) {
    const std::uint64_t epoch = m_epoch;
    try {
        Advance(index);
    } catch (...) {
        // As a task would: the error is logged and ends this routine only.
        engine::Log::CurrentException();
        if (Current(epoch) && m_routines[index].phase != Phase::Done) {
            End(index);
        }
    }
}

engine::Task ActionRunner::Drive() {
    do {
        co_await engine::NextFrame();
        StepRoutines();
    } while (!m_routines.empty());
}

void ActionRunner::StepRoutines() {
    const std::uint64_t epoch = m_epoch;
    const int frame = engine::Time::FrameCount();
    // Routines started during the walk have waited in this frame already and are passed over.
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        if (i + kLookahead < m_routines.size()) {
            const Routine& ahead = m_routines[i + kLookahead];
            if (ahead.phase == Phase::Stepping) {
                Prefetch(ahead.entry, sizeof(ActionEntry));
                Prefetch(ahead.lastAction, kActionBytes);
            }
        }
        const Routine& routine = m_routines[i];
        if (routine.phase == Phase::Done || routine.waitFrame >= frame) {
            continue;
        }
        AdvanceOrEnd(i);
        if (!Current(epoch)) {
            break; // ended, and perhaps a new pass started: its routines go on next frame
        }
    }
    if (m_endedRoutines > 0) {
        std::erase_if(m_routines, [](const Routine& r) { return r.phase == Phase::Done; });
        m_endedRoutines = 0;
    }
}

void ActionRunner::End(std::size_t index) noexcept {
    m_routines[index].phase = Phase::Done;
    ++m_endedRoutines;
}

void ActionRunner::WaitForNextFrame(std::size_t index) noexcept {
    m_routines[index].waitFrame = engine::Time::FrameCount();
}

bool ActionRunner::Finished(int entryId) {
    const ActionEntry* entry = entryContainer.GetEntry(entryId);
    if (entry == nullptr) {
        return true;
    }
    GraphDamage damage;
    const bool result = entryContainer.IsFinished(*entry, damage);
    Report(damage);
    return result;
}

void ActionRunner::Advance(std::size_t index) {
    const std::uint64_t epoch = m_epoch;
    while (true) {
        Routine& routine = m_routines[index];
        const int entryId = routine.entryId;
        const std::uint64_t scope = routine.scope;
        switch (routine.phase) {
        case Phase::Start: {
            // The child chains start side by side, each running at once up to its first wait.
            const ActionEntry* entry = entryContainer.GetEntry(entryId);
            if (entry == nullptr) {
                return End(index);
            }
            if (routine.childIndex >= entry->ChildEntryIds().size()) {
                // The entry is looked up again only when entries may have left the graph.
                routine.phase = Phase::Stepping;
                routine.removals = ~std::uint64_t{0};
                break;
            }
            const int childId = entry->ChildEntryIds()[routine.childIndex++];
            ActionEntry* child = entryContainer.GetEntry(childId);
            GraphDamage damage;
            if (child == nullptr) {
                damage.Note(GraphDamage::Kind::MissingEntry, entryId, childId);
            } else if (child->PreparedAt() <= routine.ownStamp) {
                // Not prepared with this block: the block itself or one around it.
                damage.Note(GraphDamage::Kind::Cycle, entryId, childId);
            } else if (!child->MarkStartedBy(routine.ownStamp)) {
                // Started once already: a second routine would step its actions twice a frame.
                damage.Note(GraphDamage::Kind::RepeatedChild, entryId, childId);
            } else {
                StartRoutine(childId, routine.ownStamp, true);
            }
            Report(damage);
            if (!Current(epoch)) {
                return;
            }
            break;
        }
        case Phase::Stepping: {
            if (routine.removals != entryContainer.Removals()) {
                routine.removals = entryContainer.Removals();
                routine.entry = entryContainer.GetEntry(entryId);
                if (routine.entry == nullptr) {
                    return End(index);
                }
            }
            IAction* action = routine.entry->PrimaryAction();
            const bool done = action == nullptr || action->IsDone();
            if (!Current(epoch)) {
                return;
            }
            if (done) {
                if (action != nullptr && !m_routines[index].stepped) {
                    CountDoneAtStart(entryId, *action);
                    if (!Current(epoch)) {
                        return;
                    }
                }
                m_routines[index].phase = Phase::Finish;
                break;
            }
            m_routines[index].stepped = true;
            m_routines[index].lastAction = action;
            action->OnStep(engine::Time::DeltaTime(), status == RunnerStatus::Pause);
            if (Current(epoch)) {
                WaitForNextFrame(index);
            }
            return;
        }
        case Phase::Finish: {
            const ActionEntry* entry = entryContainer.GetEntry(entryId);
            if (entry == nullptr) {
                return End(index);
            }
            const bool isBlock = entry->EntryType() == ActionEntryType::ParallelBlock;
            routine.loops =
                isBlock && entry->EntryWrapMode() == ActionEntry::ActionEntryWrapMode::Loop;
            if (routine.handOver && entry->HasNext()) {
                routine.phase = isBlock ? Phase::WaitBlock : Phase::HandOver;
            } else if (routine.loops) {
                routine.phase = Phase::WaitLoop;
            } else {
                return End(index);
            }
            break;
        }
        case Phase::WaitBlock: {
            const bool finished = Finished(entryId);
            if (!Current(epoch)) {
                return;
            }
            if (!finished) {
                return WaitForNextFrame(index);
            }
            m_routines[index].phase = Phase::HandOver;
            break;
        }
        case Phase::HandOver: {
            const ActionEntry* entry = entryContainer.GetEntry(entryId);
            if (entry == nullptr) {
                return End(index);
            }
            const int nextId = entry->NextId();
            ActionEntry* next = entryContainer.GetEntry(nextId);
            GraphDamage damage;
            if (next == nullptr) {
                damage.Note(GraphDamage::Kind::MissingEntry, entryId, nextId);
            } else if (next->PreparedAt() >= scope) {
                // Reached already in this pass: the chain loops back on itself.
                damage.Note(GraphDamage::Kind::Cycle, entryId, nextId);
            } else {
                entryContainer.PrepareEntry(*next, damage);
                if (Current(epoch)) {
                    StartRoutine(nextId, scope, true);
                }
            }
            Report(damage);
            if (!Current(epoch)) {
                return;
            }
            if (!m_routines[index].loops) {
                return End(index);
            }
            m_routines[index].phase = Phase::WaitLoop;
            break;
        }
        case Phase::WaitLoop: {
            // A looping block replays itself and its child chains, one frame after they were
            // all seen finished; the chain behind it was handed over once, in the first pass.
            const bool finished = Finished(entryId);
            if (!Current(epoch)) {
                return;
            }
            if (finished) {
                m_routines[index].phase = Phase::LoopDelay;
            }
            return WaitForNextFrame(index);
        }
        case Phase::LoopDelay: {
            ActionEntry* entry = entryContainer.GetEntry(entryId);
            if (entry == nullptr) {
                return End(index);
            }
            GraphDamage damage;
            entryContainer.TraverseFromEntry(*entry, false, damage,
                                             [](ActionEntry& reached) { reached.ResetAction(); });
            entry = entryContainer.GetEntry(entryId);
            if (entry != nullptr && Current(epoch)) {
                entryContainer.PrepareEntry(*entry, damage);
                if (Current(epoch)) {
                    StartRoutine(entryId, scope, false);
                }
            }
            Report(damage);
            if (Current(epoch)) {
                End(index);
            }
            return;
        }
        case Phase::Done:
            return;
        }
    }
}

} // namespace UIAnimation::Actions
