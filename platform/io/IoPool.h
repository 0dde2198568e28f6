// A small pool of I/O threads for asynchronous whole-file reads and writes. The file store and
// the first-run bundle copy write through it, the URL loader reads local files and package
// entries on it. A completion runs either on the pool thread that did the work, or is posted to
// a MainThreadQueue and runs on the thread that drains it.
#pragma once

#include "platform/io/Bytes.h"
#include "platform/io/MainThreadQueue.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace io {

// Outcome of an asynchronous operation: empty error text means success.
struct IoStatus {
    std::string error;
    bool Ok() const { return error.empty(); }
};

class IoPool {
public:
    using ReadCallback = std::function<void(const IoStatus&, Bytes)>;
    using WriteCallback = std::function<void(const IoStatus&)>;
    using ErrorHandler = std::function<void(const std::string&)>;

    // threads: number of I/O threads (at least 1).
    explicit IoPool(std::size_t threads = 4);
    ~IoPool();
    IoPool(const IoPool&) = delete;
    IoPool& operator=(const IoPool&) = delete;

    // The process's pool, made on first use and shut down at exit.
    static IoPool& Shared();

    // Runs the job on a pool thread. Throws engine::InvalidOperationException after Shutdown.
    void Submit(std::function<void()> job);

    // Reads a whole file. The file is opened now: a missing or unreadable file throws
    // engine::IOException naming the path and no callback follows. The read itself runs on a
    // pool thread and the callback receives its status and the bytes. While atomic writes of the
    // path are pending (WriteAtomicAsync), the read waits behind them instead and sees the last
    // of them: the file is then opened once they are done, and a failure to open reaches the
    // callback.
    void ReadAsync(const std::string& path, ReadCallback callback);
    void ReadAsync(const std::string& path, ReadCallback callback, MainThreadQueue& deliverOn);

    // Whether atomic writes of the path are queued or running: a read now would wait for them.
    bool HasPendingWrites(const std::string& path);

    // Writes a whole file, created or truncated. Opened now (a failure throws
    // engine::IOException and no callback follows); written and closed on a pool thread, after
    // which the callback receives the status. The folder must exist.
    void WriteAsync(const std::string& path, Bytes bytes, WriteCallback callback);
    void WriteAsync(const std::string& path, Bytes bytes, WriteCallback callback,
                    MainThreadQueue& deliverOn);

    // Replaces a whole file atomically (File::WriteAllBytesAtomic) on a pool thread. Writes of one
    // path are applied in the order of the calls, one after another, so the file ends as the last
    // call's bytes and a reader at any moment sees one whole earlier or later file, never an empty
    // or mixed one. Nothing is opened on the calling thread: every failure reaches the callback.
    // The folder must exist.
    void WriteAtomicAsync(const std::string& path, Bytes bytes, WriteCallback callback,
                          MainThreadQueue& deliverOn);

    // Runs every job already submitted (nothing queued is lost), then ends the threads. No
    // callback runs on a pool thread after it returns; completions posted to a queue wait there
    // for its Drain. Idempotent; must not be called from a pool thread.
    void Shutdown();

    // Receives the message of an error that escaped a job or a pool-thread callback; by default
    // it is written to standard error. The engine points it at its log.
    void SetErrorHandler(ErrorHandler handler);

    std::size_t ThreadCount() const { return m_threadCount; }

private:
    // One piece of work on a path (an atomic write or a read behind writes), run in call order.
    using PathJob = std::function<void()>;

    void Run();
    void Report(const std::string& message);
    using ReadDone = std::function<void(IoStatus, Bytes)>;
    // A read of a path whose writes are pending joins their queue; false when none are.
    bool QueueReadBehindWrites(const std::string& path, ReadDone done);
    // Reads the path on the pool, behind its pending writes if any, then calls done there.
    void ReadThen(const std::string& path, ReadDone done);
    // Runs the queued work of one path until none is left (a pool job).
    void DrainPath(std::string path, PathJob first);

    std::size_t m_threadCount;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    // Work waiting behind the write in flight, per path; a path is present while one runs.
    std::unordered_map<std::string, std::deque<PathJob>> m_pathWork;
    bool m_stopping = false;
    ErrorHandler m_errorHandler;
};

} // namespace io
