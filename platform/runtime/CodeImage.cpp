#include "platform/runtime/CodeImage.h"

#include "platform/base/Errors.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/runtime/ImageEntry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>

namespace runtime {
namespace {

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

using EntryPoint = void (*)(ImageContext&);

std::vector<std::unique_ptr<CodeImage>>& Images() {
    static std::vector<std::unique_ptr<CodeImage>> images;
    return images;
}

std::vector<const CodeImage*>& ImageList() {
    static std::vector<const CodeImage*> list;
    return list;
}

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
    throw engine::InvalidOperationException("Cannot load code image '" + name + "': " + why);
}

std::string LoaderError() {
    const char* text = dlerror();
    return text ? text : "unknown dynamic loader error";
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

struct Opened {
    void* handle = nullptr;
    std::string error; // the loader's text when handle is null
    int fd = -1;       // the memory file, kept open while the image is loaded
};

// Through an anonymous memory file. nullopt when such a file cannot be made or the kernel
// refuses to map it executable, so that the caller falls back to a real file.
std::optional<Opened> OpenFromMemoryFile(std::span<const std::uint8_t> bytes,
                                         const std::string& name) {
    const std::string label = "floorglow-image-" + name;
    int fd = ::memfd_create(label.c_str(), MFD_CLOEXEC | MFD_EXEC);
    if (fd < 0 && errno == EINVAL) // kernels before 6.3 know no MFD_EXEC
        fd = ::memfd_create(label.c_str(), MFD_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    if (!WriteAll(fd, bytes)) {
        ::close(fd);
        return std::nullopt;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    Opened opened;
    opened.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The dynamic loader knows an image by the path it was opened from and answers a later open
    // of the same path with the image it has. The descriptor therefore stays open while the image
    // is loaded, so that no later image gets the same "/proc/self/fd/N".
    if (opened.handle)
        opened.fd = fd;
    else {
        opened.error = LoaderError();
        ::close(fd);
    }
    // A memory file that may not be executed fails its mapping, not its parsing.
    if (!opened.handle && (opened.error.find("map segment") != std::string::npos ||
                           opened.error.find("not permitted") != std::string::npos))
        return std::nullopt;
    return opened;
}

Opened OpenFromTempFile(std::span<const std::uint8_t> bytes, const std::string& name,
                        const std::string& folder) {
    const std::string where =
        folder.empty() ? std::filesystem::temp_directory_path().string() : folder;
    std::string pattern = where + "/floorglow-image-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        Fail(name, "cannot create a temporary file in " + where + ": " + std::strerror(errno));
    const bool written = WriteAll(fd, bytes);
    ::close(fd);
    Opened opened;
    if (written) {
        opened.handle = dlopen(pattern.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!opened.handle)
            opened.error = LoaderError();
    } else {
        opened.error = "cannot write the temporary file " + pattern;
    }
    // The mapping keeps the loaded image alive; the file itself must not stay behind.
    ::unlink(pattern.c_str());
    return opened;
}

bool IsLoaded(void* handle) {
    for (const auto& image : Images()) {
        if (image->NativeHandle() == handle)
            return true;
    }
    return false;
}

// The registered names that are in `after` but not in `before` (both sorted).
std::vector<std::string> Added(const std::vector<std::string>& before,
                               const std::vector<std::string>& after) {
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(added));
    return added;
}

} // namespace

const CodeImage& CodeImage::Load(std::span<const std::uint8_t> bytes, const std::string& name,
                                 const LoadOptions& options) {
    if (bytes.empty())
        Fail(name, "the image is empty");
    const std::vector<std::string> before = engine::TypeRegistry::Names();

    std::optional<Opened> opened;
    if (options.memoryFile)
        opened = OpenFromMemoryFile(bytes, name);
    // A temporary file name may come back after an earlier one was deleted; the loader would then
    // answer with the image loaded from it. Such an answer is given back and a new name drawn.
    for (int attempt = 0; !opened && attempt < 4; ++attempt) {
        opened = OpenFromTempFile(bytes, name, options.tempFolder);
        if (opened->handle && IsLoaded(opened->handle)) {
            dlclose(opened->handle);
            opened.reset();
        }
    }
    if (!opened)
        Fail(name, "the dynamic loader kept answering with an image loaded before");
    if (!opened->handle)
        Fail(name, opened->error);
    void* handle = opened->handle;
    const int fd = opened->fd;

    // Undoes everything the image did before failing: its types go, then the image.
    auto unload = [&](const std::string& why) {
        for (const std::string& type : Added(before, engine::TypeRegistry::Names()))
            engine::TypeRegistry::Unregister(type);
        dlclose(handle);
        if (fd >= 0)
            ::close(fd);
        Fail(name, why);
    };
    if (IsLoaded(handle))
        unload("the dynamic loader answered with an image loaded before");

    const auto* abi = static_cast<const int*>(dlsym(handle, FLOORGLOW_IMAGE_ABI_SYMBOL));
    auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, FLOORGLOW_IMAGE_ENTRY_SYMBOL));
    if (!abi || !entry)
        unload("it has no entry point " FLOORGLOW_IMAGE_ENTRY_SYMBOL);
    if (*abi != kImageAbiVersion)
        unload("it was built for context version " + std::to_string(*abi) + ", this program has " +
               std::to_string(kImageAbiVersion));

    ImageContext context(name);
    try {
        entry(context);
    } catch (const std::exception& e) {
        unload(std::string("its entry point failed: ") + e.what());
    } catch (...) {
        unload("its entry point failed with an unknown error");
    }

    auto image = std::unique_ptr<CodeImage>(
        new CodeImage(name, handle, fd, Added(before, engine::TypeRegistry::Names())));
    ImageList().push_back(image.get());
    Images().push_back(std::move(image));
    return *Images().back();
}

const std::vector<const CodeImage*>& CodeImage::Loaded() {
    return ImageList();
}

} // namespace runtime
