// Keeps the memory of finished request states for the next requests. A request is made on the
// main thread but mostly freed on the network thread (which keeps freeing bodies off the frame);
// the allocator then never finds such blocks in the main thread's own caches, and every new
// request would take its slow, locked path. Blocks freed on any thread come back here instead.
// Internal to fg_net: HttpRequest makes its state with std::allocate_shared and this allocator.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define FG_NET_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define FG_NET_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define FG_NET_POISON(block, size) ((void)(block), (void)(size))
#define FG_NET_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace net::detail {

// Free blocks of one size. Never destroyed: request states may be freed on the network thread
// while the process ends.
class BlockShelf {
public:
    template <std::size_t Size, std::size_t Align> static BlockShelf& Of() {
        static BlockShelf* shelf = new BlockShelf(Size, Align);
        return *shelf;
    }

    void* Take() {
        {
            std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                void* block = m_free.back();
                m_free.pop_back();
                FG_NET_UNPOISON(block, m_size);
                return block;
            }
        }
        return ::operator new(m_size, std::align_val_t(m_align));
    }

    void Give(void* block) {
        {
            std::lock_guard lock(m_mutex);
            if (m_free.size() < kKept) {
                // Poisoned while kept, so that a use after free still shows under AddressSanitizer.
                FG_NET_POISON(block, m_size);
                m_free.push_back(block);
                return;
            }
        }
        ::operator delete(block, std::align_val_t(m_align));
    }

private:
    // More than the requests a program keeps in flight; a burst beyond it is freed as usual.
    static constexpr std::size_t kKept = 256;

    BlockShelf(std::size_t size, std::size_t align) : m_size(size), m_align(align) {
        m_free.reserve(kKept);
    }

    std::mutex m_mutex;
    std::vector<void*> m_free;
    const std::size_t m_size;
    const std::size_t m_align;
};

template <class T> struct RecyclingAllocator {
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <class U> RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1)
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        return static_cast<T*>(BlockShelf::Of<sizeof(T), alignof(T)>().Take());
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(block, std::align_val_t(alignof(T)));
            return;
        }
        BlockShelf::Of<sizeof(T), alignof(T)>().Give(block);
    }

    template <class U> bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }
};

} // namespace net::detail
