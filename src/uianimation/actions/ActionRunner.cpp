/*
 * Controls passes over the graph: starting, pausing, ending and counting them. Initialize
 * subscribes to the actions' done events, Run prepares the root and starts its routine, and each
 * done report adds to a count that closes the pass when it reaches the total. That total is fixed
 * when Initialize runs, so a changed graph needs ReInitialize before its actions are counted. The
 * methods that cut a pass short go through StopRoutines, which also raises the epoch that tells a
 * routine still on the call stack to give up.
 */
#include "src/uianimation/actions/ActionRunner.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <string>
#include <utility>

namespace UIAnimation::Actions {

ActionRunner::~ActionRunner() {
    DropSubscriptions();
}

void ActionRunner::Awake() {
    Initialize();
}

void ActionRunner::OnDisable() {
    if (fastforwardOnDisable && status == RunnerStatus::Play) {
        FastForward();
    } else {
        StopRoutines();
    }
}

void ActionRunner::OnDestroy() {
    DropSubscriptions();
    ++m_epoch;
    m_routines.clear();
}

void ActionRunner::SetEntryContainer(ActionEntryContainer container) {
    // Routines cache entry pointers into the old graph, so they end before it is overwritten.
    // Counts and subscriptions still stem from the old graph until ReInitialize.
    StopRoutines();
    entryContainer = std::move(container);
}

void ActionRunner::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    status = RunnerStatus::Stop;
    numOfExecutableActionEntry = 0;
    numOfFinishedActionEntry = 0;
    m_idScratch.clear();
    // The const overload matters: the other EntryDict counts as a removal and would make cached
    // entry pointers look stale.
    for (const auto& [id, entry] : std::as_const(entryContainer).EntryDict()) {
        m_idScratch.push_back(id);
    }
    // CountDoneAtStart uses a binary search on the subscriptions, so they must be made in
    // ascending id order.
    std::sort(m_idScratch.begin(), m_idScratch.end());
    for (const int id : m_idScratch) {
        const ActionEntry* entry = entryContainer.GetEntry(id);
        if (entry == nullptr || entry->EntryType() != ActionEntryType::Executable ||
            entry->PrimaryAction() == nullptr) {
            continue;
        }
        ++numOfExecutableActionEntry;
        const engine::ObjectPtr<ActionRunner> self(this);
        const auto subscription = entry->PrimaryAction()->OnActionDone().Subscribe([self] {
            // A destroyed runner is never called back.
            if (ActionRunner* runner = self.Get()) {
                runner->OnExecutableActionEntryIsDone();
            }
        });
        m_subscriptions.push_back(Counted{id, entry->PrimaryActionRef(), subscription});
    }
}

void ActionRunner::ReInitialize() {
    // Dropped first, or an action kept in the graph would report twice and the pass would end
    // early.
    DropSubscriptions();
    isInitialized = false;
    Initialize();
}

void ActionRunner::DropSubscriptions() noexcept {
    for (const Counted& counted : m_subscriptions) {
        if (IAction* live = counted.action.Get()) {
            try {
                live->OnActionDone().Unsubscribe(counted.subscription);
            } catch (...) {
                // Out of memory while parking the change inside a raise: the handler checks
                // that the runner is alive, so a stale one does nothing.
            }
        }
    }
    m_subscriptions.clear();
}

void ActionRunner::OnExecutableActionEntryIsDone() {
    ++numOfFinishedActionEntry;
    if (numOfFinishedActionEntry == numOfExecutableActionEntry) {
        // With 3 counted actions, the third report lands here. Count and status are reset before
        // the event, so a handler that calls Run finds Stop and starts a new pass.
        numOfFinishedActionEntry = 0;
        status = RunnerStatus::Stop;
        m_onFinishedAllActions.Raise();
    }
}

void ActionRunner::CountDoneAtStart(int entryId, const IAction& action) {
    // The subscriptions are made in id order, one per counted entry.
    const auto counted = std::lower_bound(m_subscriptions.begin(), m_subscriptions.end(), entryId,
                                          [](const Counted& c, int id) { return c.entryId < id; });
    // With subscriptions for ids 2, 5 and 9, id 5 finds its own, while id 4 lands on 5 and is not
    // counted. The action must match too, as the entry may hold a different one since Initialize.
    if (counted != m_subscriptions.end() && counted->entryId == entryId &&
        counted->action.Get() == &action) {
        OnExecutableActionEntryIsDone();
    }
}

