/*
 * Queues file operations behind one mutex and lets a single pool job at a time take them from the
 * front and run them with the mutex released. WriteText either replaces the text of the last
 * waiting operation or, like Delete and RunInOrder, passes a new one to Enqueue, which starts
 * Drain when no job is running. Drain hands each operation to Run, which reports the outcome
 * through the ticket. Paths given to FlushBeforeNextWrite wait in the same shared state until Run
 * reaches a text step.
 */
#include "src/assets/CatalogWriter.h"

#include "platform/engine/Log.h"
#include "platform/io/File.h"
#include "platform/io/IoPool.h"

#include <exception>

namespace Common {

CatalogWriter::CatalogWriter()
    : CatalogWriter([](const std::vector<std::string>& files) { io::File::FlushFiles(files); }) {}

CatalogWriter::CatalogWriter(Flush flush) : m_state(std::make_shared<State>()) {
    m_state->flush = std::move(flush);
}

CatalogWriter::Ticket CatalogWriter::WriteText(std::string path, std::string text,
                                               bool createFolder, std::string failureLog) {
    {
        std::lock_guard lock(m_state->mutex);
        // Only the last waiting operation may be replaced, since changing an earlier one would
        // move the new text ahead of operations asked in between. With write A, delete B, write A
        // queued, a further write of A replaces the third entry, never the first. An operation
        // that Drain has already taken is no longer in the queue, so its text cannot change while
        // it is being written.
        if (!m_state->queue.empty()) {
            Operation& last = m_state->queue.back();
            if (last.steps.size() == 1 && last.steps[0].text && last.steps[0].path == path) {
                last.steps[0].text = std::move(text);
                last.createFolder = last.createFolder || createFolder;
                if (!failureLog.empty())
                    last.failureLog = std::move(failureLog);
                // Both callers now share one ticket, which ends when the newer text has been
                // written or has failed.
                return last.ticket;
            }
        }
    }
    std::vector<Step> steps;
    steps.push_back({std::move(path), std::move(text)});
    return Enqueue({std::move(steps), createFolder, std::move(failureLog), {}, {}});
}

void CatalogWriter::FlushBeforeNextWrite(std::string path) {
    std::lock_guard lock(m_state->mutex);
    m_state->unflushed.push_back(std::move(path));
}

CatalogWriter::Ticket CatalogWriter::Delete(std::string path) {
    std::vector<Step> steps;
    steps.push_back({std::move(path), std::nullopt});
    return Enqueue({std::move(steps), false, {}, {}, {}});
}

CatalogWriter::Ticket CatalogWriter::RunInOrder(std::vector<Step> steps, std::string failureLog,
                                                bool createFolder,
                                                std::vector<std::string> successLog) {
    return Enqueue(
        {std::move(steps), createFolder, std::move(failureLog), {}, std::move(successLog)});
}

CatalogWriter::Ticket CatalogWriter::Enqueue(Operation operation) {
    operation.ticket = std::make_shared<Result>();
    Ticket ticket = operation.ticket;
    bool start = false;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->queue.push_back(std::move(operation));
        // The exchange under the lock lets just one caller see false and submit a job; a second
        // job would break the order of operations.
        start = !std::exchange(m_state->running, true);
    }
    if (start) {
        io::IoPool::Shared().Submit([state = m_state] { Drain(state); });
    }
    return ticket;
}

// Takes the state by shared pointer, so the queue and mutex last as long as the job does.
void CatalogWriter::Drain(const std::shared_ptr<State>& state) {
    for (;;) {
        Operation operation;
        {
            std::lock_guard lock(state->mutex);
            if (state->queue.empty()) {
                // Cleared under the same lock that found the queue empty: a concurrent Enqueue
                // either adds its operation before this check or sees false and starts a new job,
                // so none is left stranded.
                state->running = false;
                return;
            }
            operation = std::move(state->queue.front());
            state->queue.pop_front();
        }
        Run(*state, operation);
    }
}

void CatalogWriter::FlushWaiting(State& state) {
    std::vector<std::string> files;
    {
        std::lock_guard lock(state.mutex);
        // Taken out under the lock but flushed outside it, so that callers adding paths or
        // operations don't wait for the disk.
        files.swap(state.unflushed);
    }
    if (files.empty())
        return;
    try {
        state.flush(files);
    } catch (...) {
        std::lock_guard lock(state.mutex);
        state.unflushed.insert(state.unflushed.end(), files.begin(), files.end());
        // Rethrown so that Run fails the operation before its text is written.
        throw;
    }
}

void CatalogWriter::Run(State& state, Operation& operation) {
    try {
        bool flushed = false;
        for (const Step& step : operation.steps) {
            if (!step.text) {
                io::File::Delete(step.path);
                continue;
            }
            if (operation.createFolder) {
                const std::string folder = io::ParentFolder(step.path);
                if (!folder.empty())
                    io::Directory::Create(folder);
            }
            // The bundles this text may name as present were handed over before the operation
            // was asked: one flush for all of them, before any text that records them.
            if (!flushed) {
                FlushWaiting(state);
                // Set once per operation: in a sequence of delete, text, text, the flush runs
                // before the first text only, and a sequence of deletions alone leaves the paths
                // waiting.
                flushed = true;
            }
            io::File::WriteAllTextAtomic(step.path, *step.text);
        }
        for (const std::string& line : operation.successLog)
            engine::Log::Info(line);
    } catch (const std::exception& e) {
        operation.ticket->error = e.what();
        if (!operation.failureLog.empty())
            engine::Log::Info(operation.failureLog + operation.ticket->error);
    }
    // Stored last, after the error, because a polling thread reads the error as soon as it sees
    // done.
    operation.ticket->done.store(true);
}

void CatalogWriter::DropPending() {
    std::deque<Operation> dropped;
    {
        std::lock_guard lock(m_state->mutex);
        // The running flag stays as it is: an operation already taken goes on to its end, and
        // Drain clears the flag when it finds the queue empty.
        dropped.swap(m_state->queue);
    }
    for (Operation& operation : dropped) {
        operation.ticket->error = "Write cancelled";
        operation.ticket->done.store(true);
    }
}

bool CatalogWriter::Idle() const {
    std::lock_guard lock(m_state->mutex);
    return !m_state->running && m_state->queue.empty();
}

engine::Wait CatalogWriter::WaitFor(Ticket ticket) {
    return engine::WaitUntil([ticket = std::move(ticket)] { return IsDone(ticket); });
}

} // namespace Common
