/*
 * Runs file jobs on a fixed set of threads that take them from one queue, m_jobs, under m_mutex.
 * Plain reads and writes open the file on the calling thread and hand the descriptor to a job.
 * Atomic writes are lined up per path in m_pathWork: the first one submits a DrainPath job, and
 * later atomic writes and reads of that path join its deque instead of m_jobs. Results go to the
 * callback on the pool thread, or through a Poster to a MainThreadQueue. Shutdown sets m_stopping
 * under the same mutex, and the threads end once m_jobs is empty.
 */
#include "platform/io/IoPool.h"

#include "platform/base/Errors.h"
#include "platform/io/DescriptorIo.h"
#include "platform/io/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace io {
namespace {

std::string ErrorText(const char* what, const std::string& path, int error) {
    return std::string(what) + " '" + path + "': " + std::strerror(error);
}

// An open descriptor handed from the opening thread to the pool job.
struct OpenFile {
    int fd = -1;
    std::string path;
    ~OpenFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Ownership is shared because the job is kept in a std::function, which must be copyable. The
// descriptor closes with the last owner, also when RequireRegular or Submit throws.
std::shared_ptr<OpenFile> Open(const std::string& path, int flags, const char* what) {
    auto file = std::make_shared<OpenFile>();
    file->path = path;
    // Non-blocking, so that a FIFO at the path cannot hang the opening thread; only regular files
    // are read or written.
    file->fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
    if (file->fd < 0)
        throw engine::IOException(ErrorText(what, path, errno));
    struct stat st {};
    detail::RequireRegular(file->fd, what, path, st);
    return file;
}

IoStatus ReadOpen(OpenFile& file, Bytes& out) {
    struct stat st {};
    // The size is taken here, not at the open, since the file may have changed while the job
    // waited in the queue.
    if (::fstat(file.fd, &st) != 0)
        return {ErrorText("Cannot read file", file.path, errno)};
    const int error = detail::ReadToEnd(
        file.fd, static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0), true, out);
    if (error != 0) {
        // Bytes read before the error are dropped, so a failed read hands over an empty buffer.
        out.clear();
        return {ErrorText("Cannot read file", file.path, error)};
    }
    ::close(file.fd);
    file.fd = -1;
    return {};
}

IoStatus WriteOpen(OpenFile& file, const Bytes& bytes) {
    if (const int error = detail::WriteFully(file.fd, bytes.data(), bytes.size(), true); error != 0)
        return {ErrorText("Cannot write file", file.path, error)};
    // Closed here and not left to the destructor, so that a write error that shows only at close
    // reaches the status. After the early return above, the destructor does the closing.
    int rc = ::close(file.fd);
    file.fd = -1;
    if (rc != 0)
        return {ErrorText("Cannot write file", file.path, errno)};
    return {};
}

// Run sets this on each pool thread and it stays null elsewhere. Shutdown compares it to recognise
// a call from one of its own threads.
thread_local const IoPool* t_currentPool = nullptr;

} // namespace

IoPool::IoPool(std::size_t threads) : m_threadCount(std::max<std::size_t>(threads, 1)) {
    m_threads.reserve(m_threadCount);
    // The threads start in the body, after the members they use have been constructed. A requested
    // count of 0 has become 1, without which no job would ever run.
    for (std::size_t i = 0; i < m_threadCount; ++i)
        m_threads.emplace_back([this] { Run(); });
}

IoPool::~IoPool() {
    Shutdown();
}

IoPool& IoPool::Shared() {
    static IoPool pool;
    return pool;
}

void IoPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        // Tested under the same lock as the push, so a job is either refused or already in m_jobs
        // before m_stopping is set. The threads empty m_jobs before they end, so an accepted job
        // still runs.
        if (m_stopping)
            throw engine::InvalidOperationException("The I/O pool has been shut down.");
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool IoPool::HasPendingWrites(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // Paths are compared as text, so "a/b" and "./a/b" count as different files. Reads waiting
    // behind a write keep the entry present too.
    return m_pathWork.contains(path);
}

bool IoPool::QueueReadBehindWrites(const std::string& path, ReadDone done) {
    std::lock_guard lock(m_mutex);
    // The lookup and the push share one lock, so DrainPath cannot erase the entry in between and
    // strand the read.
    auto queued = m_pathWork.find(path);
    if (queued == m_pathWork.end())
        return false;
    if (m_stopping)
        throw engine::InvalidOperationException("The I/O pool has been shut down.");
    queued->second.push_back([path, done = std::move(done)]() mutable {
        Bytes data;
        IoStatus status;
        try {
            // Opened only when its turn comes: a descriptor taken earlier would still show the old
            // file after a pending write has renamed a new one over it.
            status = ReadOpen(*Open(path, O_RDONLY, "Cannot open file"), data);
        } catch (const std::exception& e) {
            status.error = e.what();
        }
        // Called outside the try, so an exception from the callback is not taken for a failed
        // read. DrainPath reports it.
        done(std::move(status), std::move(data));
    });
    return true;
}

void IoPool::ReadAsync(const std::string& path, ReadCallback callback) {
    auto deliver = [callback = std::move(callback)](IoStatus status, Bytes data) {
        if (callback)
            callback(status, std::move(data));
    };
    ReadThen(path, std::move(deliver));
}

void IoPool::ReadAsync(const std::string& path, ReadCallback callback, MainThreadQueue& deliverOn) {
    auto deliver = [callback = std::move(callback),
                    poster = deliverOn.GetPoster()](IoStatus status, Bytes data) mutable {
        // The posted closure is not mutable, yet through the pointer it can still move the bytes
        // into the callback, and copying the closure does not copy them.
        auto shared = std::make_shared<Bytes>(std::move(data));
        poster.Post([status = std::move(status), shared, callback = std::move(callback)] {
            if (callback)
                callback(status, std::move(*shared));
        });
    };
    ReadThen(path, std::move(deliver));
}