bool ActionRunner::Run() {
    if (!HasGameObject() || IsDestroying() || !GetGameObject().ActiveInHierarchy()) {
        return false;
    }
    ActionEntry* root = entryContainer.RootEntry();
    if (root == nullptr) {
        return false;
    }
    switch (status) {
    case RunnerStatus::Stop: {
        // Routines still alive from an earlier pass (a looping block) would step the same
        // actions a second time every frame.
        StopRoutines();
        numOfFinishedActionEntry = 0;
        // Set before StartRoutine, which runs the entry at once: a done report inside it may
        // finish the pass and set Stop, which a later assignment would undo.
        status = RunnerStatus::Play;
        const int rootId = root->Id();
        GraphDamage damage;
        entryContainer.PrepareEntry(*root, damage);
        Report(damage);
        // Preparing runs action code that may change the graph, so the root is looked up by id
        // again.
        if (const ActionEntry* prepared = entryContainer.GetEntry(rootId)) {
            StartRoutine(rootId, prepared->PreparedAt(), true);
        }
        return true;
    }
    case RunnerStatus::Pause:
        // Pause leaves the routines in place, so changing the status is enough to resume.
        status = RunnerStatus::Play;
        return true;
    case RunnerStatus::Play:
        return true;
    }
    return true;
}

void ActionRunner::Pause() {
    if (status == RunnerStatus::Play) {
        status = RunnerStatus::Pause;
    }
}

void ActionRunner::Stop() {
    StopRoutines();
    ResetRunner();
}

void ActionRunner::Abort() {
    if (status == RunnerStatus::Stop) {
        return;
    }
    StopRoutines();
    // Handlers still see the status and count of the aborted pass; both are cleared after they
    // return.
    m_onFinishedAllActions.Raise();
    numOfFinishedActionEntry = 0;
    status = RunnerStatus::Stop;
}

void ActionRunner::FastForward() {
    // Always, also from Stop: a looping block's routines outlive the pass that started them.
    StopRoutines();
    // The reset covers every entry by id, including those no link reaches, while the traversal
    // below finalizes only what the root leads to.
    ResetRunner();
    ActionEntry* root = entryContainer.RootEntry();
    if (root == nullptr) {
        return;
    }
    GraphDamage damage;
    entryContainer.TraverseFromEntry(*root, true, damage, [](ActionEntry& entry) {
        if (entry.EntryType() == ActionEntryType::Executable) {
            if (IAction* action = entry.PrimaryAction()) {
                action->FinalizeAction(true);
            }
        }
    });
    Report(damage);
}

void ActionRunner::StopRoutines() {
    ++m_epoch;
    m_routines.clear();
    m_endedRoutines = 0;
    StopAllTasks();
}

void ActionRunner::ResetRunner() {
    numOfFinishedActionEntry = 0;
    status = RunnerStatus::Stop;
    // Ascending ids rather than hash order: repeatable when several actions share an object.
    m_idScratch.clear();
    for (const auto& [id, entry] : std::as_const(entryContainer).EntryDict()) {
        m_idScratch.push_back(id);
    }
    std::sort(m_idScratch.begin(), m_idScratch.end());
    for (const int id : m_idScratch) {
        // Looked up one by one, since resetting an action may remove entries whose ids were
        // collected above; those are skipped.
        if (const ActionEntry* entry = entryContainer.GetEntry(id)) {
            entry->ResetAction();
        }
    }
}

void ActionRunner::Report(const GraphDamage& damage) {
    if (!damage.Found() || m_damageLogged) {
        return;
    }
    // Stays set for later passes, so a graph that shows its fault in every pass is logged once.
    m_damageLogged = true;
    const std::string owner = HasGameObject() ? GetGameObject().GetName() : std::string();
    const std::string from = std::to_string(damage.fromId);
    const std::string link = std::to_string(damage.linkId);
    std::string what;
    switch (damage.kind) {
    case GraphDamage::Kind::RepeatedChild:
        what = "entry " + from + " lists its child entry " + link +
               " more than once; that chain plays once";
        break;
    case GraphDamage::Kind::Cycle:
        what = "entry " + from + " links to entry " + link +
               ", which was already reached (a cycle); that walk ends there";
        break;
    default:
        what = "entry " + from + " links to entry " + link +
               ", which does not exist; that walk ends there";
        break;
    }
    engine::Log::Error("ActionRunner on '" + owner + "': the action graph is damaged: " + what);
}

} // namespace UIAnimation::Actions
