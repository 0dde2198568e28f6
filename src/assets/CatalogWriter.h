// The downloader's ordered file lane: whole-file text writes (temporary file, flush, rename) and
// deletions of the catalog files and of removed bundles, run on the I/O pool one at a time in the
// order they were asked. What is on disk is therefore always what some prefix of the operations
// left, so a process stopped at any moment leaves lists, journal and version that agree. A write
// still waiting behind others is replaced by a newer write of the same file (only the newest
// text matters). Any thread; the tickets are polled by frame-stepped tasks.
#pragma once

#include "platform/engine/Task.h"

#include <atomic>
#include <deque>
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
        std::string error; // set before done; empty on success
    };
    // Null: nothing was queued, which counts as a success.
    using Ticket = std::shared_ptr<Result>;

    CatalogWriter();

    // Replaces the whole file at path with text. With createFolder the folder is made first.
    // A non-empty failureLog is logged (information) followed by the error when the operation
    // fails, for callers that go on without waiting for the outcome.
    Ticket WriteText(std::string path, std::string text, bool createFolder = false,
                     std::string failureLog = {});
    // Removes the file; a missing one is no error.
    Ticket Delete(std::string path);
    // One step of a sequence: a whole-file write of text, or (without text) a deletion.
    struct Step {
        std::string path;
        std::optional<std::string> text;
    };
    // The steps in order as one operation, which stops at the first failure: the steps after it
    // are not run and the ticket carries that failure.
    Ticket RunInOrder(std::vector<Step> steps, std::string failureLog = {},
                      bool createFolder = false);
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
    };
    struct State {
        mutable std::mutex mutex;
        std::deque<Operation> queue;
        bool running = false;
    };
    Ticket Enqueue(Operation operation);
    static void Drain(const std::shared_ptr<State>& state);
    static void Run(Operation& operation);

    // Shared with the pool job, which may outlive a moved or replaced writer.
    std::shared_ptr<State> m_state;
};

} // namespace Common
