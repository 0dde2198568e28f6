// The downloader's ordered file lane: whole-file text writes (temporary file, flush, rename) and
// deletions of the catalog files and of removed bundles, run on the I/O pool one at a time in the
// order they were asked. What is on disk is therefore always what some prefix of the operations
// left, so a process stopped at any moment leaves lists, journal and version that agree. A write
// still waiting behind others is replaced by a newer write of the same file (only the newest
// text matters). Files handed to FlushBeforeNextWrite (bundles renamed into place without a flush
// of their own) are flushed together just before the next text is written, so no catalog file
// can name a bundle that a power cut could still take away. Any thread; the tickets are polled
// by frame-stepped tasks.
#pragma once

#include "platform/engine/Task.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Common {

class CatalogWriter {
public:
    struct Result {
        std::atomic<bool> done{false};
        std::string error;    // set before done; empty on success
        bool refused = false; // the content was refused before anything was written
    };
    // Null: nothing was queued, which counts as a success.
    using Ticket = std::shared_ptr<Result>;

    // Makes the files' data and names durable (throws on failure).
    using Flush = std::function<void(const std::vector<std::string>& files)>;

    CatalogWriter();
    // With another flush than the file system's own (tests watch when it runs).
    explicit CatalogWriter(Flush flush);

    // Replaces the whole file at path with text. With createFolder the folder is made first.
    // A non-empty failureLog is logged (information) followed by the error when the operation
    // fails, for callers that go on without waiting for the outcome.
    Ticket WriteText(std::string path, std::string text, bool createFolder = false,
                     std::string failureLog = {});
    // The file is flushed before the next whole-file text write starts, whichever operation
    // that is. When that flush fails, the files stay for the write after it.
    void FlushBeforeNextWrite(std::string path);
    // Removes the file; a missing one is no error.
    Ticket Delete(std::string path);
    // One step of a sequence: a whole-file write of text, or (without text) a deletion.
    struct Step {
        std::string path;
        std::optional<std::string> text;
    };
    // The steps in order as one operation, which stops at the first failure: the steps after it
    // are not run and the ticket carries that failure. The lines of successLog are logged
    // (information) once every step has succeeded.
    Ticket RunInOrder(std::vector<Step> steps, std::string failureLog = {},
                      bool createFolder = false, std::vector<std::string> successLog = {});
    // Operations not yet started end with the error "Write cancelled" and are not run.
    void DropPending();
    // True when nothing is queued or running.
    bool Idle() const;

    static bool IsDone(const Ticket& ticket) { return !ticket || ticket->done.load(); }
    // The outcome of a finished operation: empty on success.
    static std::string ErrorOf(const Ticket& ticket) {
        return ticket ? ticket->error : std::string();
    }
    // A task waits on this until the operation has ended.
    static engine::Wait WaitFor(Ticket ticket);

private:
    struct Operation {
        std::vector<Step> steps;
        bool createFolder = false;
        std::string failureLog;
        Ticket ticket;
        std::vector<std::string> successLog;
    };
    struct State {
        mutable std::mutex mutex;
        std::deque<Operation> queue;
        bool running = false;
        Flush flush;
        std::vector<std::string> unflushed; // see FlushBeforeNextWrite
    };
    Ticket Enqueue(Operation operation);
    static void Drain(const std::shared_ptr<State>& state);
    static void Run(State& state, Operation& operation);
    // The files waiting for a flush, flushed; put back when the flush fails.
    static void FlushWaiting(State& state);

    // Shared with the pool job, which may outlive a moved or replaced writer.
    std::shared_ptr<State> m_state;
};

} // namespace Common
