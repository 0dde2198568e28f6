#include "bench/common/AllocationCounter.h"

#include <cstddef>

// glibc's own entry points; our malloc family forwards to them and counts on the way.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* ptr, std::size_t size);
}

namespace {
// Local-exec TLS in the executable: touching it never allocates.
thread_local bool t_counting = false;
thread_local std::uint64_t t_count = 0;
} // namespace

extern "C" {

void* malloc(std::size_t size) {
    if (t_counting)
        ++t_count;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    if (t_counting)
        ++t_count;
    return __libc_calloc(count, size);
}

void* realloc(void* ptr, std::size_t size) {
    if (t_counting)
        ++t_count;
    return __libc_realloc(ptr, size);
}

} // extern "C"

namespace benchalloc {

void StartCounting() {
    t_count = 0;
    t_counting = true;
}

std::uint64_t StopCounting() {
    t_counting = false;
    return t_count;
}

} // namespace benchalloc
