#include "src/foundation/Utils.h"

#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/io/File.h"
#include "platform/io/IoPool.h"
#include "platform/io/MainThreadQueue.h"

#include <exception>
#include <memory>

namespace {

constexpr std::string_view kSaveFailure = "Server.saveToCached EXCEPTION: ";

void LogSaveFailure(std::string_view message) {
    std::string line(kSaveFailure);
    line.append(message);
    engine::Log::Info(line);
}

// What a completion throws must not break the main-thread queue for the work behind it; it is
// an unobserved asynchronous error and goes to the log.
template <typename F> void RunLogged(F&& body) {
    try {
        body();
    } catch (...) {
        engine::Log::CurrentException();
    }
}

// A save returns before its write lands; a load right after it must still find the file (and
// the pool's read then waits behind the write, so it sees the saved bytes).
bool ExistsOrIsBeingSaved(const std::string& path) {
    return io::File::Exists(path) || io::IoPool::Shared().HasPendingWrites(path);
}

} // namespace

std::string Utils::PlainPath(std::string_view url) {
    std::string path = engine::Application::PersistentDataPath();
    path.append("/").append(url);
    return path;
}

std::string Utils::CachedPath(std::string_view url) {
    std::string path = engine::Application::PersistentDataPath();
    path.append("/cached").append("/").append(url);
    return path;
}

bool Utils::Load(std::string_view url, LoadCallback callback) {
    if (url.empty()) {
        if (callback) {
            callback(std::nullopt);
        }
        return true;
    }
    const std::string path = PlainPath(url);
    if (!ExistsOrIsBeingSaved(path)) {
        return false;
    }
    loadFile(path, [callback = std::move(callback)](io::Bytes bytes) {
        if (callback) {
            callback(std::move(bytes));
        }
    });
    return true;
}

bool Utils::LoadFromCached(std::string_view url, CachedLoadCallback callback) {
    if (url.empty()) {
        if (callback) {
            callback(std::nullopt, std::string());
        }
        return true;
    }
    const std::string path = CachedPath(url);
    if (!ExistsOrIsBeingSaved(path)) {
        return false;
    }
    loadFile(path, [callback = std::move(callback)](io::Bytes bytes) {
        std::string md5 = GetMD5HashFromFile(bytes);
        if (callback) {
            callback(std::move(bytes), md5);
        }
    });
    return true;
}

void Utils::loadFile(const std::string& file, FileCallback callback) {
    try {
        io::IoPool::Shared().ReadAsync(
            file,
            [callback = std::move(callback)](const io::IoStatus& status, io::Bytes bytes) {
                RunLogged([&] {
                    if (!status.Ok()) {
                        throw engine::IOException(status.error);
                    }
                    if (callback) {
                        callback(std::move(bytes));
                    }
                });
            },
            io::MainThreadQueue::Main());
    } catch (const std::exception& error) {
        // The file vanished since the caller looked, or cannot be opened: nobody awaits this
        // read, so the error goes to the log and no callback follows.
        engine::Log::Exception(error);
    }
}

void Utils::Save(std::string_view url, io::Bytes bytes) {
    SaveTo(PlainPath(url), std::move(bytes));
}

void Utils::SaveToCached(std::string_view url, io::Bytes bytes) {
    SaveTo(CachedPath(url), std::move(bytes));
}

void Utils::SaveTo(const std::string& path, io::Bytes bytes) {
    const std::string folder = io::ParentFolder(path);
    if (!folder.empty() && !io::Directory::Exists(folder)) {
        io::Directory::Create(folder);
    }
    try {
        io::IoPool::Shared().WriteAtomicAsync(
            path, std::move(bytes),
            [](const io::IoStatus& status) {
                if (!status.Ok()) {
                    LogSaveFailure(status.error);
                }
            },
            io::MainThreadQueue::Main());
    } catch (const std::exception& error) {
        LogSaveFailure(error.what());
    }
}

std::string Utils::GetMD5HashFromFile(UnityGMClient::Network::Utility::Md5Input bytes) {
    return UnityGMClient::Network::Utility::KVMD5::GetMD5HashFromFile(bytes);
}
