// The game logic's small file store: whole byte files under the application's persistent data
// folder and its subfolder "cached", read and written asynchronously on the platform's I/O
// threads. Completions (callbacks, closing, log lines) run on the main thread, from the
// main-thread queue that the frame loop drains; a callback never runs on a pool thread.
#pragma once

#include "platform/io/Bytes.h"
#include "src/foundation/KVMD5.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class Utils {
public:
    // Receives the file's bytes, or nothing (std::nullopt) when no address was given.
    using LoadCallback = std::function<void(std::optional<io::Bytes> bytes)>;
    // Receives the bytes and their MD5 as 32 lowercase hexadecimal digits; nothing and empty
    // text when no address was given.
    using CachedLoadCallback =
        std::function<void(std::optional<io::Bytes> bytes, const std::string& md5)>;
    using FileCallback = std::function<void(io::Bytes bytes)>;

    Utils() = default;

    // Reads "<persistent folder>/<url>". An empty address calls back at once with nothing and
    // returns true; a missing file returns false and never calls back; otherwise the read starts
    // and true comes back. Every callback is optional.
    static bool Load(std::string_view url, LoadCallback callback);
    // The same for "<persistent folder>/cached/<url>", handing over the bytes' MD5 as well.
    static bool LoadFromCached(std::string_view url, CachedLoadCallback callback);

    // Writes the bytes to "<persistent folder>/<url>", creating missing folders first (a folder
    // that cannot be made throws engine::IOException to the caller). The write ends later, on an
    // I/O thread: saves of one file are applied in call order (from any thread), each replacing
    // the file as a whole, so a Load meanwhile reads a whole earlier or later file, never an
    // empty or mixed one, and a failed write leaves the earlier file. A failure is logged as the
    // information line "Server.saveToCached EXCEPTION: <message>" and not reported otherwise.
    static void Save(std::string_view url, io::Bytes bytes);
    // The same for "<persistent folder>/cached/<url>".
    static void SaveToCached(std::string_view url, io::Bytes bytes);

    // Reads a whole file by full path and calls back with its bytes. A file that cannot be opened
    // or read is logged as an error by the engine log and the callback is not called.
    static void loadFile(const std::string& file, FileCallback callback);

    // The MD5 of a byte block (not of a file) as 32 lowercase hexadecimal digits; a failure, a
    // missing block included, throws engine::Exception "GetMD5HashFromFile() fail,error:...".
    static std::string GetMD5HashFromFile(UnityGMClient::Network::Utility::Md5Input bytes);

private:
    static std::string PlainPath(std::string_view url);
    static std::string CachedPath(std::string_view url);
    static void SaveTo(const std::string& path, io::Bytes bytes);
};