// A read of a path with writes still pending waits behind them, so that it sees what was saved;
// any other read opens the file now (its open error is the caller's) and reads on the pool.
void IoPool::ReadThen(const std::string& path, ReadDone done) {
    // done is passed as a copy, because it is still needed below when nothing is pending.
    if (QueueReadBehindWrites(path, done))
        return;
    auto file = Open(path, O_RDONLY, "Cannot open file");
    Submit([file, done = std::move(done)]() mutable {
        Bytes data;
        IoStatus status = ReadOpen(*file, data);
        done(std::move(status), std::move(data));
    });
}

void IoPool::WriteAsync(const std::string& path, Bytes bytes, WriteCallback callback) {
    // The truncation happens now, on the calling thread. The job then goes straight to m_jobs, so
    // the order of calls per path is kept by WriteAtomicAsync, not here.
    auto file = Open(path, O_WRONLY | O_CREAT | O_TRUNC, "Cannot open file for writing");
    Submit([file, bytes = std::move(bytes), callback = std::move(callback)] {
        IoStatus status = WriteOpen(*file, bytes);
        if (callback)
            callback(status);
    });
}

void IoPool::WriteAsync(const std::string& path, Bytes bytes, WriteCallback callback,
                        MainThreadQueue& deliverOn) {
    auto file = Open(path, O_WRONLY | O_CREAT | O_TRUNC, "Cannot open file for writing");
    // The poster holds the queue weakly. If the queue is gone when the write ends, the callback is
    // dropped.
    Submit([file, bytes = std::move(bytes), callback = std::move(callback),
            poster = deliverOn.GetPoster()]() mutable {
        IoStatus status = WriteOpen(*file, bytes);
        poster.Post([status = std::move(status), callback = std::move(callback)] {
            if (callback)
                callback(status);
        });
    });
}

void IoPool::WriteAtomicAsync(const std::string& path, Bytes bytes, WriteCallback callback,
                              MainThreadQueue& deliverOn) {
    PathJob write = [path, bytes = std::move(bytes), callback = std::move(callback),
                     poster = deliverOn.GetPoster()]() mutable {
        IoStatus status;
        try {
            File::WriteAllBytesAtomic(path, bytes);
        } catch (const std::exception& e) {
            status.error = e.what();
        }
        poster.Post([status = std::move(status), callback = std::move(callback)] {
            if (callback)
                callback(status);
        });
    };
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            throw engine::InvalidOperationException("The I/O pool has been shut down.");
        // A new entry starts with an empty deque, which holds what waits, not what runs. For quick
        // writes A, B and C, A creates the entry and is submitted, B and C are pushed, and
        // DrainPath runs A, B, C and then erases the entry.
        auto [queued, fresh] = m_pathWork.try_emplace(path);
        if (!fresh) {
            // Work on this path is in flight: this write follows it, on the same job.
            queued->second.push_back(std::move(write));
            return;
        }
    }
    try {
        // Submit takes the same non-recursive mutex, so it is called only after the block above
        // has released it.
        Submit([this, path, write = std::move(write)]() mutable {
            DrainPath(std::move(path), std::move(write));
        });
    } catch (...) {
        std::lock_guard lock(m_mutex);
        // No job will drain this path now. If the entry stayed, later writes would queue behind it
        // and never run.
        m_pathWork.erase(path);
        throw;
    }
}

void IoPool::DrainPath(std::string path, PathJob job) {
    for (;;) {
        // The work behind this job must still run, and the path must leave the map at the end.
        try {
            job();
        } catch (const std::exception& e) {
            Report(e.what());
        } catch (...) {
            Report("unknown error");
        }
        // Testing for empty and erasing happen under one lock, so a write arriving meanwhile
        // either lands in the deque in time or finds no entry and submits its own job. The lock
        // ends with each round, so the next job runs without it.
        std::lock_guard lock(m_mutex);
        auto queued = m_pathWork.find(path);
        if (queued->second.empty()) {
            m_pathWork.erase(queued);
            return;
        }
        job = std::move(queued->second.front());
        queued->second.pop_front();
    }
}

void IoPool::Shutdown() {
    // A pool thread would otherwise wait for itself in join.
    if (t_currentPool == this)
        throw engine::InvalidOperationException(
            "The I/O pool cannot be shut down from its own thread.");
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
    // Leaves nothing to join, so a later call, such as the destructor's after an explicit
    // Shutdown, passes straight through.
    m_threads.clear();
}

void IoPool::SetErrorHandler(ErrorHandler handler) {
    std::lock_guard lock(m_mutex);
    m_errorHandler = std::move(handler);
}

void IoPool::Report(const std::string& message) {
    ErrorHandler handler;
    {
        std::lock_guard lock(m_mutex);
        // Copied so that the handler runs without the lock and may call the pool itself.
        handler = m_errorHandler;
    }
    if (handler)
        handler(message);
    else
        std::fprintf(stderr, "I/O pool: %s\n", message.c_str());
}

void IoPool::Run() {
    t_currentPool = this;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Stopping alone does not end the thread; jobs still queued are taken first.
            if (m_jobs.empty())
                return; // stopping and nothing left
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // An exception leaving the thread's function would end the process through std::terminate.
        try {
            job();
        } catch (const std::exception& e) {
            Report(e.what());
        } catch (...) {
            Report("unknown error");
        }
    }
}

} // namespace io
