// Loads compiled game logic from bytes (a shared object, such as the assembly image a code
// bundle carries) and runs its entry point, which registers the image's types with the engine's
// type registry (see ImageEntry.h). The launcher calls it with the bytes of "HotFix.dll.bytes"
// before it instantiates the template that names those types. Main thread only.
//
// The bytes are loaded from an anonymous memory file, so nothing is left on disk; where the
// kernel forbids executing such files, from a temporary file that is deleted right after
// loading. A loaded image stays loaded for the life of the process, as objects of its types may
// live anywhere.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace runtime {

struct LoadOptions {
    // Try an anonymous memory file first (default true); false goes straight to a temporary file.
    bool memoryFile = true;
    // Folder for the temporary file; empty: the system's temporary folder.
    std::string tempFolder;
};

class CodeImage {
public:
    // Loads the image and runs its entry point. Throws engine::InvalidOperationException naming
    // the image when the bytes do not load (with the dynamic loader's text), when the image has
    // no entry point, was built for another context version, or its entry point fails (a type
    // registered already, for one). After a failure nothing of the image is left: the types it
    // had registered are removed and it is unloaded.
    static const CodeImage& Load(std::span<const std::uint8_t> bytes, const std::string& name,
                                 const LoadOptions& options = {});

    // Every image loaded so far, in load order.
    static const std::vector<const CodeImage*>& Loaded();

    const std::string& Name() const noexcept { return m_name; }
    // Names of the types that the image registered, sorted.
    const std::vector<std::string>& RegisteredTypes() const noexcept { return m_types; }
    // The dynamic loader's handle (dlsym works on it).
    void* NativeHandle() const noexcept { return m_handle; }

    CodeImage(const CodeImage&) = delete;
    CodeImage& operator=(const CodeImage&) = delete;

private:
    CodeImage(std::string name, void* handle, int fd, std::vector<std::string> types)
        : m_name(std::move(name)), m_handle(handle), m_fd(fd), m_types(std::move(types)) {}

    std::string m_name;
    void* m_handle; // from dlopen; never closed
    int m_fd;       // the memory file it was loaded from (-1: a temporary file); never closed
    std::vector<std::string> m_types;
};

} // namespace runtime
